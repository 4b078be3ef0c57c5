#include "platform/vcl/base/control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include "platform/vcl/base/muldiv.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/base/repaint.h"

// Hands the widget's events to its control.
class ControlEventFilter : public QObject {
 public:
  explicit ControlEventFilter(TControl& control) : control_(control) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != control_.Widget()) return false;
    return control_.WidgetEvent(*event);
  }

 private:
  TControl& control_;
};

TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget) {
  vcl::EnsureQtApplication();
  // Every control takes the mouse moves over its own box, so that its
  // parent hears of moves only over the parent's bare surface.
  widget_->setMouseTracking(true);
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  widget_->hide();
  eventFilter_ = new ControlEventFilter(*this);
  widget_->installEventFilter(eventFilter_);
  font_.OnChange = [this] { FontChanged(); };
  widget_->setFont(vcl::ToQFont(font_));
}

TControl::~TControl() {
  // The repaint queue must not keep a reference to a control that is gone.
  if (dirty_) vcl::DequeueRepaint(*this);
  font_.OnChange = nullptr;
  if (parent_ != nullptr) parent_->RemoveControl(*this);
  // The filter goes before the widget, so events sent while the widget is destroyed do not reach a
  // control that is half torn down. It has no QObject parent and is deleted by hand.
  widget_->removeEventFilter(eventFilter_);
  delete eventFilter_;
  delete widget_;
}

void TControl::SetParent(TWinControl* Parent) {
  if (Parent == parent_) return;
  if (parent_ != nullptr) parent_->RemoveControl(*this);
  if (Parent == nullptr) return;
  Parent->AddControl(*this);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  if (Left == left_ && Top == top_ && Width == width_ && Height == height_) return;
  // The order matters: ApplyBounds reads the stored fields, and BoundsChanged and the parent run
  // once the widget has its new geometry.
  StoreBounds(Left, Top, Width, Height);
  ApplyBounds();
  BoundsChanged();
  if (parent_ != nullptr) parent_->ContentChanged();
}

void TControl::StoreBounds(int Left, int Top, int Width, int Height) {
  left_ = Left;
  top_ = Top;
  // Negative sizes become 0, so a width of -5 is stored as 0.
  width_ = Width < 0 ? 0 : Width;
  height_ = Height < 0 ? 0 : Height;
}

void TControl::ApplyBounds() { widget_->setGeometry(left_, top_, width_, height_); }

void TControl::SetEnabled(bool Enabled) {
  if (Enabled == enabled_) return;
  enabled_ = Enabled;
  widget_->setEnabled(Enabled);
}

void TControl::SetVisible(bool Visible) {
  if (Visible == visible_) return;
  visible_ = Visible;
  ApplyVisible();
  if (parent_ != nullptr) parent_->ContentChanged();
}

void TControl::ApplyVisible() {
  // Without a parent the widget would be a window of its own: keep it hidden.
  widget_->setVisible(visible_ && parent_ != nullptr);
}

bool TControl::Showing() const {
  if (!visible_) return false;
  // A control without a parent can only be showing if it is a form; any other is kept hidden by
  // ApplyVisible.
  if (parent_ == nullptr) return dynamic_cast<const TCustomForm*>(this) != nullptr;
  return parent_->Showing();
}

void TControl::SetText(std::string_view Text) {
  if (Text == text_) return;
  text_ = Text;
  TextChanged();
}

void TControl::SetParentFont(bool ParentFont) {
  parentFont_ = ParentFont;
  if (ParentFont && parent_ != nullptr) AdoptParentFont(parent_->Font());
}

void TControl::AdoptParentFont(const TFont& ParentFontValue) {
  // Tells FontChanged that a change raised during Assign comes from the parent. Without it
  // parentFont_ would be cleared and the control would stop following its parent.
  adoptingFont_ = true;
  font_.Assign(ParentFontValue);
  adoptingFont_ = false;
}

void TControl::FontChanged() {
  if (!adoptingFont_) parentFont_ = false;
  widget_->setFont(vcl::ToQFont(font_));
  // The font's colour is the enabled control's; a disabled one draws its
  // text in the system's grey, whatever its font's colour.
  QPalette p = widget_->palette();
  const QColor text = vcl::ToQColor(font_.Color());
  const QColor grayed = vcl::ToQColor(clGrayText);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    p.setColor(QPalette::Active, role, text);
    p.setColor(QPalette::Inactive, role, text);
    p.setColor(QPalette::Disabled, role, grayed);
  }
  widget_->setPalette(p);
}

