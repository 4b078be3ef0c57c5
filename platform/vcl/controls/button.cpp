/*
 * Joins a push button to the form it stands on. A click by the user and one made through Click
 * both arrive at the widget's clicked signal, whose handler hands ModalResult to the form and then
 * fires OnClick. The caption reaches the widget only in PushToWidget.
 */
#include <QPushButton>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/props_values.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/stdctrls.h"

TButton::TButton(TComponent* AOwner) : TButton(AOwner, new QPushButton) {}

TButton::TButton(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) { Connect(); }

void TButton::Connect() {
  auto* button = static_cast<QPushButton*>(Widget());
  // In a dialog, Qt would otherwise let a focused button take over the Enter key from the default
  // one.
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [this] {
    // As the class library: the form learns the answer before OnClick runs.
    if (TCustomForm* form = GetParentForm(*this)) form->SetModalResult(ModalResult());
    vcl::Fire(OnClick, this);
  });
}

void TButton::SetDefault(bool Default) {
  default_ = Default;
  static_cast<QPushButton*>(Widget())->setDefault(Default);
}

void TButton::Click() {
  // A disabled button ignores the call, so neither the form nor OnClick hears of it.
  if (Enabled()) static_cast<QPushButton*>(Widget())->click();
}

void TButton::PushToWidget() { static_cast<QPushButton*>(Widget())->setText(vcl::ToQString(Caption())); }

bool TButton::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "ModalResult") SetModalResult(vcl::ModalResultValue(Value));
  else if (Name == "Default") SetDefault(Value.AsBool());
  else if (Name == "Cancel") SetCancel(Value.AsBool());
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
