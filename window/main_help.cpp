// The help tab: the links' hover colouring and their two click commands.
#include <string>

#include "platform/win32/win32.h"
#include "window/main.h"

namespace {

// Each handler works on the link label that raised the event, so one handler
// serves whichever link it is bound to.
TLabel& LinkLabel(TObject* Sender) { return dynamic_cast<TLabel&>(*Sender); }

}  // namespace

void TMainForm::LabeleMailMouseMove(TObject* Sender, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  LinkLabel(Sender).Font().SetColor(clBlue);
}

// Reported only over the tab's bare surface: labels and panels take the
// moves over their own boxes.
void TMainForm::TabSheetHelpMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  LabelHTMLaddress->Font().SetColor(clNavy);
  LabeleMail->Font().SetColor(clNavy);
}

// The label's text is handed on as it stands; WinExec starts no shell, so no
// text can become a command.
void TMainForm::LabelHTMLaddressClick(TObject* Sender) {
  const std::string commandLine = "explorer " + LinkLabel(Sender).Caption();
  WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}

void TMainForm::LabeleMailClick(TObject* Sender) {
  const std::string commandLine = "explorer mailto:\"" + LinkLabel(Sender).Caption() + "?subject=Tessaly\"";
  WinExec(commandLine.c_str(), SW_SHOWNORMAL);
}
