/*
 * Keeps a form's stored outer bounds and its Qt scroll area in step, with the frame of the border
 * style converting between outer and client sizes. Size changes come from the program through
 * SetBounds or from the window through WindowResized; both store the new size, recompute the
 * scroll bars in ContentChanged and then fire OnResize. The border style also decides the window
 * flags, the size limits and whether the form scrolls at all. Closing runs through CloseRequested,
 * where OnClose picks the action, and a form to be freed is deleted later from the event loop.
 */
#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/modal/modal.h"
#include "platform/vcl/base/muldiv.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/form_window.h"

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner, new FormWindow(*this)) {
  // Set before anything else in the body, because ApplyWindowFlags and ColorChanged use window_.
  window_ = static_cast<FormWindow*>(Widget());
  SetParentFont(false);
  SetParentColor(false);
  SetVisible(false);
  ApplyWindowFlags();
  ColorChanged();
}

TForm::~TForm() {
  if (!destroyed_) {
    // Destroyed as a variable or a member, not by delete: the derived class
    // is gone, so its OnDestroy can no longer run.
    std::fprintf(stderr, "The form %s (%s) was destroyed without its OnDestroy: destroy a form with delete.\n",
                 Name().c_str(), Caption().c_str());
    std::abort();
  }
  if (Application != nullptr) Application->FormDestroyed(this);
}

void TForm::DoCreate() { vcl::Fire(OnCreate, this); }

void TForm::BeforeDestruction() {
  // The destructor tests this flag and aborts the program without it, so a deletion has to pass
  // through here first.
  destroyed_ = true;
  vcl::Fire(OnDestroy, this);
}

TForm::Frame TForm::FrameOf(TFormBorderStyle Style) {
  switch (Style) {
    case bsNone: return {0, 0, 0, 0};
    case bsSingle:
    case bsDialog: return {3, 22, 3, 3};
    case bsToolWindow: return {3, 19, 3, 3};
    case bsSizeToolWin: return {4, 20, 4, 4};
    // Takes in bsSizeable: an outer size of 544 x 431 leaves a client area of 536 x 404.
    default: return {4, 23, 4, 4};
  }
}

int TForm::ClientWidth() const {
  const Frame f = FrameOf(borderStyle_);
  // An outer width smaller than the frame gives 0, not a negative size.
  return std::max(0, Width() - f.left - f.right);
}

int TForm::ClientHeight() const {
  const Frame f = FrameOf(borderStyle_);
  return std::max(0, Height() - f.top - f.bottom);
}

void TForm::SetClientWidth(int Width) {
  const Frame f = FrameOf(borderStyle_);
  SetWidth(Width + f.left + f.right);
}

void TForm::SetClientHeight(int Height) {
  const Frame f = FrameOf(borderStyle_);
  SetHeight(Height + f.top + f.bottom);
}

QWidget* TForm::ClientWidget() const { return &window_->Content(); }

namespace {

// The system's minimum tracking size: no sizeable window, neither dragged
// by the user nor sized by the program, gets narrower or lower than this
// outer size (the caption's buttons and a bit of its text).
constexpr int MinTrackWidth = 136;
constexpr int MinTrackHeight = 39;

bool IsSizeable(TFormBorderStyle Style) { return Style == bsSizeable || Style == bsSizeToolWin; }

}  // namespace

void TForm::SetBounds(int Left, int Top, int Width, int Height) {
  if (IsSizeable(borderStyle_)) {
    Width = std::max(Width, MinTrackWidth);
    Height = std::max(Height, MinTrackHeight);
  }
  // Compared before the base class takes the new bounds; afterwards the sizes would match and
  // OnResize would be lost. A mere move fires nothing.
  const bool resized = Width != this->Width() || Height != this->Height();
  TCustomForm::SetBounds(Left, Top, Width, Height);
  if (!resized) return;
  ContentChanged();
  vcl::Fire(OnResize, this);
}

