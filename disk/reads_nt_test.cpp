/*
 * Each test describes drives on a pretend Windows NT machine, calls ReadSectors, and then compares
 * three things: the bytes that reached the caller's buffer, the Win32 calls the machine recorded,
 * and the handle state the module keeps. Init runs before a test adds its drives, and the event
 * log grows until a test clears it, so expected call counts are running totals. Drives are passed
 * by number, 5 for E: and 6 for F:. Later tests change a drive between two reads to pin down when
 * the held handle and its sector size may be used again.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "disk/disk_test_support.h"

namespace {

// Gives the size asked of each ReadFile in call order, not the size delivered: a piece that comes
// up short still counts in full here.
std::vector<std::size_t> ReadSizes(const win32::DescribedMachine& machine) {
  std::vector<std::size_t> sizes;
  for (const auto& e : machine.events)
    if (e.call == "ReadFile") sizes.push_back(e.size);
  return sizes;
}

std::vector<std::uint64_t> ReadOffsets(const win32::DescribedMachine& machine) {
  std::vector<std::uint64_t> offsets;
  for (const auto& e : machine.events)
    if (e.call == "ReadFile") offsets.push_back(e.offset);
  return offsets;
}

class ReadsNT : public DiskTest {
 protected:
  // Start-up comes before any AddDisk. That is fine on NT, where init opens no device, and it
  // leaves the CreateFileA count at zero for the tests below.
  void SetUp() override { LDiskIOInit(); }
};

TEST_F(ReadsNT, ReadsInPiecesOfAtMost1000SectorsFromOneSeek) {
  struct Row {
    std::uint16_t count;
    std::vector<std::size_t> pieces;
  };
  const Row rows[] = {{1, {512}}, {1000, {512000}}, {1001, {512000, 512}}, {4000, {512000, 512000, 512000, 512000}}};
  AddDisk('E', 5000);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    // The log is cumulative, so without this the second row would also see the first row's pieces.
    machine.events.clear();
    // The extra 512 bytes are a guard sector that must still be untouched after the read.
    LowBuffer buffer(std::size_t{row.count} * 512 + 512);
    ASSERT_TRUE(ReadSectors(5, 7, row.count, buffer.data()));
    EXPECT_EQ(ReadSizes(machine), row.pieces);
    EXPECT_EQ(buffer.Bytes(0, row.count * 512u), Expected('E', 7 * 512, row.count * 512u));
    EXPECT_TRUE(buffer.Untouched(row.count * 512u, 512));
    // The pieces follow one another from the one seek.
    std::uint64_t at = 7 * 512;
    for (std::uint64_t offset : ReadOffsets(machine)) {
      EXPECT_EQ(offset, at);
      // Stepping by a full piece is right for every offset, because only the last piece may be
      // smaller. For 1001 sectors from sector 7 the offsets are 3584 and 515584.
      at += 512000;
    }
  }
}

TEST_F(ReadsNT, ShortSecondPieceKeepsWhatCameAndAnswersFalse) {
  auto& drive = AddDisk('E', 5000);
  // This is byte 563207, which is 51207 bytes into the second piece and 7 bytes into a sector, so
  // the cut falls on no sector boundary.
  const std::size_t shortBy = 512000 + 100 * 512 + 7;  // inside the second piece
  drive.shortReadAt = shortBy;
  LowBuffer buffer(2000 * 512);
  EXPECT_FALSE(ReadSectors(5, 0, 2000, buffer.data()));
  EXPECT_EQ(ReadSizes(machine), (std::vector<std::size_t>{512000, 512000}));
  // Even the 7 bytes of the broken sector are handed over; what lies behind them stays as it was.
  EXPECT_EQ(buffer.Bytes(0, shortBy), Expected('E', 0, shortBy));
  EXPECT_TRUE(buffer.Untouched(shortBy, 2000 * 512 - shortBy));
}

TEST_F(ReadsNT, FailingPieceWritesNothingOfItselfAndTheHandleStays) {
  auto& drive = AddDisk('E', 5000);
  // Sector 1500 lies in the second piece, which covers sectors 1000 to 1999.
  drive.badSectors = {{1500, 1}};  // fails once, then reads
  LowBuffer buffer(3000 * 512);
  EXPECT_FALSE(ReadSectors(5, 0, 3000, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 512000), Expected('E', 0, 512000));
  // The 500 good sectors ahead of the bad one are held back too: a piece that fails outright
  // delivers nothing, unlike one that comes up short.
  EXPECT_TRUE(buffer.Untouched(512000, 2000 * 512));
  EXPECT_EQ(ReadSizes(machine).size(), 2u);  // nothing after the failing piece
  const int opens = machine.Count("CreateFileA");
  EXPECT_TRUE(ReadSectors(5, 0, 3000, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 3000 * 512), Expected('E', 0, 3000 * 512));
  // An equal count of opens shows that the retry went through the handle that had just failed a
  // read.
  EXPECT_EQ(machine.Count("CreateFileA"), opens);
}

TEST_F(ReadsNT, FailingSeekAnswersFalseBeforeAnyRead) {
  auto& drive = AddDisk('E', 16);
  drive.seekFails = true;
  LowBuffer buffer(512);
  EXPECT_FALSE(ReadSectors(5, 3, 1, buffer.data()));
  EXPECT_TRUE(buffer.Untouched(0, 512));
  EXPECT_TRUE(ReadSizes(machine).empty());
  // A failed seek does not cost the handle either; only the answer is false.
  EXPECT_NE(DiskState().NtDriveHandle, INVALID_HANDLE_VALUE);
}

TEST_F(ReadsNT, KeepsOneHandleAndReopensOnlyForAnotherDrive) {
  AddDisk('E', 16);
  AddDisk('F', 16);
  LowBuffer buffer(512);
  const auto opensOf = [&](const char* v) { return machine.Count("CreateFileA", v); };
  const auto queriesOf = [&](const char* v) { return machine.Count("DeviceIoControl", v); };

  ASSERT_TRUE(ReadSectors(5, 1, 1, buffer.data()));
  ASSERT_TRUE(ReadSectors(5, 2, 1, buffer.data()));
  EXPECT_EQ(opensOf("\\\\.\\E:"), 2);  // the read's own handle and the geometry's
  EXPECT_EQ(queriesOf("\\\\.\\E:"), 1);
  // Of the two handles opened, the geometry's is closed again within the read, and the read's own
  // is kept.
  EXPECT_EQ(machine.OpenDevices(), 1);

  ASSERT_TRUE(ReadSectors(6, 1, 1, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 512), Expected('F', 512, 512));
  // One close belongs to the geometry request, the other to the held handle, which gives way when
  // F: is read.
  EXPECT_EQ(machine.Count("CloseHandle", "\\\\.\\E:"), 2);
  EXPECT_EQ(machine.OpenDevices(), 1);

  ASSERT_TRUE(ReadSectors(5, 1, 1, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 512), Expected('E', 512, 512));
  // Going back to E: costs another two opens and one query, since only one drive's handle is held
  // at a time.
  EXPECT_EQ(opensOf("\\\\.\\E:"), 4);
  EXPECT_EQ(queriesOf("\\\\.\\E:"), 2);
}

TEST_F(ReadsNT, OpensTheVolumeSharingReadingAndWritingAsAMountedCardNeeds) {
  // The card's file system holds its volume for reading and writing; the
  // read's handle and its geometry request's handle are open at once.
  auto& card = AddDisk('E', 16);
  // Windows refuses an open whose share mode excludes access that another handle already has, so
  // both opens must share reading and writing.
  card.mounted = true;
  LowBuffer buffer(2 * 512);
  ASSERT_TRUE(ReadSectors(5, 3, 2, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 2 * 512), Expected('E', 3 * 512, 2 * 512));
  EXPECT_EQ(machine.Count("CreateFileA", "\\\\.\\E:"), 2);
}

TEST_F(ReadsNT, HeldHandleKeepsItsSectorSizeWhenTheMediumChanges) {
  auto& drive = AddDisk('E', 64);
  LowBuffer buffer(2048);
  ASSERT_TRUE(ReadSectors(5, 4, 1, buffer.data()));
  // The same 32768 bytes, now described as 16 sectors of 2048. The test never calls
  // GetDriveGeometry, so nothing tells the module to drop its handle.
  drive.geometry = DISK_GEOMETRY{{16}, RemovableMedia, 1, 1, 2048};
  ASSERT_TRUE(ReadSectors(5, 4, 1, buffer.data()));
  // Sector 4 stays at 4 x 512 = 2048; at the new size it would move to 8192.
  EXPECT_EQ(ReadOffsets(machine), (std::vector<std::uint64_t>{2048, 2048}));
  EXPECT_EQ(machine.Count("DeviceIoControl"), 1);
}

// A card of another sector size in the same drive: the caller sizes its
// buffer from its latest geometry answer, so the read must go by that size.
TEST_F(ReadsNT, ReadsAtTheSectorSizeOfTheCallersLatestGeometryAnswer) {
  struct Row {
    char letter;
    DWORD before, after;
  };
  for (const Row row : {Row{'E', 2048, 512}, Row{'F', 512, 2048}}) {
    SCOPED_TRACE(std::to_string(row.before) + " to " + std::to_string(row.after));
    // 'E' is code 69 and gives 5, 'F' gives 6.
    const auto number = static_cast<std::uint8_t>(row.letter - 64);
    auto& drive = AddDisk(row.letter, 8192000 / row.before, row.before);
    TDriveGeometry geo{};
    ASSERT_TRUE(GetDriveGeometry(number, geo));
    LowBuffer first(TransferBufferSize);
    ASSERT_TRUE(ReadSectors(number, 0, static_cast<std::uint16_t>(TransferBufferSize / row.before), first.data()));

    drive.bytesPerSector = row.after;
    // Other contents under the same letter, so that bytes of the earlier medium cannot pass for
    // the new ones.
    drive.medium = win32::MemoryBytes(DriveBytes('X', 8192000));
    ASSERT_TRUE(GetDriveGeometry(number, geo));
    ASSERT_EQ(geo.BytesPerSector, row.after);
    const auto count = static_cast<std::uint16_t>(TransferBufferSize / row.after);  // the scan's largest chunk
    const std::size_t asked = std::size_t{count} * row.after;
    LowBuffer buffer(8192000 + 512);  // room for what the earlier size would bring
    ASSERT_TRUE(ReadSectors(number, 0, count, buffer.data()));
    EXPECT_EQ(buffer.Bytes(0, asked), Expected('X', 0, asked));
    // Going from 2048 to 512, a read at the old size would bring four times the bytes asked and
    // spill into this part. In the other row it would bring a quarter, which the comparison above
    // catches.
    EXPECT_TRUE(buffer.Untouched(asked, buffer.size() - asked));
  }
}

// The open's own geometry refresh is no answer to the caller: a card
// changed in between is not read until the caller has asked again.
TEST_F(ReadsNT, AMediumChangedSinceTheCallersAnswerIsNotReadUntilItAsksAgain) {
  auto& drive = AddDisk('E', 64);
  TDriveGeometry geo{};
  ASSERT_TRUE(GetDriveGeometry(5, geo));
  drive.bytesPerSector = 2048;
  drive.medium = win32::MemoryBytes(DriveBytes('X', 64 * 2048));
  LowBuffer buffer(4 * 2048);
  // The caller still counts in sectors of 512 while the open finds 2048. Reading on would bring
  // 8192 bytes where the caller expects 2048.
  EXPECT_FALSE(ReadSectors(5, 0, 4, buffer.data()));
  EXPECT_TRUE(buffer.Untouched(0, buffer.size()));

  ASSERT_TRUE(GetDriveGeometry(5, geo));
  ASSERT_TRUE(ReadSectors(5, 0, 4, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 4 * 2048), Expected('X', 0, 4 * 2048));
}

TEST_F(ReadsNT, AGeometryAnswerThatChangedMakesTheNextReadOpenAfresh) {
  auto& drive = AddDisk('E', 64);
  TDriveGeometry geo{};
  LowBuffer buffer(512);
  const auto queries = [&] { return machine.Count("DeviceIoControl"); };
  ASSERT_TRUE(GetDriveGeometry(5, geo));
  ASSERT_TRUE(ReadSectors(5, 0, 1, buffer.data()));
  ASSERT_TRUE(GetDriveGeometry(5, geo));  // the same answer keeps the handle
  ASSERT_TRUE(ReadSectors(5, 1, 1, buffer.data()));
  // Two queries are the test's own and one comes from the first read's open; the second read adds
  // none.
  EXPECT_EQ(queries(), 3);

  drive.medium = win32::MemoryBytes(DriveBytes('X', 128 * 512));  // the same sector size, more sectors
  ASSERT_TRUE(GetDriveGeometry(5, geo));
  ASSERT_EQ(geo.TotalSectors, 128u);
  // Sector 100 exists only on the larger medium, beyond the 64 sectors first described.
  ASSERT_TRUE(ReadSectors(5, 100, 1, buffer.data()));
  EXPECT_EQ(queries(), 5);
  EXPECT_EQ(DiskState().NtDriveGeometry.TotalSectors, 128u);
  EXPECT_EQ(buffer.Bytes(0, 512), Expected('X', 100 * 512, 512));
}

TEST_F(ReadsNT, FailedOpenIsTriedAgainAtTheNextRead) {
  auto& drive = AddDisk('E', 16);
  drive.openError = ERROR_NOT_READY;
  LowBuffer buffer(512);
  EXPECT_FALSE(ReadSectors(5, 0, 1, buffer.data()));
  EXPECT_EQ(DiskState().NtDriveHandle, INVALID_HANDLE_VALUE);
  drive.openError = NO_ERROR;
  EXPECT_TRUE(ReadSectors(5, 0, 1, buffer.data()));
  // Two opens for each read: the geometry request opens the volume even when the read's own open
  // has failed.
  EXPECT_EQ(machine.Count("CreateFileA", "\\\\.\\E:"), 4);
}

// The sector size must be this drive's own: a refresh that fails or
// answers 0 gives no read, and the next read opens again.
TEST_F(ReadsNT, WithoutAFreshSectorSizeTheReadFailsAndOpensAgainNextTime) {
  AddDisk('E', 16);
  auto& f = AddDisk('F', 16, 2048, DRIVE_REMOVABLE);
  f.geometryFails = true;
  LowBuffer buffer(4 * 2048);
  ASSERT_TRUE(ReadSectors(5, 0, 1, buffer.data()));  // E: leaves 512 in the record
  EXPECT_FALSE(ReadSectors(6, 1, 1, buffer.data()));
  EXPECT_EQ(ReadSizes(machine).size(), 1u);
  // E:'s handle was given up for F:, and F:'s is not kept without a sector size.
  EXPECT_EQ(machine.OpenDevices(), 0);

  f.geometryFails = false;
  f.geometry = DISK_GEOMETRY{{16}, RemovableMedia, 1, 1, 0};
  EXPECT_FALSE(ReadSectors(6, 1, 1, buffer.data()));
  EXPECT_EQ(ReadSizes(machine).size(), 1u);

  // With the override gone, the drive answers its own 2048 bytes per sector again.
  f.geometry.reset();
  ASSERT_TRUE(ReadSectors(6, 1, 1, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 2048), Expected('F', 2048, 2048));
}

TEST_F(ReadsNT, LargeSectorsComeInPiecesThatFitTheTransferBuffer) {
  AddDisk('E', 1200, 4096);
  LowBuffer buffer(1100 * 4096);
  ASSERT_TRUE(ReadSectors(5, 3, 1100, buffer.data()));
  // The buffer's size sets the limit here, not the 1000 sectors: 500 x 4096 is 2048000 bytes, and
  // the rest is 1100 - 1000 = 100 sectors.
  EXPECT_EQ(ReadSizes(machine), (std::vector<std::size_t>{500 * 4096, 500 * 4096, 100 * 4096}));
  EXPECT_EQ(buffer.Bytes(0, 1100 * 4096), Expected('E', 3 * 4096, 1100 * 4096));

  // One sector larger than the whole transfer buffer cannot be read in pieces, so the read fails
  // with no ReadFile; the count stays at the three from E:.
  AddDisk('F', 2, TransferBufferSize + 512);
  EXPECT_FALSE(ReadSectors(6, 0, 1, buffer.data()));
  EXPECT_EQ(ReadSizes(machine).size(), 3u);
}

// A sparse image file past 4 GiB, with marks at a few offsets.
class SparseImage {
 public:
  explicit SparseImage(std::uint64_t size) {
    char name[] = "/tmp/tessaly-sparse-XXXXXX";
    fd_ = mkstemp(name);
    // Copied only now, because mkstemp writes the final name over the X's.
    path_ = name;
    if (fd_ >= 0 && ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~SparseImage() {
    if (fd_ >= 0) close(fd_);
    std::filesystem::remove(path_);
  }
  // A copy would close the same descriptor and remove the same file a second time.
  SparseImage(const SparseImage&) = delete;
  SparseImage& operator=(const SparseImage&) = delete;
  bool ok() const { return fd_ >= 0; }
  void Mark(std::uint64_t offset, std::string_view text) {
    ASSERT_EQ(pwrite(fd_, text.data(), text.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(text.size()));
  }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

TEST_F(ReadsNT, SeeksPast4GiBWithTheHighPartAndTakesAnAllOnesLowPartAsAGoodSeek) {
  SparseImage image((std::uint64_t{1} << 32) + (1 << 20));
  if (!image.ok()) GTEST_SKIP() << "no room for a sparse 4 GiB image in /tmp";
  image.Mark(std::uint64_t{1} << 32, "past four");
  SparseImage odd((std::uint64_t{1} << 32) + (1 << 20));
  odd.Mark(0xFFFFFFFFu, "ALL");
  win32::DescribedDrive e;
  e.letter = 'E';
  e.medium = win32::ImageFile(image.path());
  ASSERT_TRUE(e.medium);
  machine.AddDrive(e);
  e.letter = 'F';
  e.medium = win32::ImageFile(odd.path());
  // No multiple of 512 is 0xFFFFFFFF, hence the odd sector size. SetFilePointer returns that same
  // value for a failure, so it alone cannot tell a good seek from a bad one.
  e.bytesPerSector = 3;  // 3 x 0x55555555 = 0xFFFFFFFF
  machine.AddDrive(e);

  LowBuffer buffer(512);
  // 8388608 x 512 is exactly 4 GiB: the low part is 0 and the high part 1, so losing the high part
  // would read the start of the image.
  ASSERT_TRUE(ReadSectors(5, 8388608, 1, buffer.data()));
  EXPECT_EQ(ReadOffsets(machine), std::vector<std::uint64_t>{std::uint64_t{1} << 32});
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 9), "past four");

  ASSERT_TRUE(ReadSectors(6, 0x55555555u, 1, buffer.data()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), 3), "ALL");
}

TEST_F(ReadsNT, ADriveOf3TiBIsReadToItsLastSector) {
  // That is 6442450944 sectors, more than 32 bits can hold, so a sector number cut to 32 bits
  // anywhere would show.
  constexpr std::uint64_t kSectors = std::uint64_t{3} << 31;  // 3 TiB of 512-byte sectors
  const std::vector<std::uint8_t> mark = {'l', 'a', 's', 't'};
  win32::DescribedDrive e{.letter = 'E'};
  e.medium = win32::MarkedZeros(kSectors * 512, {{(kSectors - 1) * 512, mark}});
  machine.AddDrive(e);
  TDriveGeometry geo{};
  ASSERT_TRUE(GetDriveGeometry(5, geo));
  EXPECT_EQ(geo.TotalSectors, kSectors);
  LowBuffer buffer(2 * 512);
  ASSERT_TRUE(ReadSectors(5, kSectors - 2, 2, buffer.data()));
  EXPECT_EQ(ReadOffsets(machine), std::vector<std::uint64_t>{(kSectors - 2) * 512});
  EXPECT_EQ(buffer.Bytes(512, 4), mark);
}

}  // namespace
