/*
 * Checks what GetDriveGeometry answers on both Windows families, with a described machine in place
 * of real drives. A fixture per family picks the machine and runs LDiskIOInit on it; the tests
 * then attach drives, set the replies or failures these give, and compare the record and the
 * logged calls. Many start from kPrevious, so a field that the routine skips keeps a recognisable
 * old value. Drive numbers count from 1 for A:, so 3, 4 and 5 mean C:, D: and E:.
 */
#include <optional>

#include "disk/disk_test_support.h"

namespace {

using win32::DescribedMachine;
using win32::DosDeviceParams;

// A record that a previous drive filled, so that "untouched" shows.
constexpr TDriveGeometry kPrevious{mkFloppy, 1, 80, 2, 18, 4096, 2880};

bool Same(const TDriveGeometry& a, const TDriveGeometry& b) { return a == b; }

// Takes the cylinders as 64 bits, as DISK_GEOMETRY holds them, so that a test can describe a count
// beyond 2^32. The other arguments follow the order of the structure.
DISK_GEOMETRY Geometry(std::int64_t cylinders, MEDIA_TYPE type, DWORD tracks, DWORD sectors, DWORD bytes) {
  return DISK_GEOMETRY{{cylinders}, type, tracks, sectors, bytes};
}

class GeometryNT : public DiskTest {
 protected:
  // Start-up notes the Windows family, so it has to run after the base class has its machine and
  // before the first request.
  void SetUp() override { LDiskIOInit(); }
  // Every volume handle the requests opened was closed again.
  void ExpectVolumesClosed() { EXPECT_EQ(machine.OpenDevices(), 0); }
};

TEST_F(GeometryNT, DiskKindAndRemovableFollowTheMediaType) {
  struct Row {
    MEDIA_TYPE type;
    std::uint16_t kind;
    std::uint16_t removable;
  };
  const Row rows[] = {{FixedMedia, mkFixed, 0},
                      {RemovableMedia, mkRemovable, 1},
                      {Unknown, mkUnknown, 0},
                      {F3_1Pt44_512, mkFloppy, 1},
                      {1, mkFloppy, 1},
                      {10, mkFloppy, 1},
                      {13, mkFloppy, 1},
                      {22, mkFloppy, 1},
                      {25, kPrevious.MediaKind, 0}};
  auto& drive = AddDisk('E', 16);
  for (const Row& row : rows) {
    SCOPED_TRACE("media type " + std::to_string(row.type));
    drive.geometry = Geometry(100, row.type, 4, 8, 512);
    // A fresh copy for each row; otherwise the last row would show the kind left by the row before
    // it.
    TDriveGeometry geo = kPrevious;
    ASSERT_TRUE(GetDriveGeometry(5, geo));
    EXPECT_EQ(geo.MediaKind, row.kind);
    EXPECT_EQ(geo.Removable, row.removable);
    EXPECT_EQ(geo.Cylinders, 100u);
    EXPECT_EQ(geo.TracksPerCylinder, 4u);
    EXPECT_EQ(geo.SectorsPerTrack, 8u);
    EXPECT_EQ(geo.BytesPerSector, 512u);
    // 100 cylinders * 4 tracks * 8 sectors = 3200.
    EXPECT_EQ(geo.TotalSectors, 3200u);
  }
  ExpectVolumesClosed();
}

// Disks past 2 TiB of 512-byte sectors: the count is the whole product of
// the 64-bit cylinders; the Cylinders field keeps their low 32 bits.
TEST_F(GeometryNT, CountsTheWholeProductOfCylindersTracksAndSectors) {
  struct Row {
    std::int64_t cylinders;
    DWORD tracks, sectors;
    std::uint32_t cylindersField;
    std::uint64_t total;
  };
  // Each row breaks a different 32-bit shortcut. In the second, 0x10000 * 0x10000 is already 2^32,
  // so a 32-bit product would come out as 0; in the third it would come out as 0x10000, which
  // looks plausible. In the last, the cylinders are 0x180000000, whose low half is 0x80000000, so
  // the field differs from the count although tracks and sectors are 1.
  const Row rows[] = {
      {(std::int64_t{7} << 32) + 1000, 255, 63, 1000, ((std::uint64_t{7} << 32) + 1000) * 255 * 63},
      {0x10000, 0x10000, 3, 0x10000, std::uint64_t{3} << 32},
      {0x10001, 0x10000, 1, 0x10001, (std::uint64_t{1} << 32) + 0x10000},
      {std::int64_t{3} << 31, 1, 1, 0x80000000u, std::uint64_t{3} << 31},  // 3 TiB
  };
  auto& drive = AddDisk('E', 16);
  auto& cd = AddDisk('D', 16, 2048, DRIVE_CDROM);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.total);
    drive.geometry = Geometry(r.cylinders, FixedMedia, r.tracks, r.sectors, 512);
    cd.geometry = Geometry(r.cylinders, RemovableMedia, r.tracks, r.sectors, 2048);
    TDriveGeometry geo{};
    ASSERT_TRUE(GetDriveGeometry(5, geo));
    EXPECT_EQ(geo.Cylinders, r.cylindersField);
    EXPECT_EQ(geo.TotalSectors, r.total);
    // The CD-ROM path computes its total separately from the disk path, so it gets the same rows.
    // Its Cylinders field is not compared, since that path answers 0 there.
    ASSERT_TRUE(GetDriveGeometry(4, geo));
    EXPECT_EQ(geo.TotalSectors, r.total);
  }
}

