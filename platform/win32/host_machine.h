// The Linux host as a machine of the NT family. Its drive letters are the
// host's volumes: partitions, and whole disks, cards and CD drives without
// partitions; floppies take A: and B:, the rest follow from C: (disks, then
// CD drives, then loop devices and the like, each by name). A device that
// holds nothing and takes no medium gets no letter. "\\.\X:" opens the
// volume's block device read-only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/machine.h"

namespace win32 {

struct HostVolume {
  char letter;
  std::string device;  // "/dev/vda1"
  UINT type;           // DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_RAMDISK
};

class HostMachine : public Machine {
 public:
  // The host's volumes now, in letter order.
  static std::vector<HostVolume> Volumes();
  // The letter of the volume whose block device is `device` ("/dev/loop3").
  static std::optional<char> LetterOf(std::string_view device);

  bool Version(OSVERSIONINFOA& info) override;
  Opened Open(std::string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
  UINT DriveType(std::string_view root) override;
  std::optional<std::string> DriveRoots() override;
};

// A volume's block device, opened read-only.
std::unique_ptr<Device> OpenHostVolume(const HostVolume& volume, DWORD& error);

}  // namespace win32
