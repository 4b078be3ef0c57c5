// The module-wide state of raw disk access, private to its routines (and
// readable by its tests).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "disk/ldiskio.h"
#include "platform/vcl/rtl/system.h"

struct LDiskIOState {
  HANDLE Int2fHandle = nullptr;
  HANDLE Vwin32Handle = nullptr;
  std::int32_t LastCdCheckDrive = 0;
  bool LastCdCheckResult = false;
  HANDLE NtDriveHandle = nullptr;
  std::uint8_t NtDriveNumber = 0;
  bool NtDriveForRead = false;
  TDriveGeometry NtDriveGeometry{};
  // By drive number, the sector size of the latest GetDriveGeometry answer
  // to a caller: none before the first, 0 after an answer of false. The NT
  // reads go by it, since the caller sized its buffer from it.
  std::array<std::optional<std::uint32_t>, 256> AnsweredBytesPerSector{};
  bool HasFat32Api = false;
  bool RunningOnNT = false;
  void* TransferBuffer = nullptr;
  TExitProc SavedExitProc = nullptr;
  bool ShutDown = false;  // LDiskIOExit ran: the handles and the buffer are gone
};

LDiskIOState& DiskState();

// The family's geometry request itself, without noting the answer.
bool QueryDriveGeometry(std::uint8_t Drive, TDriveGeometry& Geo);
// Notes a caller's geometry answer; when it differs from that of the held
// NT handle's drive, the handle is given up, so the next read opens afresh.
void NoteAnsweredGeometry(std::uint8_t Drive, bool Answered, const TDriveGeometry& Geo);

// The 9x requests carry the addresses of their packets in 32-bit registers,
// so the packets live in one block below 4 GiB, mapped at the first request
// and kept for the run. Null when that block cannot be had.
DEVICEPARAMS* DeviceParamsBlock();
DISKIO* DiskIoPacket();

// For tests only: closes what the module holds, without the exit chain, and
// puts every field back to its value before start-up.
void LDiskIOResetForTesting();
