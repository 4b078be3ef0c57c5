#include "platform/modal/modal.h"
#include "platform/win32/win32.h"

// A system message box goes through the one modal seam; its only button is
// OK, so Enter and Escape both answer it.
int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  modal::Request request;
  request.origin = modal::Origin::SystemMessageBox;
  request.caption = lpCaption != nullptr ? lpCaption : "Error";
  request.text = lpText != nullptr ? lpText : "";
  request.style = uType;
  request.defaultAnswer = IDOK;
  request.escapeAnswer = IDOK;
  return modal::Ask(request);
}
