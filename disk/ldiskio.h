// Raw disk access: tells a drive's geometry and reads runs of its sectors,
// on either Windows family, by the path that the family and drive require.
// Every routine answers failure as false and shows nothing after start-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/vxd.h"
#include "platform/win32/win32.h"

// The size of the transfer buffer: 1000 sectors of 2048 bytes.
inline constexpr std::uint32_t TransferBufferSize = 2048000;

enum TMediaKind : std::uint16_t {
  mkUnknown = 0,
  mkFloppy = 1,
  mkRemovable = 2,
  mkFixed = 3,
  mkCDRom = 4,
};

struct TDriveGeometry {
  std::uint16_t MediaKind;  // a TMediaKind
  std::uint16_t Removable;  // 0 or 1
  std::uint32_t Cylinders;  // the low 32 bits on the NT family
  std::uint32_t TracksPerCylinder;
  std::uint32_t SectorsPerTrack;
  std::uint32_t BytesPerSector;
  // The sectors are 0 to TotalSectors - 1; 64 bits, since disks of 512-byte
  // sectors pass 2^32 of them at 2 TiB.
  std::uint64_t TotalSectors;

  bool operator==(const TDriveGeometry&) const = default;
};
// Four bytes of padding put TotalSectors on its natural alignment.
static_assert(sizeof(TDriveGeometry) == 32 && offsetof(TDriveGeometry, TotalSectors) == 24);

// Start-up, once, before any other routine: notes the family, registers
// LDiskIOExit in the chain of exit procedures, opens the 9x devices and
// allocates the transfer buffer, with a warning box for each that fails.
void LDiskIOInit();
// Shut-down, from the chain of exit procedures at program end.
void LDiskIOExit();

bool IsWinNT();
// The 9x family in a version with INT 21h function 7305h.
bool IsFat32ApiAvailable();

// Drive: 1 for A:. Fills Geo in place; what it holds after false depends
// on the path (the record may be untouched or partly written). The answer
// is what the reads of that drive then go by (see ReadSectors).
bool GetDriveGeometry(std::uint8_t Drive, TDriveGeometry& Geo);

// Reads Count (1 to 65,535) whole sectors from Sector on into Buffer; true
// only when all of them stand there. Buffer holds Count sectors of the size
// that the latest GetDriveGeometry for the drive answered: on the NT family
// a medium found with another size is not read (false). The 9x requests
// carry 32-bit sector numbers and answer false for a run past them.
bool ReadSectors(std::uint8_t Drive, std::uint64_t Sector, std::uint16_t Count, void* Buffer);
bool ReadSectorsFat32(std::uint8_t Drive, std::uint32_t Sector, std::uint16_t Count, void* Buffer);
bool OpenNTDrive(std::uint8_t Drive);
bool ReadSectorsNT(std::uint8_t Drive, std::uint64_t Sector, std::uint16_t Count, void* Buffer);

// The 9x family's CD-ROM driver, INT2F.VXD.
bool IsCDRomDrive(std::uint8_t Drive);
// On true, Reply's bytes 1 to 4 hold the volume size; on false Reply is untouched.
bool GetCDRomCapacity(std::uint8_t Drive, CdVolumeSizeReply& Reply);
bool ReadCDRomSectors(std::uint8_t Drive, std::uint32_t Sector, std::uint16_t Count, void* Buffer);
