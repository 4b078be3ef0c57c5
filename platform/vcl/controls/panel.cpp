/*
 * Shows a panel as a QFrame with an optional bevel, its own background colour and a centred
 * caption. The bevel and border settings meet in two places: ApplyBevel picks the frame that Qt
 * draws, and AlignRect works out the area left for aligned children. The bevel and border setters
 * end in Realign, directly or through ApplyBevel, because they change that area.
 */
#include <QFrame>
#include <QLabel>
#include <QPalette>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/extctrls.h"

namespace {
QFrame& Frame(const TControl& c) { return *static_cast<QFrame*>(c.Widget()); }

TPanelBevel BevelValue(const TPropertyValue& v) {
  return static_cast<TPanelBevel>(v.AsEnum({"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
}
}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new QFrame) {
  SetClicksOnRelease(true);
  Frame(*this).setAutoFillBackground(true);
  ApplyBevel();
  ColorChanged();
}

void TPanel::SetBevelOuter(TPanelBevel Bevel) {
  bevelOuter_ = Bevel;
  ApplyBevel();
}

void TPanel::SetBevelInner(TPanelBevel Bevel) {
  bevelInner_ = Bevel;
  ApplyBevel();
}

void TPanel::SetBevelWidth(int Width) {
  bevelWidth_ = Width;
  ApplyBevel();
}

void TPanel::SetBorderWidth(int Width) {
  borderWidth_ = Width;
  Realign();
}

void TPanel::ApplyBevel() {
  QFrame& f = Frame(*this);
  // A QFrame draws one frame only, so the inner bevel shows just when there is no outer one;
  // bvSpace draws nothing but still takes room in AlignRect.
  const TPanelBevel shown = bevelOuter_ != bvNone ? bevelOuter_ : bevelInner_;
  if (shown == bvNone || shown == bvSpace) {
    f.setFrameStyle(QFrame::NoFrame);
  } else {
    f.setFrameStyle(QFrame::Panel | (shown == bvLowered ? QFrame::Sunken : QFrame::Raised));
    f.setLineWidth(bevelWidth_);
  }
  Realign();
}

TRect TPanel::AlignRect() const {
  // With border 2, bevel width 1 and both bevels on, inset is 4, and a panel of 100 by 50 leaves
  // {4, 4, 96, 46}.
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  return {inset, inset, Width() - inset, Height() - inset};
}

void TPanel::TextChanged() {
  // The caption stands in the middle; the panel's own children lie above it.
  auto* caption = Widget()->findChild<QLabel*>("caption", Qt::FindDirectChildrenOnly);
  if (caption == nullptr) {
    caption = new QLabel(Widget());
    caption->setObjectName("caption");
    caption->setAlignment(Qt::AlignCenter);
    // Clicks on the caption have to reach the panel under it.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->lower();
  }
  caption->setGeometry(0, 0, Width(), Height());
  caption->setText(vcl::ToQString(Caption()));
  // A child widget made after its parent is shown stays hidden until it is told to show.
  caption->show();
}

void TPanel::ColorChanged() {
  TWinControl::ColorChanged();
  QPalette p = Frame(*this).palette();
  p.setColor(QPalette::Window, vcl::ToQColor(Color()));
  Frame(*this).setPalette(p);
}

bool TPanel::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "BevelOuter") SetBevelOuter(BevelValue(Value));
  else if (Name == "BevelInner") SetBevelInner(BevelValue(Value));
  else if (Name == "BevelWidth") SetBevelWidth(Value.AsInt());
  else if (Name == "BorderWidth") SetBorderWidth(Value.AsInt());
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
