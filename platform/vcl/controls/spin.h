// An edit for a whole number with up and down buttons.
#pragma once

#include "platform/vcl/base/control.h"

// Value() is the text as a number, not brought within bounds, and MinValue
// when the text is no number. SetValue brings the number within MinValue to
// MaxValue when these differ; so does the input focus leaving the edit.
// Setting MinValue or MaxValue does not change the text.
class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* AOwner);

  int MinValue() const { return minValue_; }
  void SetMinValue(int MinValue) { minValue_ = MinValue; }
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int MaxValue) { maxValue_ = MaxValue; }
  int Increment() const { return increment_; }
  void SetIncrement(int Increment) { increment_ = Increment; }
  int Value() const;
  void SetValue(int Value);

  TNotifyEvent OnChange;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void TextChanged() override;

 private:
  friend class SpinBox;
  int CheckValue(int Value) const;
  void Step(int Steps);
  void FocusLeft();
  void TypedText(std::string_view Text);

  int minValue_ = 0;
  int maxValue_ = 0;
  int increment_ = 1;
};
