// For tests and benchmarks: what a control's widget shows, and the user's
// clicks, keys and typing sent to it as Qt events.
#pragma once

#include <string>
#include <string_view>

class TControl;
class TListBox;
class TForm;

namespace vcl::probe {

// The class library started once for the whole test program (Qt
// application object, Application, presenters); it lives until the process ends.
void StartForTests();

// Handles the pending Qt events and shows the queued repaints.
void ProcessEvents();
// Waits for the next event and handles it, as the application's idle loop does.
void WaitForNextEvent();

// The text the widget shows now (label, button, edit, spin edit, tab caption of a page).
std::string ShownText(const TControl& control);
// The value a progress bar's widget shows now.
int ShownPosition(const TControl& control);
bool WidgetVisible(const TControl& control);

// A left click in the middle of the control, sent now.
void Click(TControl& control);
// The same click, posted from any thread; handled by the next message processing.
void PostClick(TControl& control);
// A click on item `index` of a list box.
void ClickItem(TListBox& list, int index);

enum class Key { Up, Down, Enter, Escape, Tab };
// The key pressed and released on the control that has the focus in the window of `control`.
void PressKey(TControl& control, Key key);
// Gives the control the input focus and types `text`.
void TypeText(TControl& control, std::string_view text);
// The input focus leaves the control.
void LeaveFocus(TControl& control);
// The pointer moves to (x, y) of the control, no button pressed.
void MoveMouse(TControl& control, int x, int y);
// The user closes the window with its close box.
void CloseBox(TForm& form);
// The user resizes the window's client area.
void ResizeClient(TForm& form, int width, int height);

}  // namespace vcl::probe