void TForm::ApplyBounds() {
  window_->move(Left(), Top());
  // The user cannot resize a window whose border is not sizeable.
  if (IsSizeable(borderStyle_)) {
    const Frame f = FrameOf(borderStyle_);
    // Qt's limits apply to the client area, so the frame comes off: for bsSizeable 136 - 8 = 128
    // wide and 39 - 27 = 12 high.
    window_->setMinimumSize(std::max(0, MinTrackWidth - f.left - f.right),
                            std::max(0, MinTrackHeight - f.top - f.bottom));
    // Lifts the maximum that setFixedSize left behind if the border was not sizeable before;
    // otherwise the window would stay stuck at that size.
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(ClientWidth(), ClientHeight());
  } else {
    window_->setFixedSize(ClientWidth(), ClientHeight());
  }
}

void TForm::WindowResized(int clientWidth, int clientHeight) {
  const Frame f = FrameOf(borderStyle_);
  const int width = clientWidth + f.left + f.right;
  const int height = clientHeight + f.top + f.bottom;
  // A report of the size already stored ends here, so it does not fire OnResize again.
  if (width == Width() && height == Height()) return;
  StoreBounds(Left(), Top(), width, height);
  BoundsChanged();
  ContentChanged();
  vcl::Fire(OnResize, this);
}

