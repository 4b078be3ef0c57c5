/*
 * Plays the user for tests and reads back what the widgets show. Clicks, keys and mouse moves are
 * built as Qt events and delivered to the widget that would get them from the window system, so
 * they run through the same handlers. Most are sent directly and are finished on return; PostClick
 * only queues its events, which wait for the next message processing. StartForTests has to run
 * first, since widgets need the Qt application object.
 */
#include "platform/vcl/forms/probe.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTabWidget>

#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/base/repaint.h"
#include "platform/vcl/controls/comctrls.h"
#include "platform/vcl/controls/stdctrls.h"
#include "platform/vcl/forms/forms.h"

namespace vcl::probe {

void StartForTests() {
  if (Application != nullptr) return;
  // Static, because QApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "tessaly-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own statics go at exit in an order we do not control.
  static VclStartup* startup = new VclStartup(argc, argv);
  (void)startup;
}

void ProcessEvents() {
  // Repaints are flushed first so that the events they cause are handled below. The second pass
  // picks up what the first one and the posted events have raised.
  FlushRepaints();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForNextEvent() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

std::string ShownText(const TControl& control) {
  QWidget* w = control.Widget();
  // Asked before the widget types, because the caption of a page is drawn by the tab of its page
  // control and not by the page's own widget.
  if (auto* sheet = dynamic_cast<const TTabSheet*>(&control); sheet != nullptr && sheet->PageControl() != nullptr)
    return FromQString(static_cast<QTabWidget*>(sheet->PageControl()->Widget())->tabText(sheet->PageIndex()));
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQString(l->text());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQString(b->text());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return FromQString(e->text());
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return FromQString(s->text());
  return {};
}

int ShownPosition(const TControl& control) {
  auto* bar = qobject_cast<QProgressBar*>(control.Widget());
  // -1 marks a control that is not a progress bar, as 0 can be a real position.
  return bar != nullptr ? bar->value() : -1;
}

bool WidgetVisible(const TControl& control) { return control.Widget()->isVisible(); }

namespace {
void SendClick(QWidget* target, QPoint at) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The buttons still held after the release are none, hence NoButton where the press has
  // LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

QWidget* FocusTarget(TControl& control) {
  QWidget* w = control.Widget();
  QWidget* focused = QApplication::focusWidget();
  // Keys go to the focused widget if it is in the same window, whichever control was passed. The
  // control itself gets them only when the focus is elsewhere or nowhere.
  if (focused != nullptr && focused->window() == w->window()) return focused;
  return w;
}

void SendKey(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}
}  // namespace

void Click(TControl& control) { SendClick(control.Widget(), control.Widget()->rect().center()); }

void PostClick(TControl& control) {
  QWidget* w = control.Widget();
  const QPointF at(w->rect().center());
  const QPointF global(w->mapToGlobal(w->rect().center()));
  // postEvent takes ownership and deletes the event after delivery, so it must come from new; the
  // events sent directly can live on the stack.
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void ClickItem(TListBox& list, int index) {
  auto* view = static_cast<QListWidget*>(list.Widget());
  const QRect r = view->visualItemRect(view->item(index));
  // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
  // coordinates too.
  SendClick(view->viewport(), r.center());
}

void PressKey(TControl& control, Key key) {
  // In the order of the Key enumeration, whose value is the index; a key added there needs its
  // entry here.
  static const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab};
  SendKey(FocusTarget(control), keys[static_cast<int>(key)]);
}

void TypeText(TControl& control, std::string_view text) {
  QWidget* w = control.Widget();
  w->setFocus(Qt::TabFocusReason);
  QWidget* target = w->focusProxy() != nullptr ? w->focusProxy() : w;
  // A spin box is typed into through the line edit inside it.
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) target = spin->findChild<QLineEdit*>();
  // Key code 0 with the character as text: the edit inserts the text, so no key code per letter is
  // needed.
  for (QChar c : ToQString(text)) SendKey(target, 0, QString(c));
}

void LeaveFocus(TControl& control) {
  // clearFocus brings a focus-out event only to a widget that has the focus. Sending one by hand
  // runs the leave handling even when the test's window was never active.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control.Widget(), &out);
  control.Widget()->clearFocus();
}

void MoveMouse(TControl& control, int x, int y) {
  // To the widget under the pointer, as the window system would send it.
  QWidget* w = control.Widget();
  QWidget* target = w->childAt(x, y);
  if (target == nullptr) target = w;
  // The child expects its own coordinates: for a child at (10, 5), the point (12, 9) of the
  // control becomes (2, 4).
  const QPoint local = target->mapFrom(w, QPoint(x, y));
  const QPointF global(w->mapToGlobal(QPoint(x, y)));
  QMouseEvent move(QEvent::MouseMove, QPointF(local), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
}

// Goes through the window's closeEvent, so the form can still refuse.
void CloseBox(TForm& form) { form.Widget()->close(); }

void ResizeClient(TForm& form, int width, int height) {
  form.Widget()->resize(width, height);
  // Lets the events that follow from the new size run before the test looks at the result.
  ProcessEvents();
}

}  // namespace vcl::probe
