/*
 * Keeps the one LDiskIOState, built at first use, and its reset.
 */
#include "disk/ldiskio_state.h"

LDiskIOState& DiskState() {
  static LDiskIOState state;
  return state;
}

void LDiskIOResetForTesting() {
  LDiskIOState& s = DiskState();
  // With ShutDown set, nothing is unhooked or released; only the fields start afresh.
  if (!s.ShutDown) {
    if (ExitProc == LDiskIOExit) ExitProc = s.SavedExitProc;
    for (HANDLE h : {s.Int2fHandle, s.Vwin32Handle, s.NtDriveHandle})
      if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (s.TransferBuffer != nullptr) VirtualFree(s.TransferBuffer, 0, MEM_RELEASE);
  }
  s = LDiskIOState{};
}
