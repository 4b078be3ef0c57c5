/*
 * Links a form to its Qt window. Activation, size changes and close requests reach it as Qt events
 * and are passed to the TForm, which decides what follows from them. Enter and Escape that the
 * focused child did not use arrive here as well and become button clicks, through a depth-first
 * search of the form's controls.
 */
#include "platform/vcl/forms/form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>

#include "platform/vcl/controls/stdctrls.h"

namespace {

// The first button below `control` that `wanted` picks, visible and enabled.
template <class Pick>
TButton* FindButton(const TWinControl& control, Pick wanted) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    TControl* c = control.Controls(i);
    // A hidden or disabled container is skipped with all it holds, so a default button on a hidden
    // panel is not found.
    if (!c->Visible() || !c->Enabled()) continue;
    if (auto* b = dynamic_cast<TButton*>(c); b != nullptr && wanted(*b)) return b;
    if (auto* w = dynamic_cast<TWinControl*>(c))
      if (TButton* b = FindButton(*w, wanted)) return b;
  }
  return nullptr;
}

}  // namespace

FormWindow::FormWindow(TForm& form) : form_(form), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  // The scroll area takes ownership of content_ here, so no destructor has to delete it.
  setWidget(content_);
  content_->resize(1, 1);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) form_.WindowActivated();
  if (event->type() == QEvent::WindowDeactivate) form_.WindowDeactivated();
  return QScrollArea::event(event);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The viewport's resizes arrive here too: the window's own size is what counts.
  form_.WindowResized(width(), height());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (form_.CloseRequested()) event->accept();
  else event->ignore();
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  // Enter clicks the focused button, else the default one; Escape the cancel one.
  const int key = event->key();
  TButton* button = nullptr;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Without the isAncestorOf test a focused button of another window could be clicked.
    if (auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget()); focused && isAncestorOf(focused)) {
      focused->click();
      return;
    }
    button = FindButton(form_, [](TButton& b) { return b.Default(); });
  } else if (key == Qt::Key_Escape) {
    button = FindButton(form_, [](TButton& b) { return b.Cancel(); });
  }
  if (button != nullptr) {
    button->Click();
    return;
  }
  // Other keys, and Enter or Escape with no matching button, keep the scroll area's own handling.
  QScrollArea::keyPressEvent(event);
}
