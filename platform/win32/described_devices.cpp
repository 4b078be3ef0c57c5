// The devices of a described machine: an NT volume, and on the 9x family the
// VWIN32 device and the CD-ROM driver, which serve the machine's drives.
#include <cstring>

#include "platform/win32/described_machine.h"
#include "platform/win32/low_memory.h"

namespace win32 {
namespace {

// Callers add this record before they look at the request, so that refused calls appear among the
// machine's events too.
Event ControlEvent(const std::string& target, DWORD code, std::span<const std::uint8_t> in) {
  return {.call = "DeviceIoControl", .target = target, .code = code, .input = {in.begin(), in.end()}};
}

// Base of the three: notes its close.
class DescribedDevice : public Device {
 public:
  // Registers the open with the machine, whose sharing check and destructor count it until this
  // device goes. The machine is held by reference and must outlive the device.
  DescribedDevice(DescribedMachine& machine, std::string name, DWORD access, DWORD share)
      : machine_(machine), name_(std::move(name)) {
    machine_.DeviceOpened(name_, access, share);
  }
  // Signs off first, so that the name is free for sharing again, and then notes the close.
  ~DescribedDevice() override {
    machine_.DeviceClosed(name_);
    machine_.events.push_back({.call = "CloseHandle", .target = name_});
  }
  // A copy would sign off a second time for a single open.
  DescribedDevice(const DescribedDevice&) = delete;
  DescribedDevice& operator=(const DescribedDevice&) = delete;

 protected:
  DescribedMachine& machine_;
  std::string name_;
};

// Serves one drive's volume straight from its description. The drive is held by reference, so a
// fault or medium that a test sets later also affects handles already open.
class Volume : public DescribedDevice {
 public:
  Volume(DescribedMachine& machine, DescribedDrive& drive, std::string name, DWORD access, DWORD share)
      : DescribedDevice(machine, std::move(name), access, share), drive_(drive) {}

  // The event holds the size asked for, noted before the read, so a short or failed read still
  // shows the whole request.
  IoResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) override {
    machine_.events.push_back({.call = "ReadFile", .target = name_, .offset = offset, .size = into.size()});
    return machine_.ReadMedium(drive_, offset, into, drive_.bytesPerSector);
  }
  // The target is not looked at: a place past the end is a good seek, and only the drive's
  // seekFails refuses one.
  DWORD CheckSeek(std::uint64_t) override { return drive_.seekFails ? ERROR_SEEK : NO_ERROR; }
  std::uint64_t Size() override { return drive_.medium ? drive_.medium->Size() : 0; }

  IoResult Control(DWORD code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    machine_.events.push_back(ControlEvent(name_, code, in));
    const bool cd = drive_.type == DRIVE_CDROM;
    // A CD-ROM drive answers both geometry requests, any other drive the disk request alone.
    if (code != IOCTL_DISK_GET_DRIVE_GEOMETRY && !(cd && code == IOCTL_CDROM_GET_DRIVE_GEOMETRY))
      return {ERROR_INVALID_FUNCTION, 0};
    if (out.size() < sizeof(DISK_GEOMETRY)) return {ERROR_INSUFFICIENT_BUFFER, 0};
    // A geometry given in the description is answered even without a medium; only a drive with
    // neither is not ready.
    if (drive_.geometryFails || (!drive_.geometry && !drive_.medium)) return {ERROR_NOT_READY, 0};
    DISK_GEOMETRY answer{};
    if (drive_.geometry) {
      answer = *drive_.geometry;
    } else {
      // With one track and one sector in each cylinder, the cylinders alone carry the sector
      // count, and no remainder is lost as it could be with longer tracks: 4096 bytes in sectors
      // of 512 give 8.
      answer.Cylinders.QuadPart = static_cast<std::int64_t>(drive_.medium->Size() / drive_.bytesPerSector);
      answer.MediaType = drive_.type == DRIVE_FIXED ? FixedMedia : RemovableMedia;
      answer.TracksPerCylinder = 1;
      answer.SectorsPerTrack = 1;
      answer.BytesPerSector = drive_.bytesPerSector;
    }
    std::memcpy(out.data(), &answer, sizeof answer);
    return {NO_ERROR, sizeof answer};
  }

