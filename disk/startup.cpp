// The module's state, its start-up and shut-down, and the two tests of the
// Windows family.
#include <cstring>
#include <string_view>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"
#include "platform/win32/low_memory.h"

namespace {

struct Packets {
  DEVICEPARAMS deviceParams;
  DISKIO diskIo;
};

Packets* PacketBlock() {
  // The mapping is tried once. If it fails, later calls answer null without another try.
  static win32::LowBlock block(sizeof(Packets));
  return static_cast<Packets*>(block.get());
}

// The service text up to its first zero, less the characters 0 to 32 at both ends.
std::string_view TrimmedService(const OSVERSIONINFOA& info) {
  // The text may fill the whole array with no closing zero, so the search for one is bounded by
  // the array's size.
  std::string_view s(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

void Warn(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONWARNING); }

// FILE_FLAG_DELETE_ON_CLOSE lets the system unload a VxD that this open loaded, once its handle is
// closed.
HANDLE OpenVxd(const char* name) { return CreateFileA(name, 0, 0, nullptr, 0, FILE_FLAG_DELETE_ON_CLOSE, nullptr); }

void CloseIfOpen(HANDLE h) {
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

}  // namespace

LDiskIOState& DiskState() {
  // Built at the first call, so it is ready whatever the order in which static objects are
  // initialised.
  static LDiskIOState state;
  return state;
}

DEVICEPARAMS* DeviceParamsBlock() { return PacketBlock() != nullptr ? &PacketBlock()->deviceParams : nullptr; }
DISKIO* DiskIoPacket() { return PacketBlock() != nullptr ? &PacketBlock()->diskIo : nullptr; }

// A failed query also answers false, and start-up then takes the 9x path.
bool IsWinNT() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) != FALSE && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

bool IsFat32ApiAvailable() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // A failed call leaves the cleared record, whose platform id 0 answers false.
  GetVersionExA(&info);
  if (info.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return false;
  // Versions 4.10 and 4.90 pass by their minor number, whatever their service text.
  if (info.dwMajorVersion >= 4 && info.dwMinorVersion != 0) return true;
  // Windows 95 OSR2 says so by its service text alone.
  if (info.dwMajorVersion == 4 && info.dwMinorVersion == 0) return TrimmedService(info) == "B";
  return false;
}

void LDiskIOInit() {
  LDiskIOState& s = DiskState();
  // From here on the invalid value, not null, marks a handle that is not open: OpenNTDrive and
  // CloseIfOpen test for that value alone.
  s.Int2fHandle = INVALID_HANDLE_VALUE;
  s.Vwin32Handle = INVALID_HANDLE_VALUE;
  s.NtDriveHandle = INVALID_HANDLE_VALUE;
  // No drive number equals -1, so the first 9x read asks the CD driver.
  s.LastCdCheckDrive = -1;
  s.HasFat32Api = IsFat32ApiAvailable();
  s.RunningOnNT = IsWinNT();

  // Saved before it is replaced, so that LDiskIOExit can put it back and the procedures registered
  // earlier still get their turn.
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
  // MEM_RELEASE requires a size of 0 and frees the whole reservation.
  if (s.TransferBuffer != nullptr) VirtualFree(s.TransferBuffer, 0, MEM_RELEASE);
  s.ShutDown = true;
}

void LDiskIOResetForTesting() {
  LDiskIOState& s = DiskState();
  // After LDiskIOExit the fields still hold the old handles and buffer, which must not be released
  // twice.
  if (!s.ShutDown) {
    // Unhooked only from the head of the chain; otherwise a procedure registered later would be
    // dropped with it.
    if (ExitProc == LDiskIOExit) ExitProc = s.SavedExitProc;
    // Null is passed over as well, since a reset may come before start-up.
    for (HANDLE h : {s.Int2fHandle, s.Vwin32Handle, s.NtDriveHandle})
      if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (s.TransferBuffer != nullptr) VirtualFree(s.TransferBuffer, 0, MEM_RELEASE);
  }
  s = LDiskIOState{};
}
