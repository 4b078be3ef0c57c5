/*
 * Plays a Windows machine from its description. Open notes each attempt and picks a device by
 * name; the device registers itself through DeviceOpened and signs off through DeviceClosed. Reads
 * come back from the devices to ReadMedium, which applies the drive's faults and then fetches the
 * bytes from a backing: memory, an image file or zeros with marks. The list of open handles
 * decides the sharing of later opens, and all handles must be closed before the machine is
 * destroyed.
 */
#include "platform/win32/described_machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win32 {
namespace {

class MemoryBacking : public Backing {
 public:
  explicit MemoryBacking(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  // Does not check the range: the caller must keep offset and length within Size(), as ReadMedium
  // does.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Owns the descriptor and closes it at the end, so it cannot be copied: two owners would close it
// twice. The size is the one found at opening, even if the file changes later.
class ImageFileBacking : public Backing {
 public:
  ImageFileBacking(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~ImageFileBacking() override { close(fd_); }
  ImageFileBacking(const ImageFileBacking&) = delete;
  ImageFileBacking& operator=(const ImageFileBacking&) = delete;
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
    std::size_t done = 0;
    // pread may deliver fewer bytes than asked for, so the loop goes on until the span is full. An
    // error ends it just as the end of the file does.
    while (done < into.size()) {
      const ssize_t n = pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    std::memset(into.data() + done, 0, into.size() - done);  // a file that shrank reads as zeros
  }

 private:
  int fd_;
  std::uint64_t size_;
};

// A medium that takes memory only for its marks, so that it can be very large; whatever no mark
// covers reads as zero.
class MarkedZerosBacking : public Backing {
 public:
  MarkedZerosBacking(std::uint64_t size, std::map<std::uint64_t, std::vector<std::uint8_t>> marks)
      : size_(size), marks_(std::move(marks)) {}
  std::uint64_t Size() const override { return size_; }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
    std::memset(into.data(), 0, into.size());
    const std::uint64_t end = offset + into.size();
    // Marks are applied in the order of their offsets, so where two overlap, the one that starts
    // later wins.
    for (const auto& [at, bytes] : marks_) {
      // The part of the mark inside the read. For 100 bytes marked at 1000 and a read of 512 from
      // 1024, it runs from 1024 to 1100: 76 bytes, taken from the mark's byte 24 on.
      const std::uint64_t from = std::max(at, offset), to = std::min(at + bytes.size(), end);
      if (from < to) std::memcpy(into.data() + (from - offset), bytes.data() + (from - at), to - from);
    }
  }

 private:
  std::uint64_t size_;
  std::map<std::uint64_t, std::vector<std::uint8_t>> marks_;
};

}  // namespace

std::shared_ptr<Backing> MarkedZeros(std::uint64_t size, std::map<std::uint64_t, std::vector<std::uint8_t>> marks) {
  return std::make_shared<MarkedZerosBacking>(size, std::move(marks));
}

std::shared_ptr<Backing> MemoryBytes(std::vector<std::uint8_t> bytes) {
  return std::make_shared<MemoryBacking>(std::move(bytes));
}

// Gives null when the file cannot be opened or has no size to find, so callers must test the
// result.
std::shared_ptr<Backing> ImageFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // The position this leaves at the end does no harm, since pread takes its own offset.
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size < 0) {
    close(fd);
    return nullptr;
  }
  return std::make_shared<ImageFileBacking>(fd, static_cast<std::uint64_t>(size));
}

// Starts from zeros and copies no more than fits, so an input shorter than the register set leaves
// the remaining registers 0.
DIOC_REGISTERS Event::Registers() const {
  DIOC_REGISTERS r{};
  std::memcpy(&r, input.data(), std::min(input.size(), sizeof r));
  return r;
}

DescribedMachine::DescribedMachine(DescribedVersion version) : version_(std::move(version)) {}

DescribedMachine::~DescribedMachine() {
  if (open_.empty()) return;
  // The handles would reach a machine that is gone: stop here, in every
  // build, rather than corrupt the heap later when they are closed.
  std::string names;
  for (const OpenHandle& h : open_) names += (names.empty() ? "" : ", ") + h.name;
  std::fprintf(stderr, "A described machine is destroyed while %zu handle(s) are open on it: %s\n", open_.size(),
               names.c_str());
  std::abort();
}

