// The class library's message dialog.
#pragma once

#include <string_view>

#include "platform/vcl/base/set.h"
#include "platform/vcl/forms/forms.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// A modal dialog centred on the screen, titled by its type ("Warning",
// "Error", "Information", "Confirm"; the application's title for mtCustom).
// Enter answers OK or Yes when offered, else the first button; Escape
// answers Cancel, else No, else OK. Answers the modal result of the button.
TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);

namespace vcl {
// The title and modal results of a message dialog, as the seam sees them.
const char* MessageDialogTitle(TMsgDlgType DlgType);
TModalResult ModalResultOf(TMsgDlgBtn Button);
}  // namespace vcl
