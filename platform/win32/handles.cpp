// The calls on handles: CreateFileA, ReadFile, SetFilePointer,
// DeviceIoControl, CloseHandle, with the calling thread's last error.
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/win32/machine.h"
#include "platform/win32/win32.h"

namespace {

// Owns its device, so erasing the table entry destroys it. The position lives here and not in the
// device, which is given an absolute offset on each read.
struct OpenHandle {
  std::unique_ptr<win32::Device> device;
  std::uint64_t position = 0;
};

// One per thread, so a failing call in one thread does not overwrite the code that another is
// about to read.
thread_local DWORD lastError = NO_ERROR;

std::map<std::uintptr_t, OpenHandle>& Handles() {
  static std::map<std::uintptr_t, OpenHandle> handles;
  return handles;
}

// The pointer stays good while other handles are opened, because map nodes do not move, but it
// dangles once this handle is closed. Null and INVALID_HANDLE_VALUE are never in the table, so
// they come back as nullptr.
OpenHandle* Find(HANDLE h) {
  auto& handles = Handles();
  const auto it = handles.find(reinterpret_cast<std::uintptr_t>(h));
  return it == handles.end() ? nullptr : &it->second;
}

// Returns FALSE so that BOOL calls can record the error and return in one statement. Calls with
// another failure value use it for the error alone.
BOOL Fail(DWORD error) {
  lastError = error;
  return FALSE;
}

}  // namespace

// Meaningful right after a failure. CreateFileA and SetFilePointer also clear it on success, while
// ReadFile, DeviceIoControl and CloseHandle leave the old value.
DWORD GetLastError() { return lastError; }
void SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, SECURITY_ATTRIBUTES*,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  if (lpFileName == nullptr) {
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  win32::Opened opened = win32::CurrentMachine().Open(lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition,
                                                      dwFlagsAndAttributes);
  if (!opened.device) {
    // A machine may answer with neither device nor error; the caller must still find a nonzero
    // code.
    Fail(opened.error != NO_ERROR ? opened.error : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // Handle values count up in steps of 4 from 0x100, as the system's do; never 0 or -1.
  static std::uintptr_t next = 0x100;
  // The first handle is 0x100, the next 0x104. Values are not taken up again after a close, so a
  // stale handle is not mistaken for a newer one.
  const std::uintptr_t value = next;
  next += 4;
  Handles()[value] = OpenHandle{std::move(opened.device), 0};
  lastError = NO_ERROR;
  return reinterpret_cast<HANDLE>(value);
}

BOOL CloseHandle(HANDLE hObject) {
  // A second close of the same handle erases nothing and fails here.
  if (Handles().erase(reinterpret_cast<std::uintptr_t>(hObject)) == 0) return Fail(ERROR_INVALID_HANDLE);
  return TRUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead, OVERLAPPED*) {
  // Cleared before any check, so every failing path reports zero bytes.
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  OpenHandle* handle = Find(hFile);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (lpBuffer == nullptr && nNumberOfBytesToRead != 0) return Fail(ERROR_NOACCESS);
  const win32::IoResult result =
      handle->device->ReadAt(handle->position, {static_cast<std::uint8_t*>(lpBuffer), nNumberOfBytesToRead});
  // The position stays put and the count stays zero on an error, even when the device delivered
  // some bytes before it.
  if (result.error != NO_ERROR) return Fail(result.error);
  // Advances by what was read, not by what was asked: a 2048-byte request with 512 bytes left
  // moves on by 512 and still succeeds.
  handle->position += result.bytes;
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = result.bytes;
  return TRUE;
}

// Moves the position only after every check has passed, so a failed seek leaves it where it was.
// With a high part, both halves form one signed number: high -1 and low -512 give
// 0xFFFFFFFFFFFFFE00, which is -512.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  OpenHandle* handle = Find(hFile);
  if (handle == nullptr) {
    Fail(ERROR_INVALID_HANDLE);
    return INVALID_SET_FILE_POINTER;
  }
  // Without a high part the distance is a signed 32-bit value; with it, a signed 64-bit one.
  const std::int64_t distance =
      lpDistanceToMoveHigh == nullptr
          ? std::int64_t{lDistanceToMove}
          : static_cast<std::int64_t>((std::uint64_t(std::uint32_t(*lpDistanceToMoveHigh)) << 32) |
                                      std::uint32_t(lDistanceToMove));
  std::int64_t base = 0;
  if (dwMoveMethod == FILE_CURRENT)
    base = static_cast<std::int64_t>(handle->position);
  else if (dwMoveMethod == FILE_END)
    base = static_cast<std::int64_t>(handle->device->Size());
  else if (dwMoveMethod != FILE_BEGIN) {
    Fail(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  const std::int64_t target = base + distance;
  // Must come before the casts to unsigned below, which would turn a negative target into a huge
  // offset.
  if (target < 0) {
    Fail(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (const DWORD error = handle->device->CheckSeek(static_cast<std::uint64_t>(target)); error != NO_ERROR) {
    Fail(error);
    return INVALID_SET_FILE_POINTER;
  }
  handle->position = static_cast<std::uint64_t>(target);
  // A position whose low part is 0xFFFFFFFF is told apart from a failure by NO_ERROR.
  lastError = NO_ERROR;
  // Position 0x100000200 comes back as high part 1 and return value 0x200. Without the pointer the
  // caller gets the low half alone.
  if (lpDistanceToMoveHigh != nullptr) *lpDistanceToMoveHigh = static_cast<LONG>(handle->position >> 32);
  return static_cast<DWORD>(handle->position);
}

BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize, LPVOID lpOutBuffer,
                     DWORD nOutBufferSize, LPDWORD lpBytesReturned, OVERLAPPED*) {
  OpenHandle* handle = Find(hDevice);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if ((lpInBuffer == nullptr && nInBufferSize != 0) || (lpOutBuffer == nullptr && nOutBufferSize != 0))
    return Fail(ERROR_NOACCESS);
  const win32::IoResult result =
      handle->device->Control(dwIoControlCode, {static_cast<const std::uint8_t*>(lpInBuffer), nInBufferSize},
                              {static_cast<std::uint8_t*>(lpOutBuffer), nOutBufferSize});
  // Written before the error check, so unlike in ReadFile the device's count reaches the caller on
  // failure too.
  if (lpBytesReturned != nullptr) *lpBytesReturned = result.bytes;
  if (result.error != NO_ERROR) return Fail(result.error);
  return TRUE;
}
