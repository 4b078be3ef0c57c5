// The requests to the 9x family's CD-ROM driver, INT2F.VXD.
#include <cstring>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"

// The driver counts drives from 0 and callers from 1, so drive 4 (D:) goes out as index 3. A
// request that succeeds is not enough: a reply of 0, 2 or 255 still answers false.
bool IsCDRomDrive(std::uint8_t Drive) {
  BYTE index = static_cast<BYTE>(Drive - 1);
  BYTE reply = 0;
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_CHECK_DRIVE, &index, 1, &reply, 1, &returned,
                                  nullptr);
  return ok != FALSE && reply == 1;
}

// The driver fills a local record, and Reply is written only after success, since a failing
// request may already have written part of its output.
bool GetCDRomCapacity(std::uint8_t Drive, CdVolumeSizeReply& Reply) {
  BYTE index = static_cast<BYTE>(Drive - 1);
  CdVolumeSizeReply answer{};
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_VOLUME_SIZE, &index, 1, &answer,
                                  sizeof answer, &returned, nullptr);
  if (ok == FALSE) return false;
  std::memcpy(&Reply, &answer, sizeof answer);
  return true;
}

// The whole buffer must have a 32-bit address before the first request goes out. On false, sectors
// read before the failing one stay in Buffer.
bool ReadCDRomSectors(std::uint8_t Drive, std::uint32_t Sector, std::uint16_t Count, void* Buffer) {
  const std::optional<DWORD> address = Address32(Buffer, std::uint64_t{Count} * CdSectorSize);
  if (!address) return false;
  // One request per sector; the first that fails ends the run.
  CdReadRequest request{static_cast<BYTE>(Drive - 1), Sector, 1, *address};
  for (std::uint16_t done = 0; done < Count; ++done) {
    DWORD returned = 0;
    if (DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_READ_SECTOR, &request, sizeof request, nullptr, 0,
                        &returned, nullptr) == FALSE)
      return false;
    request.buffer += CdSectorSize;
    ++request.sector;
  }
  return true;
}
