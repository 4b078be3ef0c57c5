// The real windows behind the modal seam.
#include "platform/vcl/forms/presenters.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <utility>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/dialogs.h"

namespace vcl {
namespace {

// One button: its caption, where & marks the shortcut letter, and the number the caller gets when
// it is clicked.
struct Choice {
  const char* text;
  int answer;
};

int AskInBox(const modal::Request& request, QMessageBox::Icon icon, const std::vector<Choice>& choices) {
  // Shows the queued repaints first, so that the windows behind the box are up to date while it
  // blocks.
  FlushRepaints();
  QMessageBox box(icon, ToQString(request.caption), ToQString(request.text));
  QAbstractButton* escape = nullptr;
  // For buttons added by hand the result of exec() is not one of our answers, so each button is
  // kept with its own.
  std::vector<std::pair<QAbstractButton*, int>> answers;
  for (const Choice& c : choices) {
    QPushButton* b = box.addButton(c.text, QMessageBox::AcceptRole);
    answers.emplace_back(b, c.answer);
    if (c.answer == request.defaultAnswer) box.setDefaultButton(b);
    if (c.answer == request.escapeAnswer) escape = b;
  }
  box.setEscapeButton(escape);
  box.exec();
  for (const auto& [button, answer] : answers)
    if (box.clickedButton() == button) return answer;
  // Reached when the clicked button is none of ours.
  return request.escapeAnswer;
}

int PresentSystemBox(const modal::Request& r) {
  // The system's message box: buttons in the low four bits, icon in the next four.
  static const std::vector<std::vector<Choice>> sets = {
      {{"OK", 1}},
      {{"OK", 1}, {"Cancel", 2}},
      {{"&Abort", 3}, {"&Retry", 4}, {"&Ignore", 5}},
      {{"&Yes", 6}, {"&No", 7}, {"Cancel", 2}},
      {{"&Yes", 6}, {"&No", 7}},
      {{"&Retry", 4}, {"Cancel", 2}},
  };
  const unsigned kind = r.style & 0xF;
  // Kinds past the end of the table, 6 to 15, get the plain OK box.
  const std::vector<Choice>& choices = sets[kind < sets.size() ? kind : 0];
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (r.style & 0xF0) {
    case 0x10: icon = QMessageBox::Critical; break;
    case 0x20: icon = QMessageBox::Question; break;
    case 0x30: icon = QMessageBox::Warning; break;
    case 0x40: icon = QMessageBox::Information; break;
    default: break;
  }
  modal::Request request = r;
  // MB_DEFBUTTON2 and 3 pick another default than the first button.
  const unsigned defIndex = (r.style >> 8) & 0xF;
  // Style 0x104 gives index 1, which among Yes and No is 7. An index beyond the set, such as 2
  // with two buttons, leaves the default answer as it came.
  if (defIndex < choices.size()) request.defaultAnswer = choices[defIndex].answer;
  // Zero means that the request names no escape answer. A box with OK alone then takes 1, so
  // Escape still closes it with its one answer.
  if (request.escapeAnswer == 0) request.escapeAnswer = choices.size() == 1 ? choices[0].answer : 2;
  return AskInBox(request, icon, choices);
}

int PresentMessageDialog(const modal::Request& r) {
  // Indexed by the value of TMsgDlgBtn, so the rows must keep the order of that enumeration.
  static const Choice all[] = {{"&Yes", mrYes},      {"&No", mrNo},        {"OK", mrOk},          {"Cancel", mrCancel},
                               {"&Abort", mrAbort},  {"&Retry", mrRetry},  {"&Ignore", mrIgnore}, {"&All", mrAll},
                               {"N&o to All", mrAll + 1}, {"Yes to &All", mrAll + 2}, {"&Help", mrNone}};
  std::vector<Choice> choices;
  const TMsgDlgButtons buttons = TMsgDlgButtons::FromBits(r.buttons);
  // Walks the enumeration and not the caller's list, so the buttons are added in the same order
  // however the set was written.
  for (int b = mbYes; b <= mbHelp; ++b)
    if (buttons.Contains(static_cast<TMsgDlgBtn>(b))) choices.push_back(all[b]);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (static_cast<TMsgDlgType>(r.style)) {
    case mtWarning: icon = QMessageBox::Warning; break;
    case mtError: icon = QMessageBox::Critical; break;
    case mtInformation: icon = QMessageBox::Information; break;
    case mtConfirmation: icon = QMessageBox::Question; break;
    default: break;
  }
  return AskInBox(r, icon, choices);
}

// The request carries the form as an untyped pointer. The cast checks nothing, so whoever sends a
// Form request must have stored a TForm there.
int PresentForm(const modal::Request& r) { return static_cast<TForm*>(r.form)->RunModalLoop(); }

}  // namespace

// Each origin has its own presenter, and the meaning of `style` depends on it: bit flags for the
// system box, a TMsgDlgType for the message dialog.
void InstallPresenters() {
  modal::SetPresenter(modal::Origin::SystemMessageBox, PresentSystemBox);
  modal::SetPresenter(modal::Origin::MessageDialog, PresentMessageDialog);
  modal::SetPresenter(modal::Origin::Form, PresentForm);
}

void RemovePresenters() {
  modal::SetPresenter(modal::Origin::SystemMessageBox, nullptr);
  modal::SetPresenter(modal::Origin::MessageDialog, nullptr);
  modal::SetPresenter(modal::Origin::Form, nullptr);
}

}  // namespace vcl
