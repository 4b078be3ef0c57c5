/*
 * Shows a bounded value in a QProgressBar. The setters keep the position between min_ and max_ and
 * mark the control dirty; PushToWidget hands the state to Qt. A position is cut to the range in
 * force, so the range must be set before a position beyond the old one.
 */
#include <QProgressBar>

#include "platform/vcl/base/props.h"
#include "platform/vcl/controls/comctrls.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, new QProgressBar) {
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setTextVisible(false);
  bar->setRange(min_, max_);
  bar->setValue(position_);
  SetTabStop(false);
  Widget()->setFocusPolicy(Qt::NoFocus);  // it takes no focus, not even by a click
}

void TProgressBar::SetMin(int Min) {
  min_ = Min;
  // The bound set last wins: from 0..100, SetMin(150) gives 150..150 and moves the position to
  // 150.
  if (max_ < min_) max_ = min_;
  SetPosition(position_);
  MarkDirty();
}

void TProgressBar::SetMax(int Max) {
  max_ = Max;
  if (min_ > max_) min_ = max_;
  SetPosition(position_);
  MarkDirty();
}

void TProgressBar::SetPosition(int Position) {
  const int kept = Position < min_ ? min_ : Position > max_ ? max_ : Position;
  if (kept == position_) return;
  position_ = kept;
  MarkDirty();
}

void TProgressBar::PushToWidget() {
  auto* bar = static_cast<QProgressBar*>(Widget());
  if (bar->minimum() != min_ || bar->maximum() != max_) bar->setRange(min_, max_);
  // setRange may have reset the bar's value, and setValue ignores one outside the range, hence
  // this order.
  if (bar->value() != position_) bar->setValue(position_);
}

bool TProgressBar::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "Min") SetMin(Value.AsInt());
  else if (Name == "Max") SetMax(Value.AsInt());
  else if (Name == "Position") SetPosition(Value.AsInt());
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