void DescribedMachine::DeviceOpened(const std::string& name, DWORD access, DWORD share) {
  open_.push_back({name, access, share});
}

// The name must be registered, because erase needs an entry that was found. One entry goes per
// call, so other handles of the same name stay on the list.
void DescribedMachine::DeviceClosed(const std::string& name) {
  open_.erase(std::find_if(open_.begin(), open_.end(), [&](const OpenHandle& h) { return h.name == name; }));
}

namespace {
// The sharing that an access needs of the other handles: reading needs
// FILE_SHARE_READ, writing FILE_SHARE_WRITE. An access of 0 needs none.
DWORD SharingNeededFor(DWORD access) {
  return ((access & GENERIC_READ) != 0 ? FILE_SHARE_READ : 0) | ((access & GENERIC_WRITE) != 0 ? FILE_SHARE_WRITE : 0);
}
}  // namespace

// Checks both directions: the new handle's access against what the others share, and their access
// against what the new one shares. A reader that shares reading alone is refused on a mounted
// volume, because the file system also writes.
bool DescribedMachine::SharesWithOpenHandles(std::string_view name, DWORD access, DWORD share) {
  const auto goesWith = [&](DWORD otherAccess, DWORD otherShare) {
    return (SharingNeededFor(access) & ~otherShare) == 0 && (SharingNeededFor(otherAccess) & ~share) == 0;
  };
  const std::optional<char> letter = VolumeLetter(name);
  const DescribedDrive* drive = letter ? FindDrive(*letter) : nullptr;
  // The file system counts as one more open handle, which reads and writes and shares both.
  if (drive != nullptr && drive->mounted && !goesWith(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE))
    return false;
  return std::all_of(open_.begin(), open_.end(), [&](const OpenHandle& h) {
    // Handles on other names have no say. Case is ignored, since two spellings of a letter mean
    // one volume.
    return !SameNameIgnoringCase(h.name, name) || goesWith(h.access, h.share);
  });
}

DescribedVersion DescribedMachine::WindowsXP() { return {VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Service Pack 3"}; }
DescribedVersion DescribedMachine::Windows98() { return {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, " A "}; }

// The reference is to the stored drive and not to the argument, so later changes have to go
// through it or through FindDrive.
DescribedDrive& DescribedMachine::AddDrive(DescribedDrive drive) {
  drives_.push_back(std::move(drive));
  return drives_.back();
}

DescribedDrive* DescribedMachine::FindDrive(char letter) {
  for (auto& d : drives_)
    if (SameNameIgnoringCase({&d.letter, 1}, {&letter, 1})) return &d;
  return nullptr;
}

// An empty target or an absent code matches any event, so the call's name alone counts all its
// uses.
int DescribedMachine::Count(std::string_view call, std::string_view target, std::optional<DWORD> code) const {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
    return e.call == call && (target.empty() || SameNameIgnoringCase(e.target, target)) && (!code || e.code == *code);
  }));
}

// Works out how far the read gets and then copies that much at once. The end moves down from the
// length asked for to the medium's end, to a short-read stop inside the range, and to the first
// sector that fails.
IoResult DescribedMachine::ReadMedium(DescribedDrive& drive, std::uint64_t offset, std::span<std::uint8_t> into,
                                      DWORD sectorSize) {
  if (!drive.medium) return {ERROR_NOT_READY, 0};
  // The inner max keeps the end from falling below the offset: a read at 5000 of a 4096-byte
  // medium ends at 5000, with 0 bytes and no error.
  std::uint64_t end = std::min<std::uint64_t>(offset + into.size(), std::max(offset, drive.medium->Size()));
  if (drive.shortReadAt && *drive.shortReadAt >= offset && *drive.shortReadAt < end) end = *drive.shortReadAt;
  DWORD error = NO_ERROR;
  std::vector<std::uint64_t> bad;
  for (const auto& f : drive.badSectors) bad.push_back(f.sector);
  // Sorted, so that the lowest failing sector stops the read and the ones behind it use up none of
  // their failures.
  std::sort(bad.begin(), bad.end());
  for (std::uint64_t sector : bad) {
    const std::uint64_t from = sector * sectorSize;
    // Passes over sectors that end before the read or begin at its end or later. The end already
    // includes the short-read stop, so a fault behind that is not reached.
    if (from + sectorSize <= offset || from >= end) continue;
    const auto fault = std::find_if(drive.badSectors.begin(), drive.badSectors.end(),
                                    [&](const SectorFault& f) { return f.sector == sector; });
    // Kept in the machine by letter and sector, so failures add up across handles. With two
    // failures set, the count goes 0, 1, 2, and from then on the sector reads well.
    int& failed = attempts_[{drive.letter, sector}];
    if (fault->failures != kAlways && failed >= fault->failures) continue;
    ++failed;
    error = ERROR_CRC;
    // A read can begin inside the bad sector, and then its start lies below the offset; the max
    // turns that into 0 bytes.
    end = std::max(offset, from);
    break;
  }
  // Also a read that fails at its first sector reaches the medium.
  if (offset < drive.medium->Size()) drive.medium->ReadAt(offset, into.first(static_cast<std::size_t>(end - offset)));
  // With an error, the count covers the good bytes before the bad sector: 2048 bytes asked from 0
  // with sector 3 bad give 1536.
  return {error, static_cast<DWORD>(end - offset)};
}

