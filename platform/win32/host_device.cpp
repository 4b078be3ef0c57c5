// A host volume's block device: reads with pread, geometry from the kernel.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
      return ERROR_CRC;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

class HostVolumeDevice : public Device {
 public:
  HostVolumeDevice(int fd, UINT type) : fd_(fd), type_(type) {}
  ~HostVolumeDevice() override { close(fd_); }
  HostVolumeDevice(const HostVolumeDevice&) = delete;
  HostVolumeDevice& operator=(const HostVolumeDevice&) = delete;

  IoResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::size_t done = 0;
    while (done < into.size()) {
      const ssize_t n = pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {FromErrno(errno), static_cast<DWORD>(done)};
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
    if (code != IOCTL_DISK_GET_DRIVE_GEOMETRY && code != IOCTL_CDROM_GET_DRIVE_GEOMETRY)
      return {ERROR_INVALID_FUNCTION, 0};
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
  int fd_;
  UINT type_;
};

}  // namespace

std::unique_ptr<Device> OpenHostVolume(const HostVolume& volume, DWORD& error) {
  // O_NONBLOCK lets a card reader or CD drive without a medium open, as the
  // system's volume does; its geometry request then fails instead.
  const int fd = open(volume.device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = FromErrno(errno);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  error = NO_ERROR;
  return std::make_unique<HostVolumeDevice>(fd, volume.type);
}

}  // namespace win32
