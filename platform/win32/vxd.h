// The 9x family's disk devices: the system's VWIN32 device and the CD-ROM
// driver INT2F.VXD, with the records that their requests carry. Every
// address in these records is 32 bits wide, so it reaches only memory below
// 4 GiB (VirtualAlloc's); see Address32.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32/win32.h"

// VWIN32 control codes.
inline constexpr DWORD VWIN32_DIOC_DOS_IOCTL = 1;      // INT 21h function 44xxh
inline constexpr DWORD VWIN32_DIOC_DOS_INT25 = 2;      // absolute disk read
inline constexpr DWORD VWIN32_DIOC_DOS_DRIVEINFO = 6;  // INT 21h function 73xxh

// INT2F.VXD control codes.
inline constexpr DWORD INT2F_CD_CHECK_DRIVE = 1;
inline constexpr DWORD INT2F_CD_READ_SECTOR = 2;
inline constexpr DWORD INT2F_CD_VOLUME_SIZE = 3;

inline constexpr DWORD CARRY_FLAG = 0x0001;

#pragma pack(push, 1)

// The register image that VWIN32 takes and gives back.
struct DIOC_REGISTERS {
  DWORD reg_EBX;
  DWORD reg_EDX;
  DWORD reg_ECX;
  DWORD reg_EAX;
  DWORD reg_EDI;
  DWORD reg_ESI;
  DWORD reg_Flags;  // bit 0: carry, set when the request failed
};
static_assert(sizeof(DIOC_REGISTERS) == 28);

// INT 21h 440Dh/0860h: get device parameters; header and BPB, no track layout.
struct DEVICEPARAMS {
  BYTE specialFunctions;  // input: 1 the medium now in the drive, 0 the device's defaults
  BYTE deviceType;
  WORD deviceAttributes;  // bit 0 set: not removable
  WORD cylinders;
  BYTE mediaType;
  WORD bytesPerSector;  // the BPB from here on
  BYTE sectorsPerCluster;
  WORD reservedSectors;
  BYTE fats;
  WORD rootEntries;
  WORD totalSectors;  // 0 when the count needs hugeSectors
  BYTE mediaDescriptor;
  WORD sectorsPerFat;
  WORD sectorsPerTrack;
  WORD heads;
  DWORD hiddenSectors;
  DWORD hugeSectors;
  BYTE reserved[6];
};
static_assert(sizeof(DEVICEPARAMS) == 38);
static_assert(offsetof(DEVICEPARAMS, bytesPerSector) == 7);
static_assert(offsetof(DEVICEPARAMS, totalSectors) == 15);
static_assert(offsetof(DEVICEPARAMS, sectorsPerTrack) == 20);
static_assert(offsetof(DEVICEPARAMS, heads) == 22);
static_assert(offsetof(DEVICEPARAMS, hugeSectors) == 28);

// The packet of INT 25h and INT 21h 7305h.
struct DISKIO {
  DWORD dwStartSector;
  WORD wSectors;
  DWORD dwBuffer;  // 32-bit address of the caller's memory
};
static_assert(sizeof(DISKIO) == 10);

// INT2F.VXD code 2: read one 2048-byte sector to `buffer`.
struct CdReadRequest {
  BYTE driveIndex;  // 0 = A:
  DWORD sector;
  BYTE count;    // always 1
  DWORD buffer;  // 32-bit address
};
static_assert(sizeof(CdReadRequest) == 10);

// INT2F.VXD code 3: byte 0 unused, then the volume size in 2048-byte sectors.
struct CdVolumeSizeReply {
  BYTE reserved;
  DWORD sectors;
};
static_assert(sizeof(CdVolumeSizeReply) == 5);

#pragma pack(pop)

inline constexpr DWORD CdSectorSize = 2048;

// The 32-bit address of `size` bytes at `p`, or nothing when any of them
// lies at or above 4 GiB: such memory cannot travel in a 9x packet.
inline std::optional<DWORD> Address32(const void* p, std::uint64_t size) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  if (at > 0xFFFFFFFFu || size > 0x100000000u - at) return std::nullopt;
  return static_cast<DWORD>(at);
}
