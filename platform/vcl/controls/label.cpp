#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/stdctrls.h"

namespace {

// The caption as shown: "&" marks an access key, "&&" is one "&".
QString ShownCaption(const std::string& caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // The character after an "&" is taken as it stands, so "Save && &Exit" becomes "Save & Exit";
    // a lone "&" at the end vanishes.
    if (caption[i] != '&') shown += caption[i];
    else if (i + 1 < caption.size()) shown += caption[++i];
  }
  return vcl::ToQString(shown);
}

// Left means left, also for a right-to-left text: the text is placed where
// the design put it, and its own direction orders it within its lines.
Qt::Alignment QtAlignment(TAlignment alignment) {
  const Qt::Alignment horizontal = alignment == taCenter         ? Qt::AlignHCenter
                                   : alignment == taRightJustify ? Qt::AlignRight
                                                                 : Qt::AlignLeft;
  return horizontal | Qt::AlignAbsolute | Qt::AlignTop;
}

QLabel* MakeLabel() {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(QtAlignment(taLeftJustify));
  label->setContentsMargins(0, 0, 0, 0);
  label->setMargin(0);
  return label;
}

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner, MakeLabel()) {
  SetClicksOnRelease(true);
  // Not transparent: the box is filled with Color from the start, also when
  // Color is never set to anything but its default.
  ColorChanged();
  FitToText();
}

void TLabel::SetAutoSize(bool AutoSize) {
  autoSize_ = AutoSize;
  FitToText();
}

void TLabel::SetWordWrap(bool WordWrap) {
  wordWrap_ = WordWrap;
  static_cast<QLabel*>(Widget())->setWordWrap(WordWrap);
  FitToText();
}

void TLabel::SetAlignment(TAlignment Alignment) {
  alignment_ = Alignment;
  static_cast<QLabel*>(Widget())->setAlignment(QtAlignment(Alignment));
}

void TLabel::SetTransparent(bool Transparent) {
  transparent_ = Transparent;
  ColorChanged();
}

void TLabel::TextChanged() {
  FitToText();
  MarkDirty();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  FitToText();
}

void TLabel::ColorChanged() {
  QWidget* w = Widget();
  // A transparent label leaves its background unpainted, so the colour set below shows only on an
  // opaque one.
  w->setAutoFillBackground(!transparent_);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, vcl::ToQColor(Color()));
  w->setPalette(p);
}

void TLabel::PushToWidget() { static_cast<QLabel*>(Widget())->setText(ShownCaption(Caption())); }

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  FitToText();
}

void TLabel::FitToText() {
  if (!autoSize_ || Loading()) return;
  const QFontMetrics fm(vcl::ToQFont(Font()));
  QString text = ShownCaption(Caption());
  // As the class library measures it: an empty text takes the room of one
  // blank, so that the label can still be pointed at and clicked.
  if (text.isEmpty()) text = QStringLiteral(" ");
  if (wordWrap_) {
    // Wrapped text keeps the label's width and only the height follows; 1 << 20 stands for a
    // height without limit.
    const QRect r = fm.boundingRect(QRect(0, 0, Width(), 1 << 20), Qt::TextWordWrap, text);
    SetBounds(Left(), Top(), Width(), r.height());
  } else {
    const QRect r = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, text);
    SetBounds(Left(), Top(), r.width(), std::max(r.height(), fm.height()));
  }
}

bool TLabel::WidgetEvent(QEvent& Event) { return TGraphicControl::WidgetEvent(Event); }

bool TLabel::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "AutoSize") SetAutoSize(Value.AsBool());
  else if (Name == "WordWrap") SetWordWrap(Value.AsBool());
  else if (Name == "Transparent") SetTransparent(Value.AsBool());
  else if (Name == "Alignment")
    SetAlignment(static_cast<TAlignment>(Value.AsEnum({"taLeftJustify", "taRightJustify", "taCenter"})));
  else return TGraphicControl::SetProperty(Name, Value, Context);
  return true;
}