TEST_F(GeometryNT, CdRomAnswersSizeAndSectorAloneOrTheFallbackWithFalse) {
  auto& cd = AddDisk('D', 16, 2048, DRIVE_CDROM);
  cd.geometry = Geometry(1000, RemovableMedia, 64, 32, 2048);
  TDriveGeometry geo = kPrevious;
  ASSERT_TRUE(GetDriveGeometry(4, geo));
  // The whole record is written: the old 80, 2 and 18 become 0, and the total is 1000 * 64 * 32 =
  // 2,048,000 sectors.
  EXPECT_TRUE(Same(geo, TDriveGeometry{mkCDRom, 1, 0, 0, 0, 2048, 1000u * 64 * 32}));
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\D:", IOCTL_CDROM_GET_DRIVE_GEOMETRY), 1);

  cd.geometryFails = true;  // no disc
  geo = kPrevious;
  // Unlike a disk that fails, a CD-ROM drive without an answer still overwrites the record, so a
  // caller must go by the result and not by a filled record.
  EXPECT_FALSE(GetDriveGeometry(4, geo));
  EXPECT_TRUE(Same(geo, TDriveGeometry{mkCDRom, 1, 0, 0, 0, 2048, 358400}));
  ExpectVolumesClosed();
}

// Three stages of failure: E: refuses to open, F: opens but its request fails, and G: does not
// exist.
TEST_F(GeometryNT, FailuresBeforeAnAnswerLeaveTheRecordUntouched) {
  auto& unopenable = AddDisk('E', 16);
  unopenable.openError = ERROR_ACCESS_DENIED;
  auto& empty = AddDisk('F', 16, 512, DRIVE_REMOVABLE);
  empty.medium = nullptr;  // a card reader without a card
  TDriveGeometry geo = kPrevious;
  EXPECT_FALSE(GetDriveGeometry(5, geo));
  EXPECT_TRUE(Same(geo, kPrevious));
  EXPECT_FALSE(GetDriveGeometry(6, geo));
  EXPECT_TRUE(Same(geo, kPrevious));
  EXPECT_FALSE(GetDriveGeometry(7, geo));  // no drive G: at all
  EXPECT_TRUE(Same(geo, kPrevious));
  // The one logged request proves that F: got past the open and failed at the geometry request
  // itself.
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\F:", IOCTL_DISK_GET_DRIVE_GEOMETRY), 1);
  ExpectVolumesClosed();
}

