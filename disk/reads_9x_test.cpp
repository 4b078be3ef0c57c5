/*
 * Checks the sector reads of the 9x family: which device a read goes to, what its registers carry,
 * and when it fails. ReadSectors first refuses runs beyond 32 bits, then asks the CD-ROM driver
 * about a drive it did not read last, and then picks the driver, function 7305h or INT 25h. The
 * tests compare the bytes read with the described medium and inspect the logged requests, so a
 * read by the wrong path shows even if its data is right.
 */
#include <memory>
#include <vector>

#include "disk/disk_test_support.h"

namespace {

using win32::DescribedMachine;

// Keeps the order of sending and leaves out requests with another code, so an empty result means
// that this form of read was not used.
std::vector<DIOC_REGISTERS> Sent(const DescribedMachine& machine, DWORD code) {
  std::vector<DIOC_REGISTERS> sent;
  for (const auto& e : machine.events)
    if (e.call == "DeviceIoControl" && e.target == "\\\\.\\vwin32" && e.code == code) sent.push_back(e.Registers());
  return sent;
}

class Reads9x : public DiskTest {
 protected:
  explicit Reads9x(win32::DescribedVersion version = DescribedMachine::Windows98()) : DiskTest(std::move(version)) {
    // B: and D: surround C: on purpose. INT 25h takes index 2 for C: and 7305h takes number 3;
    // mixing them up would reach a neighbour that exists.
    AddDisk('B', 16);
    AddDisk('C', 16);
    AddDisk('D', 16);
  }
  void SetUp() override { LDiskIOInit(); }
};

class Reads95 : public Reads9x {
 protected:
  // Start-up must find no function 7305h in this version, which leaves INT 25h for the disk reads.
  Reads95() : Reads9x({VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, ""}) {}
};

TEST_F(Reads95, WithoutTheExtendedReadUsesInt25WithTheDriveIndex) {
  ASSERT_FALSE(DiskState().HasFat32Api);
  LowBuffer buffer(3 * 512);
  ASSERT_TRUE(ReadSectors(3, 5, 3, buffer.data()));
  // Sectors 5 to 7 are the 1536 bytes from offset 2560.
  EXPECT_EQ(buffer.Bytes(0, 3 * 512), Expected('C', 5 * 512, 3 * 512));
  const auto sent = Sent(machine, VWIN32_DIOC_DOS_INT25);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].reg_EAX, 2u);
  EXPECT_EQ(sent[0].reg_ECX, 0x0000FFFFu);
  EXPECT_EQ(sent[0].reg_EDX, 0u);
  EXPECT_EQ(sent[0].reg_Flags, 0u);
  EXPECT_TRUE(Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO).empty());
}

TEST_F(Reads9x, WithTheExtendedReadUses7305WithTheDriveNumber) {
  ASSERT_TRUE(DiskState().HasFat32Api);
  LowBuffer buffer(3 * 512);
  ASSERT_TRUE(ReadSectors(3, 5, 3, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 3 * 512), Expected('C', 5 * 512, 3 * 512));
  const auto sent = Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].reg_EDX, 3u);
  EXPECT_EQ(sent[0].reg_EAX, 0x7305u);
  EXPECT_EQ(sent[0].reg_ECX, 0xFFFFFFFFu);
  EXPECT_EQ(sent[0].reg_ESI, 0u);
  EXPECT_EQ(sent[0].reg_Flags, 0u);
  EXPECT_TRUE(Sent(machine, VWIN32_DIOC_DOS_INT25).empty());
}

TEST_F(Reads9x, CarryOrAFailedCallAnswersFalse) {
  // Sector 6 lies inside the run 5 to 7 but outside 7 to 9, so only the first read meets it.
  machine.FindDrive('C')->badSectors = {{6}};
  LowBuffer buffer(3 * 512);
  EXPECT_FALSE(ReadSectors(3, 5, 3, buffer.data()));  // carry set
  EXPECT_TRUE(ReadSectors(3, 7, 3, buffer.data()));
  // With the carry clear, only the result of DeviceIoControl tells of the failure; the read has to
  // check both.
  machine.vwin32CallsFail = true;  // answers zero with the carry clear
  EXPECT_FALSE(ReadSectors(3, 7, 3, buffer.data()));
}

TEST_F(Reads9x, WithoutVwin32EveryDiskReadFails) {
  LDiskIOResetForTesting();
  machine.vwin32Present = false;
  LDiskIOInit();
  LowBuffer buffer(512);
  EXPECT_FALSE(ReadSectors(3, 0, 1, buffer.data()));
  // Called directly too, so the extended read is covered whichever path ReadSectors chose.
  EXPECT_FALSE(ReadSectorsFat32(3, 0, 1, buffer.data()));
}