void TForm::ContentChanged() {
  // The content is as large as the controls reach; the scroll bars show
  // when that is more than the client area (a bar takes room from the other way).
  int right = 1, bottom = 1;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  const bool scrolls = IsSizeable(borderStyle_);
  const int bar = window_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool horz = scrolls && right > ClientWidth();
  bool vert = scrolls && bottom > ClientHeight();
  // A bar in one direction can make the other necessary. With a client area of 536 x 404, a bar of
  // 17 and content of 600 x 395, the width needs a bar, and 395 > 404 - 17 = 387 then brings the
  // vertical one too. One such step is enough, as both bars are then on.
  if (scrolls && horz && !vert) vert = bottom > ClientHeight() - bar;
  if (scrolls && vert && !horz) horz = right > ClientWidth() - bar;
  window_->setHorizontalScrollBarPolicy(horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  window_->setVerticalScrollBarPolicy(vert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  window_->Content().resize(right, bottom);
}

bool TForm::HorzScrollBarVisible() const {
  // Reads the policy that ContentChanged set, so the answer does not depend on the window being
  // shown.
  return window_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

bool TForm::VertScrollBarVisible() const { return window_->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn; }

int TForm::HorzScrollPosition() const { return window_->horizontalScrollBar()->value(); }

int TForm::VertScrollPosition() const { return window_->verticalScrollBar()->value(); }

void TForm::ChangeScale(int M, int D) {
  if (M == D) return;
  window_->horizontalScrollBar()->setValue(0);
  window_->verticalScrollBar()->setValue(0);
  // The window keeps its size; its content and its own font are zoomed.
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(M, D);
  // From 544 to 1024, a font of size 8 becomes 8 * 1024 / 544, which is 15.
  Font().SetSize(vcl::MulDiv(Font().Size(), M, D));
  ContentChanged();
  window_->horizontalScrollBar()->setValue(0);
  window_->verticalScrollBar()->setValue(0);
}

void TForm::TextChanged() { window_->setWindowTitle(vcl::ToQString(Caption())); }

void TForm::ColorChanged() {
  TCustomForm::ColorChanged();
  QPalette p = window_->viewport()->palette();
  p.setColor(QPalette::Window, vcl::ToQColor(Color()));
  // The content is just as large as the controls reach, so the viewport shows around it and needs
  // the same colour.
  window_->viewport()->setPalette(p);
  window_->viewport()->setAutoFillBackground(true);
  window_->Content().setPalette(p);
}

void TForm::SetBorderStyle(TFormBorderStyle Style) {
  // The outer size stays; the client area takes the new frame's room.
  borderStyle_ = Style;
  ApplyWindowFlags();
  // The outer size is unchanged but the frame is not, so the client size and its limits must be
  // set anew: 544 outside is 536 inside with bsSizeable and 544 with bsNone.
  ApplyBounds();
  ContentChanged();
}

void TForm::SetBorderIcons(TBorderIcons Icons) {
  borderIcons_ = Icons;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = borderStyle_ == bsDialog ? Qt::Dialog : Qt::Window;
  if (borderStyle_ == bsNone) flags |= Qt::FramelessWindowHint;
  // CustomizeWindowHint switches off Qt's default title bar buttons, so each wanted one is added
  // by its own flag below.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (borderIcons_.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (borderIcons_.Contains(biMinimize) && borderStyle_ != bsDialog) flags |= Qt::WindowMinimizeButtonHint;
  const bool sizeable = IsSizeable(borderStyle_);
  if (borderIcons_.Contains(biMaximize) && sizeable) flags |= Qt::WindowMaximizeButtonHint;
  if (borderIcons_.Contains(biHelp)) flags |= Qt::WindowContextHelpButtonHint;
  // Read before the flags change, since setWindowFlags hides a visible window; it is shown again
  // afterwards.
  const bool shown = window_->isVisible();
  window_->setWindowFlags(flags);
  if (shown) window_->show();
}

void TForm::PlaceOnScreen() {
  if (position_ != poScreenCenter) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // A form of 544 x 431 in an area of 1920 x 1040 at 0, 0 goes to 688, 304. One larger than the
  // area gets a negative offset and sticks out on both sides.
  SetBounds(area.left() + (area.width() - Width()) / 2, area.top() + (area.height() - Height()) / 2, Width(),
            Height());
}

void TForm::SetVisible(bool Visible) {
  if (Visible == this->Visible()) return;
  if (Visible && !shownOnce_) {
    // Centring happens at the first showing alone; a form hidden and shown again stays where it
    // was moved to.
    shownOnce_ = true;
    PlaceOnScreen();
  }
  TCustomForm::SetVisible(Visible);
  vcl::Fire(Visible ? OnShow : OnHide, this);
}

void TForm::ApplyVisible() {
  if (!Visible()) {
    window_->hide();
    return;
  }
  vcl::FlushRepaints();
  window_->show();
  if (QGuiApplication::platformName() != "offscreen") window_->raise();
  window_->activateWindow();
}

bool TForm::Active() const { return Application != nullptr && Application->ActiveForm() == this; }

void TForm::WindowActivated() {
  if (Application == nullptr || Application->ActiveForm() == this) return;
  TForm* previous = Application->ActiveForm();
  // Switched before the events, so that both handlers already find this form as the active one.
  Application->SetActiveForm(this);
  if (previous != nullptr) vcl::Fire(previous->OnDeactivate, previous);
  vcl::Fire(OnActivate, this);
}

// Nothing to do: the form stays the active one until another form is activated, and
// WindowActivated fires its OnDeactivate then.
void TForm::WindowDeactivated() {}

bool TForm::CloseRequested() {
  if (modal_) {
    SetModalResult(mrCancel);
    return false;  // the modal loop ends and hides the form
  }
  // The action when OnClose has no handler or its handler leaves the value alone; the handler gets
  // it by reference.
  TCloseAction action = caHide;
  vcl::Fire(OnClose, this, action);
  if (action == caNone) return false;
  if (action == caMinimize) {
    window_->showMinimized();
    return false;
  }
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
  SetVisible(false);
  // Not deleted here, because the form's own code is still running; Release puts it off.
  if (action == caFree) Release();
  return true;
}

void TForm::Release() {
  // Becomes null when the window is destroyed. If the form and its window go before the queued
  // call runs, the call does nothing instead of deleting twice.
  QPointer<QWidget> alive(window_);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [this, alive] {
        if (!alive) return;
        delete this;  // the form's owner lets it go as it is destroyed
      },
      Qt::QueuedConnection);
}

void TForm::Close() { CloseRequested(); }
