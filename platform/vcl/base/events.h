// The event types that forms bind their handlers to.
#pragma once

#include <functional>

#include "platform/vcl/base/set.h"

class TObject;

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// What closing a form does: nothing, hide it, free it, minimize it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

namespace vcl {

// Hands an exception that leaves an event handler to the application's
// standard error box (or standard error before there is an application).
void HandleEventException();
// Installed by the application object.
void SetEventExceptionHandler(std::function<void()> Handler);

// Runs an event handler if one is bound; an exception that leaves it goes to
// the standard error box and the program goes on.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (!event) return;
  try {
    event(std::forward<Args>(args)...);
  } catch (...) {
    HandleEventException();
  }
}

}  // namespace vcl
