// Which volumes the host has now, as sysfs tells them, in letter order,
// each with what tells its device apart from a later one of the same name.
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win32/host_machine.h"

namespace win32 {
namespace {

namespace fs = std::filesystem;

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
  HostVolume volume;
};

// "loop10" after "loop9": digit runs compare as numbers.
bool NaturalLess(const std::string& a, const std::string& b) {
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
  return a.size() - i < b.size() - j;
}

UINT KindOf(const fs::path& block, const std::string& name) {
  if (StartsWith(name, "sr") || ReadLine(block / "device" / "type") == "5") return DRIVE_CDROM;
  if (StartsWith(name, "ram") || StartsWith(name, "zram")) return DRIVE_RAMDISK;
  if (StartsWith(name, "fd") || ReadLine(block / "removable") == "1") return DRIVE_REMOVABLE;
  return DRIVE_FIXED;
}

int RankOf(const std::string& name, UINT type) {
  if (StartsWith(name, "fd")) return 0;
  if (type == DRIVE_CDROM) return 2;
  if (StartsWith(name, "loop") || type == DRIVE_RAMDISK) return 3;
  return 1;
}

std::uint64_t DeviceNumber(const fs::path& dir) {
  unsigned major = 0, minor = 0;
  char colon = 0;
  std::istringstream(ReadLine(dir / "dev")) >> major >> colon >> minor;
  return makedev(major, minor);
}

std::optional<std::uint64_t> Sequence(const fs::path& disk) {
  std::uint64_t sequence = 0;
  if (std::istringstream(ReadLine(disk / "diskseq")) >> sequence) return sequence;
  return std::nullopt;  // a kernel without sequence numbers
}

void AddBlockDevice(const fs::path& block, std::vector<Candidate>& out) {
  const std::string name = block.filename().string();
  const UINT type = KindOf(block, name);
  const int rank = RankOf(name, type);
  // A card reader or CD drive keeps its identity across media; a fixed
  // disk's medium is the disk itself.
  const std::optional<std::uint64_t> sequence =
      type == DRIVE_FIXED || type == DRIVE_RAMDISK ? Sequence(block) : std::nullopt;
  const auto add = [&](const fs::path& dir) {
    const std::string volume = dir.filename().string();
    out.push_back({rank, volume,
                   {.device = "/dev/" + volume,
                    .type = type,
                    .floppy = rank == 0,
                    .number = DeviceNumber(dir),
                    .sequence = sequence}});
  };
  std::vector<fs::path> partitions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(block, ec))
    if (fs::exists(entry.path() / "partition")) partitions.push_back(entry.path());
  if (!partitions.empty()) {
    for (const auto& partition : partitions) add(partition);
    return;
  }
  // An empty card reader or CD drive keeps its letter; an empty loop device or RAM disk gets none.
  const bool empty = ReadLine(block / "size") == "0";
  if (empty && type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return;
  add(block);
}

}  // namespace

std::vector<HostVolume> HostBlockVolumes() {
  std::vector<Candidate> candidates;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/sys/block", ec)) AddBlockDevice(entry.path(), candidates);
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    return NaturalLess(a.name, b.name);
  });
  std::vector<HostVolume> volumes;
  for (auto& c : candidates) volumes.push_back(std::move(c.volume));
  return volumes;
}

}  // namespace win32