bool DescribedMachine::Version(OSVERSIONINFOA& info) {
  if (version_.fails) return false;
  info.dwMajorVersion = version_.major;
  info.dwMinorVersion = version_.minor;
  info.dwBuildNumber = version_.build;
  info.dwPlatformId = version_.platformId;
  // Cleared first, so that nothing of the caller's old text remains behind a shorter one.
  std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  std::memcpy(info.szCSDVersion, version_.service.data(), std::min(version_.service.size(), sizeof info.szCSDVersion));
  return true;
}

// Notes the call before deciding, so refused opens are counted too. The 9x family opens only the
// two drivers, NT only volumes. For a volume, the first check to fail names the error: a missing
// drive, then writing, then the drive's own open error, then sharing.
Opened DescribedMachine::Open(std::string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  events.push_back({.call = "CreateFileA",
                    .target = std::string(name),
                    .access = access,
                    .share = share,
                    .disposition = disposition,
                    .flags = flags});
  if (!IsNT() && SameNameIgnoringCase(name, "\\\\.\\vwin32"))
    return vwin32Present ? Opened{DescribedVwin32(*this, std::string(name), access, share)}
                         : Opened{nullptr, ERROR_FILE_NOT_FOUND};
  if (!IsNT() && SameNameIgnoringCase(name, "\\\\.\\INT2F.VXD"))
    return int2fPresent ? Opened{DescribedInt2f(*this, std::string(name), access, share)}
                        : Opened{nullptr, ERROR_FILE_NOT_FOUND};
  const std::optional<char> letter = VolumeLetter(name);
  DescribedDrive* drive = letter ? FindDrive(*letter) : nullptr;
  if (!IsNT() || drive == nullptr) return {nullptr, ERROR_FILE_NOT_FOUND};
  if ((access & GENERIC_WRITE) != 0) return {nullptr, ERROR_ACCESS_DENIED};
  if (drive->openError != NO_ERROR) return {nullptr, drive->openError};
  if (!SharesWithOpenHandles(name, access, share)) return {nullptr, ERROR_SHARING_VIOLATION};
  return {DescribedVolume(*this, *drive, std::string(name), access, share)};
}

// A text that is no root and a letter without a drive get the same answer.
UINT DescribedMachine::DriveType(std::string_view root) {
  const std::optional<char> letter = RootLetter(root);
  DescribedDrive* drive = letter ? FindDrive(*letter) : nullptr;
  return drive != nullptr ? drive->type : DRIVE_NO_ROOT_DIR;
}

std::optional<std::string> DescribedMachine::DriveRoots() {
  if (driveStringsFail) return std::nullopt;
  std::vector<char> letters;
  for (const auto& d : drives_) letters.push_back(d.letter);
  std::sort(letters.begin(), letters.end());
  std::string roots;
  for (char l : letters) roots += std::string{lowerCaseRoots ? static_cast<char>(l - 'A' + 'a') : l, ':', '\\'};
  return roots;
}

// Only answers whether the request may go ahead, and notes it either way; no memory is allocated
// here.
bool DescribedMachine::MayAllocate(std::size_t size, DWORD allocationType, DWORD protect) {
  events.push_back({.call = "VirtualAlloc", .access = protect, .flags = allocationType, .size = size});
  return !allocationFails;
}

// The address is not kept, so releases can be counted but not matched to their allocations.
void DescribedMachine::Released(const void*) { events.push_back({.call = "VirtualFree"}); }

}  // namespace win32