TEST_F(Reads9x, BufferAbove4GiBFailsInsteadOfLosingItsHighBits) {
  // An ordinary heap block, where the other tests use LowBuffer: its address does not fit the
  // 32-bit packet field, and the read must stop before it sends anything.
  auto high = std::make_unique<std::uint8_t[]>(512);
  if (reinterpret_cast<std::uintptr_t>(high.get()) <= 0xFFFFFFFFu) GTEST_SKIP() << "the heap lies below 4 GiB here";
  EXPECT_FALSE(ReadSectors(3, 0, 1, high.get()));
  EXPECT_TRUE(Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO).empty());
}

class Reads9xWithCd : public Reads9x {
 protected:
  Reads9xWithCd() { AddDisk('E', 8, 2048, DRIVE_CDROM); }
  // Counts the driver checks for one drive, told apart by the single input byte, the index from 0:
  // 4 for E:, 2 for C:.
  int Checks(BYTE index) {
    int n = 0;
    for (const auto& e : machine.events)
      if (e.target == "\\\\.\\INT2F.VXD" && e.code == INT2F_CD_CHECK_DRIVE && e.input == std::vector<BYTE>{index}) ++n;
    return n;
  }
};

TEST_F(Reads9xWithCd, AsksTheDriverOncePerNewDrive) {
  LowBuffer buffer(2 * 2048);
  ASSERT_TRUE(ReadSectors(5, 1, 2, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 4096), Expected('E', 2048, 4096));
  ASSERT_TRUE(ReadSectors(5, 3, 1, buffer.data()));
  EXPECT_EQ(Checks(4), 1);
  // The cache holds one drive only, so reading C: displaces E: and the next read of E: asks again.
  ASSERT_TRUE(ReadSectors(3, 0, 1, buffer.data()));
  EXPECT_EQ(Checks(2), 1);
  ASSERT_TRUE(ReadSectors(5, 0, 1, buffer.data()));
  EXPECT_EQ(Checks(4), 2);
}

TEST_F(Reads9xWithCd, ACdIsNeverReadThroughVwin32NorADiskThroughTheDriver) {
  LowBuffer buffer(2048);
  ASSERT_TRUE(ReadSectors(5, 0, 1, buffer.data()));
  EXPECT_TRUE(Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO).empty());
  ASSERT_TRUE(ReadSectors(3, 0, 1, buffer.data()));
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\INT2F.VXD", INT2F_CD_READ_SECTOR), 1);
  EXPECT_EQ(Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO).size(), 1u);
}

TEST_F(Reads9xWithCd, CachedAnswerHoldsWhileTheSameDriveIsRead) {
  LowBuffer buffer(2048);
  ASSERT_TRUE(ReadSectors(5, 0, 1, buffer.data()));
  // The driver stops claiming E:: the read still goes to the driver (which
  // now refuses it), not to VWIN32, and the driver is not asked again.
  machine.FindDrive('E')->cdCheckReply = 0;
  EXPECT_FALSE(ReadSectors(5, 1, 1, buffer.data()));
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\INT2F.VXD", INT2F_CD_READ_SECTOR), 2);
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\INT2F.VXD", INT2F_CD_CHECK_DRIVE), 1);
  EXPECT_TRUE(Sent(machine, VWIN32_DIOC_DOS_DRIVEINFO).empty());
}

// The 9x requests carry 32-bit sector numbers: a run that reaches past them
// fails before any request, on every path.
TEST_F(Reads9x, ARunPastSector4294967295IsNotRequested) {
  win32::DescribedDrive big{.letter = 'E'};
  // Four sectors beyond 2^32 exist on both media, so the refusals below cannot come from the end
  // of the medium. Cut to 32 bits, sector 2^32 would become 0 and be read without complaint.
  big.medium = win32::MarkedZeros((std::uint64_t{1} << 32) * 512 + 4 * 512, {});
  machine.AddDrive(big);
  win32::DescribedDrive cd{.letter = 'F', .type = DRIVE_CDROM, .bytesPerSector = 2048};
  cd.medium = win32::MarkedZeros((std::uint64_t{1} << 32) * 2048 + 4 * 2048, {});
  machine.AddDrive(cd);
  LowBuffer buffer(2 * 2048);
  for (const std::uint8_t drive : {5, 6}) {
    SCOPED_TRACE(drive);
    // The last sector that 32 bits can name is still readable by itself; a second one after it
    // crosses the limit.
    ASSERT_TRUE(ReadSectors(drive, 0xFFFFFFFFu, 1, buffer.data()));
    // Drops the requests of the good read, so that the count of 0 speaks for the two refused runs
    // alone.
    machine.events.clear();
    EXPECT_FALSE(ReadSectors(drive, 0xFFFFFFFFu, 2, buffer.data()));
    EXPECT_FALSE(ReadSectors(drive, std::uint64_t{1} << 32, 1, buffer.data()));
    EXPECT_EQ(machine.Count("DeviceIoControl"), 0);
  }
}

}  // namespace