 private:
  DescribedDrive& drive_;
};

// Reports an error as DOS does, with the code in EAX and the carry flag set; the other registers
// go back as they came.
DIOC_REGISTERS Carry(DIOC_REGISTERS r, DWORD dosError) {
  r.reg_EAX = dosError;
  r.reg_Flags |= CARRY_FLAG;
  return r;
}

// Runs DOS calls sent as a register set: copies the set in, lets the control code choose the call
// and copies the changed set out. A DOS error travels in the carry flag while the control call
// itself still succeeds.
class Vwin32 : public DescribedDevice {
 public:
  using DescribedDevice::DescribedDevice;

  IoResult Control(DWORD code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    machine_.events.push_back(ControlEvent(name_, code, in));
    if (in.size() < sizeof(DIOC_REGISTERS) || out.size() < sizeof(DIOC_REGISTERS)) return {ERROR_INVALID_PARAMETER, 0};
    DIOC_REGISTERS r;
    // Copied out before anything is written, because a caller may pass the same buffer for input
    // and output.
    std::memcpy(&r, in.data(), sizeof r);
    // Cleared at the start, so that a carry flag left over in the caller's registers is not taken
    // for an error.
    r.reg_Flags &= ~CARRY_FLAG;
    if (code == VWIN32_DIOC_DOS_IOCTL)
      r = DeviceParameters(r);
    else if (code == VWIN32_DIOC_DOS_INT25)
      r = AbsoluteRead(r, r.reg_EAX & 0xFF, r.reg_ECX == 0xFFFF);
    else if (code == VWIN32_DIOC_DOS_DRIVEINFO)
      r = ExtendedRead(r);
    else
      return {ERROR_INVALID_FUNCTION, 0};
    // The DOS call has already run, so its data may be in the caller's memory. The registers go
    // back without carry, and only the failed control call tells of the trouble.
    if (machine_.vwin32CallsFail) r.reg_Flags &= ~CARRY_FLAG;
    std::memcpy(out.data(), &r, sizeof r);
    if (machine_.vwin32CallsFail) return {ERROR_GEN_FAILURE, 0};
    return {NO_ERROR, sizeof r};
  }

 private:
  // INT 21h 440Dh, category 08h, minor 60h; BL the drive number (1 = A:).
  DIOC_REGISTERS DeviceParameters(DIOC_REGISTERS r) {
    // Only the low halves count here; the upper halves of EAX and ECX may hold anything.
    if ((r.reg_EAX & 0xFFFF) != 0x440D || (r.reg_ECX & 0xFFFF) != 0x0860) return Carry(r, 0x01);
    DescribedDrive* drive = DriveByNumber(r.reg_EBX & 0xFF);
    if (drive == nullptr) return Carry(r, 0x0F);                               // invalid drive
    if (!IsLowMemory(r.reg_EDX, sizeof(DEVICEPARAMS))) return Carry(r, 0x09);  // invalid block address
    auto* block = reinterpret_cast<DEVICEPARAMS*>(static_cast<std::uintptr_t>(r.reg_EDX));
    // Bit 0 comes from the caller's own block: set, it asks about the medium in the drive; clear,
    // about the drive's defaults. The block's address therefore had to be checked before this
    // line.
    const std::optional<DosDeviceParams> p = DosParamsOf(*drive, (block->specialFunctions & 1) != 0);
    if (!p) return Carry(r, 0x15);  // not ready
    // Only the answer is filled in; specialFunctions keeps what the caller put there.
    block->deviceType = p->deviceType;
    block->deviceAttributes = p->deviceAttributes;
    block->cylinders = p->cylinders;
    block->bytesPerSector = p->bytesPerSector;
    block->totalSectors = p->totalSectors;
    block->sectorsPerTrack = p->sectorsPerTrack;
    block->heads = p->heads;
    block->hugeSectors = p->hugeSectors;
    return r;
  }

  // INT 21h 7305h: DL the drive number (1 = A:), SI bit 0 clear for a read, ECX -1.
  DIOC_REGISTERS ExtendedRead(DIOC_REGISTERS r) {
    if ((r.reg_EAX & 0xFFFF) != 0x7305 || r.reg_ECX != 0xFFFFFFFF) return Carry(r, 0x01);
    if ((r.reg_ESI & 1) != 0) return Carry(r, 0x13);  // a write: this machine is read-only
    const DWORD number = r.reg_EDX & 0xFF;
    // Without this line, 0 - 1 would wrap round, AbsoluteRead would add 1 again, and the answer
    // would be 0x8101 instead of 0x0F.
    if (number == 0) return Carry(r, 0x0F);
    return AbsoluteRead(r, number - 1, true);
  }