void TControl::SetColor(TColor Color) {
  // Cleared before the comparison, so that setting the colour the control already has still
  // detaches it from its parent.
  parentColor_ = false;
  if (Color == color_) return;
  color_ = Color;
  ColorChanged();
}

void TControl::SetParentColor(bool ParentColor) {
  parentColor_ = ParentColor;
  if (ParentColor && parent_ != nullptr) AdoptParentColor(parent_->Color());
}

void TControl::AdoptParentColor(TColor ParentColorValue) {
  if (ParentColorValue == color_) return;
  color_ = ParentColorValue;
  ColorChanged();
}

void TControl::ColorChanged() {}

void TControl::SetAlign(TAlign Align) {
  align_ = Align;
  if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetCursor(TCursor Cursor) {
  cursor_ = Cursor;
  widget_->setCursor(vcl::ToQtCursor(Cursor));
}

void TControl::SetHint(std::string_view Hint) {
  hint_ = Hint;
  widget_->setToolTip(vcl::ToQString(Hint));
}

void TControl::ChangeScale(int M, int D) {
  if (M == D) return;
  const int left = vcl::MulDiv(left_, M, D);
  const int top = vcl::MulDiv(top_, M, D);
  // The right edge is scaled and the new left subtracted, instead of scaling the width, so
  // neighbours that share an edge still meet after rounding. At 3/2, left 10 and width 20 give
  // left 15, right edge 45 and width 30; with csFixedWidth the width stays 20.
  const int width = controlStyle_.Contains(csFixedWidth) ? width_ : vcl::MulDiv(left_ + width_, M, D) - left;
  const int height = controlStyle_.Contains(csFixedHeight) ? height_ : vcl::MulDiv(top_ + height_, M, D) - top;
  SetBounds(left, top, width, height);
  if (!parentFont_) font_.SetSize(vcl::MulDiv(font_.Size(), M, D));
}

void TControl::MarkDirty() {
  // dirty_ means that the control is queued, so a thousand captions set within one frame cost one
  // queue entry and show only the last.
  if (dirty_) return;
  dirty_ = true;
  vcl::QueueRepaint(*this);
}

void TControl::FlushToWidget() {
  // Cleared before the push, so that a MarkDirty made during PushToWidget queues the control again
  // and is not lost.
  dirty_ = false;
  PushToWidget();
}

void TControl::Update() {
  if (dirty_) {
    // Taken off the queue first, since FlushToWidget clears dirty_ and the destructor would then
    // no longer dequeue the control.
    vcl::DequeueRepaint(*this);
    FlushToWidget();
  }
  widget_->repaint();
}

bool TControl::WidgetEvent(QEvent& Event) {
  switch (Event.type()) {
    case QEvent::MouseMove: {
      if (!OnMouseMove) return false;
      auto& e = static_cast<QMouseEvent&>(Event);
      TShiftState shift;
      if (e.modifiers() & Qt::ShiftModifier) shift.Include(ssShift);
      if (e.modifiers() & Qt::ControlModifier) shift.Include(ssCtrl);
      if (e.modifiers() & Qt::AltModifier) shift.Include(ssAlt);
      if (e.buttons() & Qt::LeftButton) shift.Include(ssLeft);
      if (e.buttons() & Qt::RightButton) shift.Include(ssRight);
      if (e.buttons() & Qt::MiddleButton) shift.Include(ssMiddle);
      const QPoint pos = e.position().toPoint();
      vcl::Fire(OnMouseMove, this, shift, pos.x(), pos.y());
      // Answering false lets Qt go on with its own handling of the event.
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto& e = static_cast<QMouseEvent&>(Event);
      // Qt sends the release to the widget that was pressed even when the pointer has left it, so
      // the box is checked: dragging off before letting go is no click.
      if (clicksOnRelease_ && e.button() == Qt::LeftButton && widget_->rect().contains(e.position().toPoint()))
        vcl::Fire(OnClick, this);
      return false;
    }
    default:
      return false;
  }
}
