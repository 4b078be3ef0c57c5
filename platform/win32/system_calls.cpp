// The calls that ask the machine about itself (version, drives, error mode)
// and the system's message box.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "platform/modal/modal.h"
#include "platform/win32/machine.h"
#include "platform/win32/win32.h"

BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation) {
  if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  OSVERSIONINFOA answer{};
  if (!win32::CurrentMachine().Version(answer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  answer.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  *lpVersionInformation = answer;
  return TRUE;
}

UINT GetDriveTypeA(LPCSTR lpRootPathName) {
  if (lpRootPathName == nullptr) return DRIVE_NO_ROOT_DIR;
  return win32::CurrentMachine().DriveType(lpRootPathName);
}

DWORD GetLogicalDriveStringsA(DWORD nBufferLength, LPSTR lpBuffer) {
  const std::optional<std::string> roots = win32::CurrentMachine().DriveRoots();
  if (!roots) {
    SetLastError(ERROR_NOT_READY);
    return 0;
  }
  // Each root ends in a zero; one more zero ends the list.
  std::string list;
  for (std::size_t at = 0; at < roots->size(); at += 3) list.append(*roots, at, 3).push_back('\0');
  const auto length = static_cast<DWORD>(list.size());
  // Too small a buffer: the answer is the size it needs, and nothing is written.
  if (lpBuffer == nullptr || nBufferLength < length + 1) return length + 1;
  std::memcpy(lpBuffer, list.data(), list.size());
  lpBuffer[length] = '\0';
  return length;
}

UINT SetErrorMode(UINT uMode) {
  static UINT mode = 0;
  return std::exchange(mode, uMode);
}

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