  // The packet form of INT 25h (CX -1); `index` counts from 0 for A:.
  DIOC_REGISTERS AbsoluteRead(DIOC_REGISTERS r, DWORD index, bool packet) {
    DescribedDrive* drive = DriveByNumber(index + 1);
    if (drive == nullptr) return Carry(r, 0x8101);  // unknown unit
    // The packet's address is checked for the size of a whole DISKIO before any of its fields is
    // read.
    if (!packet || !IsLowMemory(r.reg_EBX, sizeof(DISKIO))) return Carry(r, 0x8107);
    const auto* io = reinterpret_cast<const DISKIO*>(static_cast<std::uintptr_t>(r.reg_EBX));
    const std::uint64_t bytes = std::uint64_t{io->wSectors} * drive->bytesPerSector;
    // Covers the full length of the read, so a buffer that is one byte too small is refused before
    // anything is written to it.
    if (!IsLowMemory(io->dwBuffer, bytes)) return Carry(r, 0x8107);
    auto* into = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(io->dwBuffer));
    // Multiplied in 64 bits: sector 8388608 of 512 bytes starts at exactly 4 GiB, which would be 0
    // in 32 bits.
    const std::uint64_t offset = std::uint64_t{io->dwStartSector} * drive->bytesPerSector;
    const IoResult got = machine_.ReadMedium(*drive, offset, {into, bytes}, drive->bytesPerSector);
    if (got.error != NO_ERROR) return Carry(r, 0x8104);  // CRC error
    // A short read is an error here, unlike on a volume, but the bytes that did arrive stay in the
    // caller's buffer.
    if (got.bytes != bytes) return Carry(r, 0x8108);     // sector not found
    return r;
  }

  // Takes 1 for A: up to 26 for Z:. The range is checked first, so that the sum stays within the
  // letters; a letter without a drive gives null as well.
  DescribedDrive* DriveByNumber(DWORD number) {
    if (number < 1 || number > 26) return nullptr;
    return machine_.FindDrive(static_cast<char>('A' + number - 1));
  }
};

// Answers the CD-ROM driver's requests, which count drives from 0 for A:. Each request is noted,
// then answered by Answer, and a byte count set in the machine replaces the real one, also when
// the request failed.
class Int2f : public DescribedDevice {
 public:
  using DescribedDevice::DescribedDevice;

  IoResult Control(DWORD code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
    machine_.events.push_back(ControlEvent(name_, code, in));
    IoResult result = Answer(code, in, out);
    if (machine_.int2fBytesReturned) result.bytes = *machine_.int2fBytesReturned;
    return result;
  }

 private:
  IoResult Answer(DWORD code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    if (code == INT2F_CD_READ_SECTOR) return ReadSector(in);
    // Every request other than a sector read consists of one byte, the drive's index.
    if (in.size() != 1) return {ERROR_INVALID_PARAMETER, 0};
    DescribedDrive* drive = machine_.FindDrive(static_cast<char>('A' + in[0]));
    if (code == INT2F_CD_CHECK_DRIVE) {
      if (out.size() != 1) return {ERROR_INVALID_PARAMETER, 0};
      // A letter without a drive is answered with 0 in a call that succeeds. A reply set for the
      // drive wins over the one its type would give.
      out[0] = drive == nullptr ? 0 : drive->cdCheckReply.value_or(drive->type == DRIVE_CDROM ? 1 : 0);
      if (drive != nullptr && drive->cdCheckFails) {
        out[0] = 1;  // a failed request may still leave a "yes" behind
        return {ERROR_GEN_FAILURE, 0};
      }
      return {NO_ERROR, 1};
    }
    if (code == INT2F_CD_VOLUME_SIZE) {
      if (out.size() != sizeof(CdVolumeSizeReply)) return {ERROR_INVALID_PARAMETER, 0};
      std::memset(out.data(), 0xEE, out.size());  // what a failed request leaves
      if (!Serves(drive) || drive->cdVolumeSizeFails) return {ERROR_GEN_FAILURE, 0};
      // A size set for the drive comes first; otherwise it is the number of whole CD sectors on
      // the medium, or 0 without a disc.
      CdVolumeSizeReply reply{0x5A, drive->cdVolumeSize.value_or(
                                        drive->medium ? static_cast<DWORD>(drive->medium->Size() / CdSectorSize) : 0)};
      std::memcpy(out.data(), &reply, sizeof reply);
      return {NO_ERROR, sizeof reply};
    }
    return {ERROR_INVALID_FUNCTION, 0};
  }

