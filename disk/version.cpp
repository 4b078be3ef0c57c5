// The two tests of the Windows family.
#include <cstring>
#include <string_view>

#include "disk/ldiskio.h"

bool IsWinNT() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  return GetVersionExA(&info) != FALSE && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

namespace {

// The service text up to its first zero, less the characters 0 to 32 at both ends.
std::string_view TrimmedService(const OSVERSIONINFOA& info) {
  std::string_view s(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsFat32ApiAvailable() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // A failed call leaves the cleared record, whose platform id 0 answers false.
  GetVersionExA(&info);
  if (info.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return false;
  if (info.dwMajorVersion >= 4 && info.dwMinorVersion != 0) return true;
  // Windows 95 OSR2 says so by its service text alone.
  if (info.dwMajorVersion == 4 && info.dwMinorVersion == 0) return TrimmedService(info) == "B";
  return false;
}
