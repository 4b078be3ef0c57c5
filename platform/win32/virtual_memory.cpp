#include "platform/win32/low_memory.h"

#include "platform/win32/machine.h"
#include "platform/win32/win32.h"

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
  const bool may = win32::CurrentMachine().MayAllocate(dwSize, flAllocationType, flProtect);
  // Only what the program asks for: fresh committed read-write memory
  // anywhere. Memory reserved without MEM_COMMIT could not be used at all.
  if (lpAddress != nullptr || dwSize == 0 || (flAllocationType & MEM_COMMIT) == 0 || flProtect != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* at = may ? win32::MapLowMemory(dwSize) : nullptr;
  if (at == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return at;
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
  if (dwFreeType != MEM_RELEASE || dwSize != 0 || !win32::UnmapLowMemory(lpAddress)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  win32::CurrentMachine().Released(lpAddress);
  return TRUE;
}