  // Goes by the same reply as the drive check: a CD-ROM drive set to answer 0 is not served, and
  // another type set to answer 1 is.
  bool Serves(const DescribedDrive* drive) const {
    return drive != nullptr && drive->cdCheckReply.value_or(drive->type == DRIVE_CDROM ? 1 : 0) == 1;
  }

  IoResult ReadSector(std::span<const std::uint8_t> in) {
    if (in.size() != sizeof(CdReadRequest)) return {ERROR_INVALID_PARAMETER, 0};
    CdReadRequest request;
    std::memcpy(&request, in.data(), sizeof request);
    DescribedDrive* drive = machine_.FindDrive(static_cast<char>('A' + request.driveIndex));
    // A request reads exactly one sector; longer reads take one request each.
    if (!Serves(drive) || request.count != 1) return {ERROR_INVALID_PARAMETER, 0};
    if (!IsLowMemory(request.buffer, CdSectorSize)) return {ERROR_NOACCESS, 0};
    auto* into = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(request.buffer));
    const IoResult got =
        machine_.ReadMedium(*drive, std::uint64_t{request.sector} * CdSectorSize, {into, CdSectorSize}, CdSectorSize);
    // The medium's own error goes back unchanged here, where the DOS calls turn it into a DOS
    // code.
    if (got.error != NO_ERROR) return got;
    if (got.bytes != CdSectorSize) return {ERROR_SECTOR_NOT_FOUND, 0};
    // The sector went straight to the address in the request, so no bytes are counted as output.
    return {NO_ERROR, 0};
  }
};

}  // namespace

// The caller owns the device, but the machine and the drive are only referred to and must live
// longer than it.
std::unique_ptr<Device> DescribedVolume(DescribedMachine& machine, DescribedDrive& drive, std::string name,
                                        DWORD access, DWORD share) {
  return std::make_unique<Volume>(machine, drive, std::move(name), access, share);
}
std::unique_ptr<Device> DescribedVwin32(DescribedMachine& machine, std::string name, DWORD access, DWORD share) {
  return std::make_unique<Vwin32>(machine, std::move(name), access, share);
}
std::unique_ptr<Device> DescribedInt2f(DescribedMachine& machine, std::string name, DWORD access, DWORD share) {
  return std::make_unique<Int2f>(machine, std::move(name), access, share);
}

// A failure set for the chosen pass comes first, then parameters given for it, then figures worked
// out from the medium. Without any of these there is no answer, which the device reports as not
// ready.
std::optional<DosDeviceParams> DosParamsOf(const DescribedDrive& drive, bool pass1) {
  if (pass1 ? drive.dosMediumFails : drive.dosDefaultsFails) return std::nullopt;
  const std::optional<DosDeviceParams>& given = pass1 ? drive.dosMedium : drive.dosDefaults;
  if (given) return given;
  if (!drive.medium) return std::nullopt;
  // From the medium: 63 sectors a track, 255 heads; a count that does not
  // fit 16 bits goes to the huge total.
  const std::uint64_t sectors = drive.medium->Size() / drive.bytesPerSector;
  DosDeviceParams p;
  p.deviceType = 5;
  p.deviceAttributes = drive.type == DRIVE_FIXED ? 1 : 0;
  p.bytesPerSector = static_cast<WORD>(drive.bytesPerSector);
  p.sectorsPerTrack = 63;
  p.heads = 255;
  // Counts whole cylinders of 16065 sectors: 1000000 sectors give 62. The sectors left over appear
  // only in the totals below.
  p.cylinders = static_cast<WORD>(sectors / (63 * 255));
  // At most one of the totals is filled: 65535 sectors go here, while 65536 leave 0 here and go to
  // hugeSectors.
  p.totalSectors = sectors < 0x10000 ? static_cast<WORD>(sectors) : 0;
  p.hugeSectors = sectors < 0x10000 ? 0 : static_cast<DWORD>(sectors);
  return p;
}

}  // namespace win32
