// A host volume's block device: reads with pread through the page cache,
// and what fails there once more straight from the device; geometry from
// the kernel.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/host_machine.h"

namespace win32 {
namespace {

DWORD FromErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return ERROR_FILE_NOT_FOUND;
    case ENOMEDIUM:
      return ERROR_NOT_READY;
    case EIO:
    case EILSEQ:
    case ENODATA:  // the block layer's "critical medium error"
      return ERROR_CRC;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

bool IsGeometryRequest(DWORD code) {
  return code == IOCTL_DISK_GET_DRIVE_GEOMETRY || code == IOCTL_CDROM_GET_DRIVE_GEOMETRY;
}

struct FreeMemory {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

class HostVolumeDevice : public Device {
 public:
  // `direct` reads the same device with direct I/O in whole `blockSize`
  // blocks; -1 when it could not be had.
  HostVolumeDevice(int fd, int direct, unsigned blockSize, UINT type)
      : fd_(fd), direct_(direct), blockSize_(blockSize), type_(type) {}
  ~HostVolumeDevice() override {
    close(fd_);
    if (direct_ >= 0) close(direct_);
  }
  HostVolumeDevice(const HostVolumeDevice&) = delete;
  HostVolumeDevice& operator=(const HostVolumeDevice&) = delete;

  IoResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t n = pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // The page cache reads, and fails, whole pages: one bad sector takes
        // its page's neighbours with it. What is left is read again from the
        // device itself, so that only sectors that really fail are lost.
        const DWORD error = FromErrno(errno);
        if (error != ERROR_CRC || direct_ < 0) return {error, static_cast<DWORD>(done)};
        const IoResult rest = ReadDirect(offset + done, into.subspan(done), error);
        return {rest.error, static_cast<DWORD>(done + rest.bytes)};
      }
      if (n == 0) break;  // the volume's end: a short read
      done += static_cast<std::size_t>(n);
    }
    return {NO_ERROR, static_cast<DWORD>(done)};
  }

  std::uint64_t Size() override {
    std::uint64_t bytes = 0;
    return ioctl(fd_, BLKGETSIZE64, &bytes) == 0 ? bytes : 0;
  }

  IoResult Control(DWORD code, std::span<const std::uint8_t>, std::span<std::uint8_t> out) override {
    if (!IsGeometryRequest(code)) return {ERROR_INVALID_FUNCTION, 0};
    if (out.size() < sizeof(DISK_GEOMETRY)) return {ERROR_INSUFFICIENT_BUFFER, 0};
    int sectorSize = 0;
    if (ioctl(fd_, BLKSSZGET, &sectorSize) != 0 || sectorSize <= 0) return {FromErrno(errno), 0};
    const std::uint64_t bytes = Size();
    if (bytes == 0) return {ERROR_NOT_READY, 0};  // no medium, no disc
    // One sector per track and one track per cylinder: the product is the
    // volume's exact sector count, so a scan reads to its last sector.
    DISK_GEOMETRY geometry{};
    geometry.Cylinders.QuadPart = static_cast<std::int64_t>(bytes / static_cast<unsigned>(sectorSize));
    geometry.MediaType = type_ == DRIVE_FIXED || type_ == DRIVE_RAMDISK ? FixedMedia : RemovableMedia;
    geometry.TracksPerCylinder = 1;
    geometry.SectorsPerTrack = 1;
    geometry.BytesPerSector = static_cast<DWORD>(sectorSize);
    std::memcpy(out.data(), &geometry, sizeof geometry);
    return {NO_ERROR, sizeof geometry};
  }

 private:
  static constexpr std::size_t kBounceBytes = 256 * 1024;

