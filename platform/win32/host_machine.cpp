// The host machine: which volumes the host has and which drive letter each
// gets (from sysfs), and the calls that it answers from them.
#include "platform/win32/host_machine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace win32 {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string, which equals none of the values that callers
// compare with, so an absent attribute counts as not set.
std::string ReadLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

struct Candidate {
  int rank;  // 0 floppy, 1 disk, 2 CD drive, 3 loop device and the rest
  std::string name;
  UINT type;
};

// "loop10" after "loop9": digit runs compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
  // Walks both names together. "loop9" and "loop10" agree up to the digits, where 9 < 10 decides;
  // a plain comparison would put '1' before '9'. Equal numbers are skipped whole, whatever their
  // lengths.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      const auto na = std::stoull(a.substr(i, ie - i)), nb = std::stoull(b.substr(j, je - j));
      if (na != nb) return na < nb;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // One name has run out, and the one with less left sorts first: "sda" before "sda1". Equal names
  // give 0 < 0, false, as std::sort requires of its ordering.
  return a.size() - i < b.size() - j;
}

// The order of the tests matters: a CD drive can also have its removable flag set, so it must be
// recognised before that flag is looked at.
UINT KindOf(const fs::path& block, const std::string& name) {
  if (StartsWith(name, "sr") || ReadLine(block / "device" / "type") == "5") return DRIVE_CDROM;
  if (StartsWith(name, "ram") || StartsWith(name, "zram")) return DRIVE_RAMDISK;
  if (StartsWith(name, "fd") || ReadLine(block / "removable") == "1") return DRIVE_REMOVABLE;
  return DRIVE_FIXED;
}

// Loop devices are DRIVE_FIXED by type but rank behind disks and CD drives, so attaching one does
// not shift the letters of those.
int RankOf(const std::string& name, UINT type) {
  if (StartsWith(name, "fd")) return 0;
  if (type == DRIVE_CDROM) return 2;
  if (StartsWith(name, "loop") || type == DRIVE_RAMDISK) return 3;
  return 1;
}

void AddBlockDevice(const fs::path& block, std::vector<Candidate>& out) {
  const std::string name = block.filename().string();
  const UINT type = KindOf(block, name);
  const int rank = RankOf(name, type);
  std::vector<std::string> partitions;
  std::error_code ec;
  // A partition is a subdirectory holding a "partition" file. If the block directory cannot be
  // opened, the error_code form gives an empty range instead of throwing.
  for (const auto& entry : fs::directory_iterator(block, ec))
    if (fs::exists(entry.path() / "partition")) partitions.push_back(entry.path().filename().string());
  if (!partitions.empty()) {
    // The partitions stand in for the whole disk, which gets no letter itself, and they take over
    // its rank and type.
    for (const auto& partition : partitions) out.push_back({rank, partition, type});
    return;
  }
  // An empty card reader or CD drive keeps its letter; an empty loop device or RAM disk gets none.
  const bool empty = ReadLine(block / "size") == "0";
  if (empty && type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return;
  out.push_back({rank, name, type});
}

}  // namespace

// Reads sysfs afresh on every call and caches nothing, so a letter can belong to another device
// once disks come or go.
std::vector<HostVolume> HostMachine::Volumes() {
  std::vector<Candidate> candidates;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/block", ec)) AddBlockDevice(entry.path(), candidates);
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return NaturalLess(a.name, b.name);
  });
  std::vector<HostVolume> volumes;
  char floppy = 'A', next = 'C';
  for (const auto& c : candidates) {
    // A reference, so that the increment below advances the counter that was chosen. fd0, fd1,
    // sda1 and sr0 get A, B, C and D; a third floppy would draw from C on.
    char& letter = c.rank == 0 && floppy <= 'B' ? floppy : next;
    // Once Z is given out, the remaining candidates are left without a letter.
    if (letter > 'Z') continue;
    volumes.push_back({letter++, "/dev/" + c.name, c.type});
  }
  return volumes;
}

// Compares the full path, so a disk that has partitions is not found by its own name, only by
// theirs.
std::optional<char> HostMachine::LetterOf(std::string_view device) {
  for (const auto& v : Volumes())
    if (v.device == device) return v.letter;
  return std::nullopt;
}

// A fixed answer that does not depend on the host's kernel. The zeroed szCSDVersion reads as an
// empty service pack string.
bool HostMachine::Version(OSVERSIONINFOA& info) {
  info.dwMajorVersion = 10;
  info.dwMinorVersion = 0;
  info.dwBuildNumber = 19045;
  info.dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  return true;
}

// The name is checked before the access, so a name that is no volume gives ERROR_FILE_NOT_FOUND
// even when writing is asked for. Share mode, disposition and flags have no influence.
Opened HostMachine::Open(std::string_view name, DWORD access, DWORD, DWORD, DWORD) {
  const std::optional<char> letter = VolumeLetter(name);
  if (!letter) return {nullptr, ERROR_FILE_NOT_FOUND};
  // Raw sectors are never written.
  if ((access & GENERIC_WRITE) != 0) return {nullptr, ERROR_ACCESS_DENIED};
  for (const auto& volume : Volumes()) {
    if (volume.letter != *letter) continue;
    DWORD error = NO_ERROR;
    // The letter is resolved only here; the opened device keeps its descriptor even if the letters
    // shift later.
    std::unique_ptr<Device> device = OpenHostVolume(volume, error);
    return {std::move(device), error};
  }
  return {nullptr, ERROR_FILE_NOT_FOUND};
}

// A root that yields no letter and a letter that no volume has get the same answer.
UINT HostMachine::DriveType(std::string_view root) {
  const std::optional<char> letter = RootLetter(root);
  if (letter)
    for (const auto& volume : Volumes())
      if (volume.letter == *letter) return volume.type;
  return DRIVE_NO_ROOT_DIR;
}

// Roots are joined without a separator, as in "A:\C:\". A host without volumes gives an empty
// string, not nullopt.
std::optional<std::string> HostMachine::DriveRoots() {
  std::string roots;
  for (const auto& volume : Volumes()) roots += std::string{volume.letter, ':', '\\'};
  return roots;
}

}  // namespace win32
