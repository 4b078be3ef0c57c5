// Sector reads: the path by family and drive kind, the two VWIN32 reads,
// and the requests to the CD-ROM driver INT2F.VXD.
#include <cstring>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"

namespace {

// Sends one absolute read through VWIN32; the packet names the run, the
// registers name the drive and the form of the call.
bool VwinRead(DWORD code, DIOC_REGISTERS regs, std::uint32_t Sector, std::uint16_t Count, void* Buffer) {
  DISKIO* packet = DiskIoPacket();
  const std::optional<DWORD> buffer = Address32(Buffer, Count);
  const std::optional<DWORD> packetAddress = Address32(packet, sizeof(DISKIO));
  if (packet == nullptr || !buffer || !packetAddress) return false;
  *packet = DISKIO{};
  packet->dwStartSector = Sector;
  packet->wSectors = Count;
  packet->dwBuffer = *buffer;
  regs.reg_EBX = *packetAddress;
  DWORD returned = 0;
  const BOOL ok =
      DeviceIoControl(DiskState().Vwin32Handle, code, &regs, sizeof regs, &regs, sizeof regs, &returned, nullptr);
  return ok != FALSE && (regs.reg_Flags & CARRY_FLAG) == 0;
}

}  // namespace

bool ReadSectors(std::uint8_t Drive, std::uint64_t Sector, std::uint16_t Count, void* Buffer) {
  LDiskIOState& s = DiskState();
  if (s.RunningOnNT) return ReadSectorsNT(Drive, Sector, Count, Buffer);
  // Every 9x request names its sectors in 32 bits; none reaches past them.
  const std::uint64_t lastOfRun = Count == 0 ? 0 : Count - 1u;
  if (Sector > 0xFFFFFFFFu - lastOfRun) return false;
  const auto first = static_cast<std::uint32_t>(Sector);

  if (s.LastCdCheckDrive != Drive) {
    s.LastCdCheckResult = IsCDRomDrive(Drive);
    s.LastCdCheckDrive = Drive;
  }
  if (s.LastCdCheckResult) return ReadCDRomSectors(Drive, first, Count, Buffer);
  if (s.HasFat32Api) return ReadSectorsFat32(Drive, first, Count, Buffer);

  // INT 25h: AL the drive index (0 = A:), CX -1 for the packet form.
  DIOC_REGISTERS regs{};
  regs.reg_ECX = 0x0000FFFF;
  regs.reg_EAX = Drive - 1u;
  return VwinRead(VWIN32_DIOC_DOS_INT25, regs, first, Count, Buffer);
}

bool ReadSectorsFat32(std::uint8_t Drive, std::uint32_t Sector, std::uint16_t Count, void* Buffer) {
  // INT 21h 7305h: DL the drive number (1 = A:), SI 0 for a read.
  DIOC_REGISTERS regs{};
  regs.reg_EAX = 0x7305;
  regs.reg_ECX = 0xFFFFFFFF;
  regs.reg_EDX = Drive;
  return VwinRead(VWIN32_DIOC_DOS_DRIVEINFO, regs, Sector, Count, Buffer);
}

bool IsCDRomDrive(std::uint8_t Drive) {
  BYTE index = static_cast<BYTE>(Drive - 1);
  BYTE reply = 0;
  DWORD returned = 0;
  const BOOL ok =
      DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_CHECK_DRIVE, &index, 1, &reply, 1, &returned, nullptr);
  return ok != FALSE && reply == 1;
}

bool GetCDRomCapacity(std::uint8_t Drive, CdVolumeSizeReply& Reply) {
  BYTE index = static_cast<BYTE>(Drive - 1);
  CdVolumeSizeReply answer{};
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_VOLUME_SIZE, &index, 1, &answer, sizeof answer,
                                  &returned, nullptr);
  if (ok == FALSE) return false;
  std::memcpy(&Reply, &answer, sizeof answer);
  return true;
}

bool ReadCDRomSectors(std::uint8_t Drive, std::uint32_t Sector, std::uint16_t Count, void* Buffer) {
  const std::optional<DWORD> address = Address32(Buffer, std::uint64_t{Count} * CdSectorSize);
  if (!address) return false;
  // One request per sector; the first that fails ends the run.
  CdReadRequest request{static_cast<BYTE>(Drive - 1), Sector, 1, *address};
  for (std::uint16_t done = 0; done < Count; ++done) {
    DWORD returned = 0;
    if (DeviceIoControl(DiskState().Int2fHandle, INT2F_CD_READ_SECTOR, &request, sizeof request, nullptr, 0, &returned,
                        nullptr) == FALSE)
      return false;
    request.buffer += CdSectorSize;
    ++request.sector;
  }
  return true;
}
