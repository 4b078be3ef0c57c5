// The one seam that every modal interaction passes: system message boxes,
// the class library's message dialogs and forms shown modally.
//
// In the running program a presenter shows the real window (the class
// library installs one over Qt). A test installs an answerer instead, which
// sees each request in order and answers it without any window.
#pragma once

#include <functional>
#include <string>

namespace modal {

enum class Origin {
  SystemMessageBox,  // MessageBoxA
  MessageDialog,     // MessageDlg
  Form,              // TForm::ShowModal
};

struct Request {
  Origin origin = Origin::SystemMessageBox;
  std::string caption;      // title bar text
  std::string text;         // the message; empty for a form
  unsigned style = 0;       // origin-specific flags (MB_* for MessageBoxA, dialog type for MessageDlg)
  unsigned buttons = 0;     // origin-specific button set
  int defaultAnswer = 0;    // what Enter answers
  int escapeAnswer = 0;     // what Escape or the close box answers
  void* form = nullptr;     // the form shown, for Origin::Form
};

using Handler = std::function<int(const Request&)>;

// Shows `request` through the installed answerer if a test installed one,
// else through the presenter for its origin, else answers its escape answer
// after writing the text to standard error (no window system at all).
int Ask(const Request& request);

// Installs the presenter that shows real windows for `origin`.
void SetPresenter(Origin origin, Handler presenter);

// While alive, every request goes to `answerer`; nests, innermost first.
class ScopedAnswerer {
 public:
  explicit ScopedAnswerer(Handler answerer);
  ~ScopedAnswerer();
  ScopedAnswerer(const ScopedAnswerer&) = delete;
  ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

 private:
  Handler previous_;
};

}  // namespace modal
