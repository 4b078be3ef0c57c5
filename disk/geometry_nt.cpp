// Drive geometry on the NT family: the volume device's geometry requests.
#include <string>

#include "disk/geometry.h"

namespace {

// Only ever raises Removable, so the caller clears it first. The named types are tested before the
// range because their values also lie within 0 to 22.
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

// Both the cylinder count and the product are kept modulo 2^32: 0x10001 cylinders of 0x10000
// tracks with one sector each give 0x10000.
std::uint32_t SectorCount(const DISK_GEOMETRY& g) {
  return static_cast<std::uint32_t>(g.Cylinders.QuadPart) * g.TracksPerCylinder * g.SectorsPerTrack;
}

}  // namespace

// Drive 1 is A:, as 1 + 64 is the letter's code. If the volume does not open or the disk request
// fails, Geo is untouched; a CD-ROM drive rewrites it even when the answer is false.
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
    // Closed before the result is looked at, so success and failure both release the handle.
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
  // Must come before SetKindFromMediaType, or a fixed disk would keep the 1 of an earlier drive.
  Geo.Removable = 0;
  Geo.Cylinders = static_cast<std::uint32_t>(answer.Cylinders.QuadPart);
  Geo.TracksPerCylinder = answer.TracksPerCylinder;
  Geo.SectorsPerTrack = answer.SectorsPerTrack;
  Geo.BytesPerSector = answer.BytesPerSector;
  Geo.TotalSectors = SectorCount(answer);
  SetKindFromMediaType(answer.MediaType, Geo);
  return true;
}
