// The host machine: the letters given to the host's volumes, kept for the
// run, and the calls that it answers from them.
#include "platform/win32/host_machine.h"

#include <algorithm>
#include <cstring>

namespace win32 {
namespace {

// Letters of volumes that have gone still count as taken, since their entries stay in `given`. A
// floppy tries A and B first and then falls through to C and on, so a third floppy beside A and B
// gets C if that is free. Returns 0 when nothing up to Z is left.
char FreeLetter(const std::vector<HostVolume>& given, bool floppy) {
  const auto taken = [&](char letter) {
    return std::any_of(given.begin(), given.end(), [&](const HostVolume& v) { return v.letter == letter; });
  };
  if (floppy)
    for (const char letter : {'A', 'B'})
      if (!taken(letter)) return letter;
  for (char letter = 'C'; letter <= 'Z'; ++letter)
    if (!taken(letter)) return letter;
  return 0;
}

// The letters of this run: one table for the process, brought up to date
// with the host's block devices at every call that names a drive.
const std::vector<HostVolume>& Drives() {
  static std::vector<HostVolume> given;
  GiveLetters(given, HostBlockVolumes());
  return given;
}

// The pointer leads into the table of Drives(), whose next call may insert an entry and move the
// others, so use it before calling Drives() again.
const HostVolume* DriveOf(char letter) {
  const std::vector<HostVolume>& drives = Drives();
  const auto it = std::find_if(drives.begin(), drives.end(), [&](const HostVolume& v) { return v.letter == letter; });
  return it == drives.end() ? nullptr : &*it;
}

}  // namespace

// Letter and presence stay out of the comparison, because a volume fresh from the host has not
// been given them yet. A new sequence under the same name and number makes a different device.
bool SameDevice(const HostVolume& a, const HostVolume& b) {
  return a.device == b.device && a.number == b.number && a.sequence == b.sequence;
}

// Entries are marked absent but never erased: a volume that comes back unchanged finds its old
// letter, and no letter passes to another device during the run.
void GiveLetters(std::vector<HostVolume>& given, std::span<const HostVolume> now) {
  const auto in = [](const auto& volumes, const HostVolume& volume) {
    return std::any_of(volumes.begin(), volumes.end(), [&](const HostVolume& v) { return SameDevice(v, volume); });
  };
  for (HostVolume& volume : given) volume.present = in(now, volume);
  for (const HostVolume& volume : now) {
    if (in(given, volume)) continue;
    const char letter = FreeLetter(given, volume.floppy);
    if (letter == 0) continue;  // past Z: no letter
    HostVolume lettered = volume;
    lettered.letter = letter;
    lettered.present = true;
    // Inserting by letter keeps the table sorted, so a floppy that turns up later as A lands
    // before C.
    given.insert(std::upper_bound(given.begin(), given.end(), letter,
                                  [](char l, const HostVolume& v) { return l < v.letter; }),
                 std::move(lettered));
  }
}

std::vector<HostVolume> HostMachine::Volumes() { return Drives(); }

std::optional<char> HostMachine::LetterOf(std::string_view device) {
  // An absent entry may bear the same device name with an older sequence; without the check on
  // `present` its letter could be returned instead.
  for (const auto& v : Drives())
    if (v.present && v.device == device) return v.letter;
  return std::nullopt;
}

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
  const HostVolume* volume = DriveOf(*letter);
  if (volume == nullptr) return {nullptr, ERROR_FILE_NOT_FOUND};
  // A volume that has gone still opens, as a drive without a medium; its reads then fail with
  // ERROR_NOT_READY.
  if (!volume->present) return {NoMediumVolume(), NO_ERROR};
  DWORD error = NO_ERROR;
  std::unique_ptr<Device> device = OpenHostVolume(*volume, error);
  return {std::move(device), error};
}

UINT HostMachine::DriveType(std::string_view root) {
  const std::optional<char> letter = RootLetter(root);
  const HostVolume* volume = letter ? DriveOf(*letter) : nullptr;
  return volume != nullptr ? volume->type : DRIVE_NO_ROOT_DIR;
}

std::optional<std::string> HostMachine::DriveRoots() {
  std::string roots;
  // Absent volumes are listed too. The roots follow each other without a separator: C and D give
  // "C:\D:\".
  for (const auto& volume : Drives()) roots += std::string{volume.letter, ':', '\\'};
  return roots;
}

}  // namespace win32
