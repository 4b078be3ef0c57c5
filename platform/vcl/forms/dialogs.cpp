/*
 * Builds a modal request from the arguments of a message dialog and returns the answer that
 * modal::Ask gives. The helpers turn the dialog type into a title and buttons into modal results,
 * including those for Enter and Escape.
 */
#include "platform/vcl/forms/dialogs.h"

#include "platform/modal/modal.h"

namespace vcl {

const char* MessageDialogTitle(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return nullptr;
  }
}

TModalResult ModalResultOf(TMsgDlgBtn Button) {
  switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    // These two results are numbered on from mrAll.
    case mbNoToAll: return mrAll + 1;
    case mbYesToAll: return mrAll + 2;
    default: return mrNone;
  }
}

}  // namespace vcl

TModalResult MessageDlg(std::string_view Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  modal::Request request;
  request.origin = modal::Origin::MessageDialog;
  const char* title = vcl::MessageDialogTitle(DlgType);
  // A type without a title takes the application's, or an empty caption while there is no
  // application.
  request.caption = title != nullptr ? title : (Application != nullptr ? Application->Title() : "");
  request.text = Msg;
  request.style = DlgType;
  request.buttons = Buttons.Bits();
  // Retry comes before the search in button order: Abort, Retry and Ignore give Retry, although
  // Abort is first. No and Cancel offer none of the three, so the loop picks No.
  TMsgDlgBtn byDefault = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbRetry;
  if (!Buttons.Contains(byDefault))
    for (int b = mbYes; b <= mbHelp; ++b)
      if (Buttons.Contains(static_cast<TMsgDlgBtn>(b))) {
        byDefault = static_cast<TMsgDlgBtn>(b);
        break;
      }
  // OK is the last resort even when it is not offered, so a dialog with Yes alone answers mrOk to
  // Escape.
  const TMsgDlgBtn byEscape = Buttons.Contains(mbCancel) ? mbCancel : Buttons.Contains(mbNo) ? mbNo : mbOK;
  request.defaultAnswer = vcl::ModalResultOf(byDefault);
  request.escapeAnswer = vcl::ModalResultOf(byEscape);
  return modal::Ask(request);
}