  // Reads `into` from `offset` on with direct I/O, whole blocks at a time
  // through an aligned buffer; a short read at the volume's end, as above.
  // `failed` is the page cache's answer, kept when this cannot do better.
  IoResult ReadDirect(std::uint64_t offset, std::span<std::uint8_t> into, DWORD failed) {
    if (!bounce_) bounce_.reset(static_cast<std::uint8_t*>(std::aligned_alloc(4096, kBounceBytes)));
    if (!bounce_) return {failed, 0};
    const std::uint64_t end = offset + into.size();
    const std::uint64_t alignedEnd = (end + blockSize_ - 1) / blockSize_ * blockSize_;
    std::size_t done = 0;
    while (done < into.size()) {
      const std::uint64_t at = offset + done, from = at / blockSize_ * blockSize_;
      const std::size_t ask = static_cast<std::size_t>(std::min<std::uint64_t>(alignedEnd - from, kBounceBytes));
      const ssize_t n = pread(direct_, bounce_.get(), ask, static_cast<off_t>(from));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // A device that refuses direct I/O leaves the page cache's answer.
        const DWORD error = FromErrno(errno);
        return {error == ERROR_INVALID_PARAMETER ? failed : error, static_cast<DWORD>(done)};
      }
      if (static_cast<std::uint64_t>(n) <= at - from) break;  // the volume's end
      const std::size_t got = std::min<std::size_t>(static_cast<std::size_t>(n) - (at - from), into.size() - done);
      std::memcpy(into.data() + done, bounce_.get() + (at - from), got);
      done += got;
    }
    return {NO_ERROR, static_cast<DWORD>(done)};
  }

  int fd_;
  int direct_;
  unsigned blockSize_;
  UINT type_;
  std::unique_ptr<std::uint8_t, FreeMemory> bounce_;  // taken at the first failed read
};

class NoMedium : public Device {
 public:
  IoResult ReadAt(std::uint64_t, std::span<std::uint8_t>) override { return {ERROR_NOT_READY, 0}; }
  IoResult Control(DWORD code, std::span<const std::uint8_t>, std::span<std::uint8_t> out) override {
    if (!IsGeometryRequest(code)) return {ERROR_INVALID_FUNCTION, 0};
    if (out.size() < sizeof(DISK_GEOMETRY)) return {ERROR_INSUFFICIENT_BUFFER, 0};
    return {ERROR_NOT_READY, 0};
  }
};

// Whether `fd` is the device that `volume` was listed as, not another one
// that took its name since.
bool IsDeviceOf(int fd, const HostVolume& volume) {
  struct stat st{};
  if (fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode) || st.st_rdev != volume.number) return false;
  if (!volume.sequence) return true;
  std::uint64_t sequence = 0;
  return ioctl(fd, BLKGETDISKSEQ, &sequence) == 0 && sequence == *volume.sequence;
}

// A second descriptor of the device open in `fd`, for direct I/O; -1 when
// the device takes none.
int OpenDirect(int fd) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int direct = open(self.c_str(), O_RDONLY | O_DIRECT | O_NONBLOCK | O_CLOEXEC);
  if (direct >= 0) fcntl(direct, F_SETFL, fcntl(direct, F_GETFL) & ~O_NONBLOCK);
  return direct;
}

}  // namespace

std::unique_ptr<Device> OpenHostVolume(const HostVolume& volume, DWORD& error) {
  // O_NONBLOCK lets a card reader or CD drive without a medium open, as the
  // system's volume does; its geometry request then fails instead.
  const int fd = open(volume.device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = FromErrno(errno);
    return nullptr;
  }
  error = NO_ERROR;
  if (!IsDeviceOf(fd, volume)) {
    close(fd);
    return NoMediumVolume();
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int blockSize = 0;
  const int direct = ioctl(fd, BLKSSZGET, &blockSize) == 0 && blockSize > 0 ? OpenDirect(fd) : -1;
  return std::make_unique<HostVolumeDevice>(fd, direct, static_cast<unsigned>(blockSize), volume.type);
}

std::unique_ptr<Device> NoMediumVolume() { return std::make_unique<NoMedium>(); }

}  // namespace win32
