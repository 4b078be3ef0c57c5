// The Linux host as a machine of the NT family. Its drive letters are the
// host's volumes: partitions, and whole disks, cards and CD drives without
// partitions; floppies take A: and B:, the rest follow from C: (disks, then
// CD drives, then loop devices and the like, each by name). A device that
// holds nothing and takes no medium gets no letter. A letter, once given,
// names the same device for the whole run: a device that comes later takes
// the next free letter, and the letter of one that went away answers as a
// drive without a medium. "\\.\X:" opens the volume's block device read-only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win32/machine.h"

namespace win32 {

struct HostVolume {
  char letter = 0;          // 0 until a letter is given
  std::string device;       // "/dev/vda1"
  UINT type = DRIVE_FIXED;  // DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_RAMDISK
  bool floppy = false;      // takes A: or B: while one is free
  // What tells the device apart from a later one of the same name: its
  // device number and, where its medium cannot change (a fixed disk, the
  // image of a loop device), the kernel's sequence number of its disk,
  // which a new disk or a new attachment of a loop device changes.
  std::uint64_t number = 0;
  std::optional<std::uint64_t> sequence;
  bool present = true;  // false: the device went away; the letter answers "no medium"
};

bool SameDevice(const HostVolume& a, const HostVolume& b);

// The block devices that carry a volume now, in the order of the letters
// they would get on an empty machine; no letters given.
std::vector<HostVolume> HostBlockVolumes();

// Brings `given`, the volumes with letters in letter order, up to `now` (as
// HostBlockVolumes() answers): marks which are present, and gives each new
// device the first free letter in its order. No letter is taken back.
void GiveLetters(std::vector<HostVolume>& given, std::span<const HostVolume> now);

class HostMachine : public Machine {
 public:
  // The drives of this run, in letter order, those whose device went away too.
  static std::vector<HostVolume> Volumes();
  // The letter of the present volume whose block device is `device` ("/dev/loop3").
  static std::optional<char> LetterOf(std::string_view device);

  bool Version(OSVERSIONINFOA& info) override;
  Opened Open(std::string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
  UINT DriveType(std::string_view root) override;
  std::optional<std::string> DriveRoots() override;
};

// A volume's block device, opened read-only; when the device there is no
// longer `volume`'s, a drive without a medium.
std::unique_ptr<Device> OpenHostVolume(const HostVolume& volume, DWORD& error);
// A drive without a medium: it answers "not ready" to reads and geometry requests.
std::unique_ptr<Device> NoMediumVolume();

}  // namespace win32
