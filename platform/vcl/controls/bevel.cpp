/*
 * Draws a bevel by means of a QFrame's own frame styles. The shape picks box, line or nothing and
 * the style picks sunken or raised; both setters store their value and call Apply, which works out
 * the whole frame style from the two fields.
 */
#include <QFrame>

#include "platform/vcl/base/props.h"
#include "platform/vcl/controls/extctrls.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner, new QFrame) {
  // Mouse events pass through to whatever lies beneath.
  Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
  Apply();
}

void TBevel::SetShape(TBevelShape Shape) {
  shape_ = Shape;
  Apply();
}

void TBevel::SetStyle(TBevelStyle Style) {
  style_ = Style;
  Apply();
}

void TBevel::Apply() {
  auto* frame = static_cast<QFrame*>(Widget());
  const int shadow = style_ == bsLowered ? QFrame::Sunken : QFrame::Raised;
  switch (shape_) {
    case bsTopLine:
    case bsBottomLine: frame->setFrameStyle(QFrame::HLine | shadow); break;
    case bsLeftLine:
    case bsRightLine: frame->setFrameStyle(QFrame::VLine | shadow); break;
    case bsSpacer: frame->setFrameStyle(QFrame::NoFrame); break;
    // bsBox and bsFrame both end here and look alike.
    default: frame->setFrameStyle(QFrame::Box | shadow); break;
  }
}

bool TBevel::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  // The result is cast straight to the enum, so the names must keep its order.
  if (Name == "Shape")
    SetShape(static_cast<TBevelShape>(
        Value.AsEnum({"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"})));
  else if (Name == "Style") SetStyle(static_cast<TBevelStyle>(Value.AsEnum({"bsLowered", "bsRaised"})));
  else return TGraphicControl::SetProperty(Name, Value, Context);
  return true;
}
