// Start-up and shut-down of raw disk access.
#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"

namespace {

void Warn(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONWARNING); }

HANDLE OpenVxd(const char* name) {
  return CreateFileA(name, 0, 0, nullptr, 0, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

void CloseIfOpen(HANDLE h) {
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

}  // namespace

void LDiskIOInit() {
  LDiskIOState& s = DiskState();
  s.Int2fHandle = INVALID_HANDLE_VALUE;
  s.Vwin32Handle = INVALID_HANDLE_VALUE;
  s.NtDriveHandle = INVALID_HANDLE_VALUE;
  s.LastCdCheckDrive = -1;
  s.HasFat32Api = IsFat32ApiAvailable();
  s.RunningOnNT = IsWinNT();

  s.SavedExitProc = ExitProc;
  ExitProc = LDiskIOExit;

  if (!s.RunningOnNT) {
    s.Vwin32Handle = OpenVxd("\\\\.\\vwin32");
    if (s.Vwin32Handle == INVALID_HANDLE_VALUE) Warn("Error loading \"VWIN32.VXD (INT25/26)\"");
    s.Int2fHandle = OpenVxd("\\\\.\\INT2F.VXD");
    if (s.Int2fHandle == INVALID_HANDLE_VALUE) Warn("Error loading \"INT2F.VXD\" (MSCDEX/CDFS)");
  }

  s.TransferBuffer = VirtualAlloc(nullptr, TransferBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (s.TransferBuffer == nullptr) Warn("Error allocating memory buffer (LDISKIO)!");
}

void LDiskIOExit() {
  LDiskIOState& s = DiskState();
  ExitProc = s.SavedExitProc;
  if (!s.RunningOnNT) {
    CloseIfOpen(s.Vwin32Handle);
    CloseIfOpen(s.Int2fHandle);
  } else {
    CloseIfOpen(s.NtDriveHandle);
  }
  if (s.TransferBuffer != nullptr) VirtualFree(s.TransferBuffer, 0, MEM_RELEASE);
  s.ShutDown = true;
}
