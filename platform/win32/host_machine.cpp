#include "platform/win32/host_machine.h"

#include <cstring>

namespace win32 {

bool HostMachine::Version(OSVERSIONINFOA& info) {
  info.dwMajorVersion = 10;
  info.dwMinorVersion = 0;
  info.dwBuildNumber = 19045;
  info.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  return true;
}

Opened HostMachine::Open(std::string_view name, DWORD access, DWORD, DWORD, DWORD) {
  const std::optional<char> letter = VolumeLetter(name);
  if (!letter) return {nullptr, ERROR_FILE_NOT_FOUND};
  // Raw sectors are never written.
  if ((access & GENERIC_WRITE) != 0) return {nullptr, ERROR_ACCESS_DENIED};
  for (const auto& volume : Volumes()) {
    if (volume.letter != *letter) continue;
    DWORD error = NO_ERROR;
    std::unique_ptr<Device> device = OpenHostVolume(volume, error);
    return {std::move(device), error};
  }
  return {nullptr, ERROR_FILE_NOT_FOUND};
}

UINT HostMachine::DriveType(std::string_view root) {
  const std::optional<char> letter = RootLetter(root);
  if (letter)
    for (const auto& volume : Volumes())
      if (volume.letter == *letter) return volume.type;
  return DRIVE_NO_ROOT_DIR;
}

std::optional<std::string> HostMachine::DriveRoots() {
  std::string roots;
  for (const auto& volume : Volumes()) roots += std::string{volume.letter, ':', '\\'};
  return roots;
}

}  // namespace win32
