#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/spin.h"

// A spin box that lets any text stand, as the class library's spin edit:
// its value is read from the text, and bounds apply only when it is set.
class SpinBox : public QAbstractSpinBox {
 public:
  SpinBox() {
    QObject::connect(lineEdit(), &QLineEdit::textEdited, [this](const QString& text) {
      if (owner_ != nullptr) owner_->TypedText(vcl::FromQString(text));
    });
  }
  QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
  void fixup(QString&) const override {}
  void stepBy(int steps) override {
    if (owner_ != nullptr) owner_->Step(steps);
  }
  void setShownText(const QString& text) { lineEdit()->setText(text); }
  void setOwner(TSpinEdit* owner) { owner_ = owner; }

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  void focusOutEvent(QFocusEvent* event) override {
    QAbstractSpinBox::focusOutEvent(event);
    if (owner_ != nullptr) owner_->FocusLeft();
  }

 private:
  TSpinEdit* owner_ = nullptr;
};

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new SpinBox) {
  static_cast<SpinBox*>(Widget())->setOwner(this);
  SetValue(0);
}

void TSpinEdit::TextChanged() {
  // Shown at once: the user's typing is read back from the widget.
  static_cast<SpinBox*>(Widget())->setShownText(vcl::ToQString(Text()));
  vcl::Fire(OnChange, this);
}

int TSpinEdit::Value() const {
  int value;
  return TryStrToInt(Text(), value) ? value : minValue_;
}

int TSpinEdit::CheckValue(int Value) const {
  if (maxValue_ == minValue_) return Value;
  if (Value < minValue_) return minValue_;
  if (Value > maxValue_) return maxValue_;
  return Value;
}

void TSpinEdit::SetValue(int Value) {
  const std::string text = std::to_string(CheckValue(Value));
  StoreTextFromWidget(text);
  static_cast<SpinBox*>(Widget())->setShownText(vcl::ToQString(text));
  vcl::Fire(OnChange, this);
}

void TSpinEdit::Step(int Steps) { SetValue(Value() + Steps * increment_); }

void TSpinEdit::FocusLeft() {
  // The text comes within bounds once the user is done with it; a text that
  // is no number in bounds becomes the number it stands for.
  int value;
  if (!TryStrToInt(Text(), value) || CheckValue(value) != value) SetValue(Value());
}

void TSpinEdit::TypedText(std::string_view Text) {
  StoreTextFromWidget(Text);
  vcl::Fire(OnChange, this);
}

bool TSpinEdit::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "MinValue") SetMinValue(Value.AsInt());
  else if (Name == "MaxValue") SetMaxValue(Value.AsInt());
  else if (Name == "Value") SetValue(Value.AsInt());
  else if (Name == "Increment") SetIncrement(Value.AsInt());
  else if (Name == "OnChange") OnChange = Context.EventHandler<TNotifyEvent>(Value);
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
