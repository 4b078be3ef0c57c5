#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "platform/vcl/base/control.h"

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget) {}

TWinControl::~TWinControl() {
  // The children's widgets leave this one before it goes; the children
  // themselves belong to their owner.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) return nullptr;
  return controls_[static_cast<std::size_t>(Index)];
}

void TWinControl::AddControl(TControl& Control) {
  controls_.push_back(&Control);
  Control.parent_ = this;
  Control.widget_->setParent(ClientWidget());
  StackInPaintOrder(Control);
  Control.ApplyBounds();
  if (Control.parentFont_) Control.AdoptParentFont(Font());
  if (Control.parentColor_) Control.AdoptParentColor(Color());
  Control.ApplyVisible();
  ControlAdded(Control);
  if (Control.Align() != alNone) Realign();
  ContentChanged();
}

void TWinControl::StackInPaintOrder(TControl& Control) {
  // Controls without a window of their own are painted on their parent's
  // surface, below every windowed sibling; among themselves, and among the
  // windowed ones, the later comes on top. The windowed siblings stand above
  // the graphic ones, so the lowest of them is the first one added.
  if (dynamic_cast<TGraphicControl*>(&Control) == nullptr) return;
  for (TControl* c : controls_)
    if (c != &Control && dynamic_cast<TWinControl*>(c) != nullptr) {
      Control.widget_->stackUnder(c->widget_);
      return;
    }
}

void TWinControl::RemoveControl(TControl& Control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &Control), controls_.end());
  Control.parent_ = nullptr;
  // A Qt widget without a parent is a window of its own, so it is hidden before it is detached.
  Control.widget_->hide();
  Control.widget_->setParent(nullptr);
  ControlRemoved(Control);
  ContentChanged();
}

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

void TWinControl::SetTabStop(bool TabStop) {
  tabStop_ = TabStop;
  Widget()->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::SetTabOrder(int TabOrder) {
  tabOrder_ = TabOrder;
  if (parent_ != nullptr) parent_->ApplyTabOrder();
}

void TWinControl::ApplyTabOrder() {
  std::vector<TWinControl*> order;
  for (TControl* c : controls_)
    if (auto* w = dynamic_cast<TWinControl*>(c)) order.push_back(w);
  // Controls without a tab order of their own keep the order they were made in.
  std::stable_sort(order.begin(), order.end(), [](TWinControl* a, TWinControl* b) {
    // A negative order counts as 1 << 30 and sorts last: orders 2, -1, 0 come out as 0, 2, -1.
    const int ka = a->tabOrder_ < 0 ? 1 << 30 : a->tabOrder_;
    const int kb = b->tabOrder_ < 0 ? 1 << 30 : b->tabOrder_;
    return ka < kb;
  });
  // Qt takes the tab order as pairs, so the chain is linked from front to back.
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

void TWinControl::Loaded() { ApplyTabOrder(); }

void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* c : controls_)
    if (c->parentFont_) c->AdoptParentFont(Font());
}

void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* c : controls_)
    if (c->parentColor_) c->AdoptParentColor(Color());
}

void TWinControl::BoundsChanged() { Realign(); }

// Each aligned child takes a strip off the area left by those before it. In an area of 200 by 100,
// an alTop child 20 high leaves 200 by 80, an alLeft child 50 wide then gets a height of 80, and
// alClient gets 150 by 80 at (50, 20). Invisible children take no room.
void TWinControl::Realign() {
  TRect area = AlignRect();
  // Top and bottom first, then left and right, then the client in what is left.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : controls_) {
      if (c->Align() != pass || !c->Visible()) continue;
      switch (pass) {
        case alTop:
          c->SetBounds(area.Left, area.Top, area.Width(), c->Height());
          // The height is read again after SetBounds, so the area shrinks by what the child really
          // has.
          area.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(area.Left, area.Bottom - c->Height(), area.Width(), c->Height());
          area.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(area.Left, area.Top, c->Width(), area.Height());
          area.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(area.Right - c->Width(), area.Top, c->Width(), area.Height());
          area.Right -= c->Width();
          break;
        default:
          c->SetBounds(area.Left, area.Top, area.Width(), area.Height());
          break;
      }
    }
  }
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D) return;
  // Walks a copy, so that a change to controls_ during these calls cannot break the loop.
  for (TControl* c : std::vector<TControl*>(controls_)) c->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
}

bool TWinControl::WidgetEvent(QEvent& Event) {
  if (Event.type() == QEvent::FocusIn) vcl::Fire(OnEnter, this);
  if (Event.type() == QEvent::FocusOut) vcl::Fire(OnExit, this);
  return TControl::WidgetEvent(Event);
}

// Climbs to the topmost control, which may be Control itself; the result is null when that is no
// form.
TCustomForm* GetParentForm(const TControl& Control) {
  const TControl* c = &Control;
  while (c->Parent() != nullptr) c = c->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}
