// Drive geometry: on the NT family the volume device's geometry requests; on
// the 9x family the CD-ROM driver for its CD-ROMs, else the DOS
// device-parameters request through VWIN32, in two passes.
#include <algorithm>
#include <string>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"

namespace {

// NT family: the volume device's geometry requests.

void SetKindFromMediaType(MEDIA_TYPE type, TDriveGeometry& Geo) {
  if (type == Unknown) {
    Geo.MediaKind = mkUnknown;
  } else if (type == RemovableMedia) {
    Geo.MediaKind = mkRemovable;
    Geo.Removable = 1;
  } else if (type == FixedMedia) {
    Geo.MediaKind = mkFixed;
  } else if (type <= 22) {  // the diskette formats
    Geo.MediaKind = mkFloppy;
    Geo.Removable = 1;
  }
  // A type above 22 leaves MediaKind as it was.
}

std::uint64_t SectorCount(const DISK_GEOMETRY& g) {
  return static_cast<std::uint64_t>(g.Cylinders.QuadPart) * g.TracksPerCylinder * g.SectorsPerTrack;
}

bool GetDriveGeometryNT(std::uint8_t Drive, TDriveGeometry& Geo) {
  const char letter = static_cast<char>(Drive + 64);
  const std::string volume = std::string("\\\\.\\") + letter + ":";
  HANDLE h = CreateFileA(volume.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;

  const std::string root = std::string{letter} + ":\\";
  DISK_GEOMETRY answer{};
  DWORD returned = 0;
  if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM) {
    Geo = TDriveGeometry{};
    Geo.MediaKind = mkCDRom;
    Geo.Removable = 1;
    const BOOL ok =
        DeviceIoControl(h, IOCTL_CDROM_GET_DRIVE_GEOMETRY, nullptr, 0, &answer, sizeof answer, &returned, nullptr);
    CloseHandle(h);
    if (ok == FALSE) {
      // 700 MiB of 2048-byte sectors stands in for the size not had.
      Geo.BytesPerSector = 2048;
      Geo.TotalSectors = 358400;
      return false;
    }
    Geo.BytesPerSector = answer.BytesPerSector;
    Geo.TotalSectors = SectorCount(answer);
    return true;
  }

  const BOOL ok =
      DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &answer, sizeof answer, &returned, nullptr);
  CloseHandle(h);
  if (ok == FALSE) return false;
  Geo.Removable = 0;
  Geo.Cylinders = static_cast<std::uint32_t>(answer.Cylinders.QuadPart);
  Geo.TracksPerCylinder = answer.TracksPerCylinder;
  Geo.SectorsPerTrack = answer.SectorsPerTrack;
  Geo.BytesPerSector = answer.BytesPerSector;
  Geo.TotalSectors = SectorCount(answer);
  SetKindFromMediaType(answer.MediaType, Geo);
  return true;
}

// One pass of INT 21h 440Dh/0860h: 1 asks for the medium now in the drive,
// 0 for the device's defaults. True when VWIN32 carried it out.
bool AskDeviceParams(std::uint8_t Drive, BYTE specialFunctions, DEVICEPARAMS& block) {
  const std::optional<DWORD> address = Address32(&block, sizeof block);
  if (!address) return false;
  block.specialFunctions = specialFunctions;
  DIOC_REGISTERS regs{};
  regs.reg_EBX = Drive;
  regs.reg_EDX = *address;
  regs.reg_ECX = 0x0860;
  regs.reg_EAX = 0x440D;
  regs.reg_Flags = CARRY_FLAG;  // a request the system does not carry out reads as failed
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(DiskState().Vwin32Handle, VWIN32_DIOC_DOS_IOCTL, &regs, sizeof regs, &regs,
                                  sizeof regs, &returned, nullptr);
  return ok != FALSE && (regs.reg_Flags & CARRY_FLAG) == 0;
}

void TakeLargest(const DEVICEPARAMS& block, TDriveGeometry& Geo) {
  const std::uint32_t product = std::uint32_t{block.cylinders} * block.heads * block.sectorsPerTrack;
  Geo.TotalSectors = std::max<std::uint64_t>(
      {Geo.TotalSectors, product, std::uint32_t{block.totalSectors}, block.hugeSectors});
  Geo.BytesPerSector = std::max(Geo.BytesPerSector, std::uint32_t{block.bytesPerSector});
}

void SetKindFromDeviceType(const DEVICEPARAMS& block, TDriveGeometry& Geo) {
  const bool fixedMedium = (block.deviceAttributes & 1) != 0;
  const BYTE type = block.deviceType;
  if (type <= 4 || type == 7 || type == 8)
    Geo.MediaKind = mkFloppy;
  else if (type == 5)
    Geo.MediaKind = mkFixed;
  else if (type == 6 || type == 9)
    Geo.MediaKind = fixedMedium ? mkUnknown : mkRemovable;
  // A type above 9 leaves MediaKind as it was.
}

bool GetDriveGeometry9x(std::uint8_t Drive, TDriveGeometry& Geo) {
  if (IsCDRomDrive(Drive)) {
    Geo = TDriveGeometry{};
    Geo.MediaKind = mkCDRom;
    Geo.Removable = 1;
    CdVolumeSizeReply reply{};
    Geo.TotalSectors = GetCDRomCapacity(Drive, reply) ? reply.sectors : 358400;
    Geo.BytesPerSector = 2048;
    return true;
  }

  Geo.TotalSectors = 0;
  Geo.BytesPerSector = 0;
  DEVICEPARAMS* block = DeviceParamsBlock();
  if (block == nullptr) return false;
  if (AskDeviceParams(Drive, 1, *block)) TakeLargest(*block, Geo);
  if (!AskDeviceParams(Drive, 0, *block)) return false;
  TakeLargest(*block, Geo);
  Geo.Removable = 0;
  Geo.Cylinders = block->cylinders;
  Geo.TracksPerCylinder = block->heads;
  Geo.SectorsPerTrack = block->sectorsPerTrack;
  SetKindFromDeviceType(*block, Geo);
  Geo.Removable = (block->deviceAttributes & 1) == 0 ? 1 : 0;
  return true;
}

}  // namespace

bool QueryDriveGeometry(std::uint8_t Drive, TDriveGeometry& Geo) {
  return DiskState().RunningOnNT ? GetDriveGeometryNT(Drive, Geo) : GetDriveGeometry9x(Drive, Geo);
}

bool GetDriveGeometry(std::uint8_t Drive, TDriveGeometry& Geo) {
  const bool answered = QueryDriveGeometry(Drive, Geo);
  NoteAnsweredGeometry(Drive, answered, Geo);
  return answered;
}