TEST_F(GeometryNT, OpensTheVolumeForSharedReadingOnly) {
  AddDisk('E', 16);
  TDriveGeometry geo{};
  ASSERT_TRUE(GetDriveGeometry(5, geo));
  ASSERT_EQ(machine.Count("CreateFileA", "\\\\.\\E:"), 1);
  // The count asserted above guarantees a match, so the iterator can be dereferenced.
  const win32::Event& open =
      *std::find_if(machine.events.begin(), machine.events.end(), [](const auto& e) { return e.call == "CreateFileA"; });
  EXPECT_EQ(open.access, GENERIC_READ);
  EXPECT_EQ(open.share, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(open.disposition, OPEN_EXISTING);
}

// The family is settled in the constructor because SetUp's LDiskIOInit reads it from the machine.
class Geometry9x : public DiskTest {
 protected:
  Geometry9x() : DiskTest(DescribedMachine::Windows98()) {}
  void SetUp() override { LDiskIOInit(); }
};

TEST_F(Geometry9x, CdRomOfTheDriverIsReadyWithOrWithoutItsSize) {
  auto& cd = AddDisk('D', 4, 2048, DRIVE_CDROM);
  cd.cdVolumeSize = 1;  // reply bytes 1 to 4: 1 0 0 0; byte 0 is not 0 and plays no part
  TDriveGeometry geo = kPrevious;
  ASSERT_TRUE(GetDriveGeometry(4, geo));
  EXPECT_TRUE(Same(geo, TDriveGeometry{mkCDRom, 1, 0, 0, 0, 2048, 1}));
  cd.cdVolumeSizeFails = true;
  geo = kPrevious;
  // A missing size is no failure here: the answer stays true with the fallback total, whereas the
  // NT family answers false with the same record.
  ASSERT_TRUE(GetDriveGeometry(4, geo));
  EXPECT_TRUE(Same(geo, TDriveGeometry{mkCDRom, 1, 0, 0, 0, 2048, 358400}));
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\vwin32"), 0);
  EXPECT_EQ(DiskState().LastCdCheckDrive, -1);  // the reads' cache is theirs alone
}

// One case for the two-pass request: what each pass replies, and the answer and full record that
// must come of it.
struct PassRow {
  const char* name;
  std::optional<DosDeviceParams> pass1, pass2;  // nothing: that pass fails
  bool answer;
  TDriveGeometry expected;  // from kPrevious
};

TEST_F(Geometry9x, TwoPassesGiveTheLargestCountsAndPass2TheRest) {
  // The values run: device type, an attribute whose 0 gives Removable 1, cylinders, bytes per
  // sector, the small sector count, sectors per track, heads, and the huge sector count. With both
  // counts 0 the total is the product, here 1000 * 16 * 63.
  const DosDeviceParams card{5, 0, 1000, 512, 0, 63, 16, 0};  // product 1,008,000
  const DosDeviceParams huge1{5, 1, 10, 512, 0, 63, 16, 3000000};
  const DosDeviceParams small2{5, 1, 10, 512, 40000, 63, 16, 50000};
  const DosDeviceParams kb{5, 1, 2, 1024, 100, 9, 2, 0};
  const DosDeviceParams type6Fixed{6, 1, 2, 512, 100, 9, 2, 0};
  const DosDeviceParams type9Removable{9, 0, 2, 512, 100, 9, 2, 0};
  const DosDeviceParams type12{12, 0, 2, 512, 100, 9, 2, 0};
  const DosDeviceParams floppy{7, 0, 80, 512, 2880, 18, 2, 0};
  // Sector size and total take the larger value of the two passes; the other fields come from pass
  // 2 alone. So when pass 2 fails, kind, Removable and the 80, 2, 18 layout stay from kPrevious,
  // while size and total hold what pass 1 gave, or 0 if it failed too. Where the small count is
  // 100, it wins over the product 2 * 2 * 9 = 36.
  const PassRow rows[] = {
      {"pass 1 fails, pass 2 answers", std::nullopt, card, true, {mkFixed, 1, 1000, 16, 63, 512, 1008000}},
      {"pass 1's huge total wins", huge1, small2, true, {mkFixed, 0, 10, 16, 63, 512, 3000000}},
      {"larger sector of pass 1",
       DosDeviceParams{5, 1, 2, 2048, 100, 9, 2, 0},
       DosDeviceParams{5, 1, 2, 512, 100, 9, 2, 0},
       true,
       {mkFixed, 0, 2, 2, 9, 2048, 100}},
      {"larger sector of pass 2",
       DosDeviceParams{5, 1, 2, 512, 100, 9, 2, 0},
       kb,
       true,
       {mkFixed, 0, 2, 2, 9, 1024, 100}},
      {"type 6 not removable", std::nullopt, type6Fixed, true, {mkUnknown, 0, 2, 2, 9, 512, 100}},
      {"type 9 removable", std::nullopt, type9Removable, true, {mkRemovable, 1, 2, 2, 9, 512, 100}},
      {"type 12 keeps the kind", std::nullopt, type12, true, {kPrevious.MediaKind, 1, 2, 2, 9, 512, 100}},
      {"floppy type 7", std::nullopt, floppy, true, {mkFloppy, 1, 80, 2, 18, 512, 2880}},
      {"both fail", std::nullopt, std::nullopt, false, {kPrevious.MediaKind, 1, 80, 2, 18, 0, 0}},
      {"pass 2 fails", huge1, std::nullopt, false, {kPrevious.MediaKind, 1, 80, 2, 18, 512, 3000000}},
  };
  auto& drive = AddDisk('C', 16);
  for (const PassRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The drive is shared by all rows, so both flags and both replies are set each time; an empty
    // optional turns into a failing pass.
    drive.dosMediumFails = !row.pass1;
    drive.dosDefaultsFails = !row.pass2;
    drive.dosMedium = row.pass1;
    drive.dosDefaults = row.pass2;
    TDriveGeometry geo = kPrevious;
    EXPECT_EQ(GetDriveGeometry(3, geo), row.answer);
    EXPECT_TRUE(Same(geo, row.expected)) << geo.MediaKind << " " << geo.Removable << " " << geo.Cylinders << " "
                                         << geo.TracksPerCylinder << " " << geo.SectorsPerTrack << " "
                                         << geo.BytesPerSector << " " << geo.TotalSectors;
  }
}

TEST_F(Geometry9x, AsksForTheMediumThenTheDefaultsWithCarrySet) {
  AddDisk('C', 16);
  TDriveGeometry geo{};
  ASSERT_TRUE(GetDriveGeometry(3, geo));
  std::vector<DIOC_REGISTERS> sent;
  for (const auto& e : machine.events)
    if (e.call == "DeviceIoControl" && e.target == "\\\\.\\vwin32") sent.push_back(e.Registers());
  ASSERT_EQ(sent.size(), 2u);
  // EBX carries the drive number counted from 1, not an index from 0. The carry goes in set, so a
  // call that returns without touching the flags reads as a failure.
  for (const DIOC_REGISTERS& r : sent) {
    EXPECT_EQ(r.reg_EBX, 3u);
    EXPECT_EQ(r.reg_ECX, 0x0860u);
    EXPECT_EQ(r.reg_EAX, 0x440Du);
    EXPECT_EQ(r.reg_Flags, CARRY_FLAG);
  }
  EXPECT_EQ(sent[0].reg_EDX, sent[1].reg_EDX);  // one block serves both passes
  EXPECT_EQ(machine.Count("DeviceIoControl", "\\\\.\\INT2F.VXD", INT2F_CD_CHECK_DRIVE), 1);
}

TEST_F(Geometry9x, WithoutVwin32AnswersFalseWithNoSize) {
  // SetUp has already opened the devices, so start-up must be undone and run again for the absence
  // of VWIN32 to take effect.
  LDiskIOResetForTesting();
  machine.vwin32Present = false;
  LDiskIOInit();
  AddDisk('C', 16);
  TDriveGeometry geo = kPrevious;
  EXPECT_FALSE(GetDriveGeometry(3, geo));
  // Size and total are cleared before the passes and nothing fills them again, while the kind
  // keeps its old value.
  EXPECT_EQ(geo.TotalSectors, 0u);
  EXPECT_EQ(geo.BytesPerSector, 0u);
  EXPECT_EQ(geo.MediaKind, kPrevious.MediaKind);
}

}  // namespace
