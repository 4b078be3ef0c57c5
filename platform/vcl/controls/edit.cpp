/*
 * Keeps the control's text and a line edit's text the same in both directions. Typing comes in
 * through textChanged and is stored; text set by the program goes out through TextChanged. The
 * flag settingText_ marks the second path, so the widget's echo is not taken for typing and
 * OnChange fires once.
 */
#include <QLineEdit>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/stdctrls.h"

TEdit::TEdit(TComponent* AOwner) : TEdit(AOwner, new QLineEdit) {}

TEdit::TEdit(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) { Connect(); }

void TEdit::Connect() {
  auto* edit = static_cast<QLineEdit*>(Widget());
  QObject::connect(edit, &QLineEdit::textChanged, [this](const QString& text) {
    if (settingText_) return;
    // Stored before OnChange fires, so the handler reads the new text.
    StoreTextFromWidget(vcl::FromQString(text));
    vcl::Fire(OnChange, this);
  });
}

void TEdit::TextChanged() {
  // An edit's text is read back by the user's typing, so it is shown at once.
  settingText_ = true;
  static_cast<QLineEdit*>(Widget())->setText(vcl::ToQString(Text()));
  settingText_ = false;
  vcl::Fire(OnChange, this);
}

void TEdit::SetReadOnly(bool ReadOnly) {
  readOnly_ = ReadOnly;
  static_cast<QLineEdit*>(Widget())->setReadOnly(ReadOnly);
}

void TEdit::SetMaxLength(int MaxLength) {
  maxLength_ = MaxLength;
  // Zero or less means no limit of its own; 32767 is the line edit's default.
  static_cast<QLineEdit*>(Widget())->setMaxLength(MaxLength > 0 ? MaxLength : 32767);
}

bool TEdit::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "ReadOnly") SetReadOnly(Value.AsBool());
  else if (Name == "MaxLength") SetMaxLength(Value.AsInt());
  else if (Name == "OnChange") OnChange = Context.EventHandler<TNotifyEvent>(Value);
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
