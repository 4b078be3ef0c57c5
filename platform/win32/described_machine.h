// A machine that a test describes: its family and version, its drives with
// what backs them, the answers of their geometry requests, their faults, and
// on the 9x family the VWIN32 device and the CD-ROM driver serving them.
// It notes every call that reaches it in `events`. A machine must outlive
// the handles opened on it: one that goes while any is open ends the program
// with a message that names them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/machine.h"
#include "platform/win32/vxd.h"

namespace win32 {

// The bytes of a drive's medium.
class Backing {
 public:
  virtual ~Backing() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies from `offset` on; `into` lies inside [0, Size()).
  virtual void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const = 0;
};
std::shared_ptr<Backing> MemoryBytes(std::vector<std::uint8_t> bytes);
// Null when the file cannot be opened.
std::shared_ptr<Backing> ImageFile(const std::string& path);
// `size` bytes of zeros but for the marked runs, by their byte offsets: a
// medium of any size that holds nothing in memory but its marks.
std::shared_ptr<Backing> MarkedZeros(std::uint64_t size, std::map<std::uint64_t, std::vector<std::uint8_t>> marks);

inline constexpr int kAlways = -1;
struct SectorFault {
  std::uint64_t sector;    // in the drive's own sectors (2048 bytes for the CD-ROM driver)
  int failures = kAlways;  // attempts that fail before the sector reads
};

// One answer of the device-parameters request, the fields that it fills.
struct DosDeviceParams {
  BYTE deviceType = 5;
  WORD deviceAttributes = 1;
  WORD cylinders = 0;
  WORD bytesPerSector = 512;
  WORD totalSectors = 0;
  WORD sectorsPerTrack = 0;
  WORD heads = 0;
  DWORD hugeSectors = 0;
};

struct DescribedDrive {
  char letter = 'C';
  UINT type = DRIVE_FIXED;
  std::shared_ptr<Backing> medium{};  // null: no medium in the drive
  DWORD bytesPerSector = 512;
  std::vector<SectorFault> badSectors{};
  // NT family: the volume device.
  DWORD openError = NO_ERROR;               // nonzero: opening the volume fails with it
  // A file system has the volume mounted and holds it open for reading and
  // writing, so every other open of it must share both.
  bool mounted = false;
  std::optional<DISK_GEOMETRY> geometry{};  // both geometry requests' answer; else from the medium
  bool geometryFails = false;
  std::optional<std::uint64_t> shortReadAt{};  // a ReadFile over this byte offset ends there
  bool seekFails = false;
  // 9x family: the device-parameters request (pass 1: the medium, pass 2:
  // the defaults), each by default from the medium.
  std::optional<DosDeviceParams> dosMedium{}, dosDefaults{};
  bool dosMediumFails = false, dosDefaultsFails = false;
  // 9x family: the CD-ROM driver; it serves the drive when the check answers 1.
  std::optional<BYTE> cdCheckReply{};  // by default 1 for a CD-ROM drive, else 0
  bool cdCheckFails = false;
  std::optional<DWORD> cdVolumeSize{};  // by default the medium's 2048-byte sectors
  bool cdVolumeSizeFails = false;
};

struct DescribedVersion {
  DWORD platformId = VER_PLATFORM_WIN32_NT;
  DWORD major = 5, minor = 1, build = 2600;
  std::string service{};
  bool fails = false;  // GetVersionExA fails
};

// One call that reached the machine.
struct Event {
  // "CreateFileA", "CloseHandle", "ReadFile", "DeviceIoControl", "VirtualAlloc", "VirtualFree"
  std::string call{};
  std::string target{};  // the name the handle was opened by
  DWORD code = 0;        // DeviceIoControl's control code
  DWORD access = 0, share = 0, disposition = 0, flags = 0;  // CreateFileA's; VirtualAlloc's type in flags, protection in access
  std::uint64_t offset = 0;                                 // ReadFile's position
  std::size_t size = 0;                                     // ReadFile's and VirtualAlloc's size
  std::vector<std::uint8_t> input{};                        // DeviceIoControl's input buffer
  DIOC_REGISTERS Registers() const;                         // `input` as a register image
};

class DescribedMachine : public Machine {
 public:
  explicit DescribedMachine(DescribedVersion version = {});
  ~DescribedMachine() override;
  DescribedMachine(const DescribedMachine&) = delete;
  DescribedMachine& operator=(const DescribedMachine&) = delete;
  static DescribedVersion WindowsXP();
  static DescribedVersion Windows98();  // 4.10, with the extended disk read

  DescribedDrive& AddDrive(DescribedDrive drive);
  DescribedDrive* FindDrive(char letter);

  bool vwin32Present = true;      // 9x family: "\\.\vwin32" opens
  bool int2fPresent = true;       // 9x family: "\\.\INT2F.VXD" opens
  bool vwin32CallsFail = false;   // VWIN32's DeviceIoControl answers zero (Flags come back clear)
  bool allocationFails = false;   // VirtualAlloc fails
  bool driveStringsFail = false;  // GetLogicalDriveStringsA fails
  bool lowerCaseRoots = false;    // GetLogicalDriveStringsA answers "c:\"
  // INT2F.VXD tells this count of bytes returned for every request, whatever it returned.
  std::optional<DWORD> int2fBytesReturned{};

  std::vector<Event> events;
  // Handles open on this machine now.
  int OpenDevices() const { return static_cast<int>(open_.size()); }
  // Kept by the machine's devices as they open and close.
  void DeviceOpened(const std::string& name, DWORD access, DWORD share);
  void DeviceClosed(const std::string& name);
  // Events of `call`, on `target` when given, with `code` when given.
  int Count(std::string_view call, std::string_view target = {}, std::optional<DWORD> code = {}) const;

  bool IsNT() const { return version_.platformId == VER_PLATFORM_WIN32_NT; }
  // Reads the medium of `drive` at byte `offset` in sectors of `sectorSize`
  // bytes, with the drive's faults; the data before a failing sector stands.
  IoResult ReadMedium(DescribedDrive& drive, std::uint64_t offset, std::span<std::uint8_t> into, DWORD sectorSize);

  bool Version(OSVERSIONINFOA& info) override;
  Opened Open(std::string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
  UINT DriveType(std::string_view root) override;
  std::optional<std::string> DriveRoots() override;
  bool MayAllocate(std::size_t size, DWORD allocationType, DWORD protect) override;
  void Released(const void* address) override;

 private:
  DescribedVersion version_;
  std::deque<DescribedDrive> drives_;
  std::map<std::pair<char, std::uint64_t>, int> attempts_;  // failed attempts per bad sector
  struct OpenHandle {
    std::string name;  // as it was opened by
    DWORD access, share;
  };
  std::vector<OpenHandle> open_;
  // Whether an open of `name` for `access` sharing `share` goes with the
  // handles open on it, by the system's rules.
  bool SharesWithOpenHandles(std::string_view name, DWORD access, DWORD share);
};

// The devices of a described machine (described_devices.cpp).
std::unique_ptr<Device> DescribedVolume(DescribedMachine& machine, DescribedDrive& drive, std::string name,
                                        DWORD access, DWORD share);
std::unique_ptr<Device> DescribedVwin32(DescribedMachine& machine, std::string name, DWORD access, DWORD share);
std::unique_ptr<Device> DescribedInt2f(DescribedMachine& machine, std::string name, DWORD access, DWORD share);
// The device-parameters answer for `pass1` (the medium) or the defaults; nothing when it fails.
std::optional<DosDeviceParams> DosParamsOf(const DescribedDrive& drive, bool pass1);

}  // namespace win32
