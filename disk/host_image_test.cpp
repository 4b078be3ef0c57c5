// A real FAT image, attached as a read-only loop device, read end to end
// through the host machine.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <vector>

#include "disk/disk_test_support.h"
#include "platform/win32/host_machine.h"
#include "platform/win32/testing/loop_device.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of the process; the replacement pairs malloc with
// free on purpose, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HostImage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessaly-host-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    image_ = dir_ / "card.img";
    // A picture of random bytes behind a JPEG start, copied onto a fresh FAT file system.
    picture_.resize(150000);
    std::mt19937 rng(7);
    for (auto& b : picture_) b = static_cast<std::uint8_t>(rng());
    const std::uint8_t start[] = {0xFF, 0xD8, 0xFF, 0xE1};
    std::copy(std::begin(start), std::end(start), picture_.begin());
    std::ofstream(dir_ / "pic.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(picture_.data()), static_cast<std::streamsize>(picture_.size()));
    const std::string make = "mkfs.vfat -C '" + image_.string() + "' 8192 >/dev/null 2>&1 && mcopy -i '" +
                             image_.string() + "' '" + (dir_ / "pic.jpg").string() + "' ::/DCIM0001.JPG";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "mkfs.vfat or mcopy missing (dosfstools, mtools)";
    loop_ = std::make_unique<win32::testing::LoopDevice>(image_.string());
    if (!loop_->attached()) GTEST_SKIP() << "no loop device: " << loop_->error();
    const std::optional<char> letter = win32::HostMachine::LetterOf(loop_->device());
    ASSERT_TRUE(letter) << loop_->device() << " has no drive letter";
    drive_ = static_cast<std::uint8_t>(*letter - 64);
    LDiskIOInit();
  }
  void TearDown() override {
    LDiskIOResetForTesting();
    loop_.reset();
    fs::remove_all(dir_);
  }

  fs::path dir_, image_;
  std::vector<std::uint8_t> picture_;
  std::unique_ptr<win32::testing::LoopDevice> loop_;
  std::uint8_t drive_ = 0;
};

TEST_F(HostImage, ReadsEverySectorOfTheVolumeAndNothingPastIt) {
  const std::vector<std::uint8_t> bytes = FileBytes(image_);
  const std::string root = std::string{static_cast<char>(drive_ + 64)} + ":\\";
  EXPECT_EQ(GetDriveTypeA(root.c_str()), DRIVE_FIXED);

  TDriveGeometry geo{};
  ASSERT_TRUE(GetDriveGeometry(drive_, geo));
  EXPECT_EQ(geo.MediaKind, mkFixed);
  EXPECT_EQ(geo.BytesPerSector, 512u);
  ASSERT_EQ(geo.TotalSectors, bytes.size() / 512);

  // Chunk by chunk as a scan reads, the last chunk cut at the end.
  std::vector<std::uint8_t> read(bytes.size(), 0xCC);
  for (std::uint32_t sector = 0; sector < geo.TotalSectors; sector += 4000) {
    const auto count = static_cast<std::uint16_t>(std::min<std::uint32_t>(4000, geo.TotalSectors - sector));
    ASSERT_TRUE(ReadSectors(drive_, sector, count, read.data() + std::size_t{sector} * 512)) << sector;
  }
  EXPECT_TRUE(read == bytes);
  // The picture starts a sector of the volume, as the scan will find it.
  auto at = std::search(read.begin(), read.end(), picture_.begin(), picture_.end());
  ASSERT_NE(at, read.end());
  EXPECT_EQ((at - read.begin()) % 512, 0);

  std::vector<std::uint8_t> one(1024);
  EXPECT_FALSE(ReadSectors(drive_, geo.TotalSectors - 1, 2, one.data()));
  EXPECT_TRUE(std::equal(one.begin(), one.begin() + 512, bytes.end() - 512));
}

TEST_F(HostImage, ReadOfTheSameDriveAgainAllocatesNothing) {
  std::vector<std::uint8_t> chunk(4000 * 512);
  ASSERT_TRUE(ReadSectors(drive_, 0, 4000, chunk.data()));
  const long before = allocations.load();
  ASSERT_TRUE(ReadSectors(drive_, 4000, 4000, chunk.data()));
  EXPECT_EQ(allocations.load(), before);
}

// Volumes that the host lists but will not open (a system disk that answers
// "Operation not permitted") keep their letter and answer no geometry.
TEST(HostVolumes, VolumesThatWillNotOpenAreListedWithoutGeometry) {
  win32::testing::LoopDeviceLock noAttachMeanwhile;
  LDiskIOInit();
  char roots[256] = {};
  GetLogicalDriveStringsA(sizeof roots, roots);
  int refused = 0;
  for (const win32::HostVolume& volume : win32::HostMachine::Volumes()) {
    const int fd = open(volume.device.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
      close(fd);
      continue;
    }
    ++refused;
    SCOPED_TRACE(volume.device);
    const std::string root{volume.letter, ':', '\\'};
    EXPECT_NE(std::string(roots, sizeof roots).find(root), std::string::npos);
    TDriveGeometry geo{mkFloppy, 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(GetDriveGeometry(static_cast<std::uint8_t>(volume.letter - 64), geo));
    EXPECT_EQ(geo.TotalSectors, 6u);
    std::vector<std::uint8_t> sector(4096);
    EXPECT_FALSE(ReadSectors(static_cast<std::uint8_t>(volume.letter - 64), 0, 1, sector.data()));
  }
  LDiskIOResetForTesting();
  if (refused == 0) GTEST_SKIP() << "every volume of this host opens";
}

}  // namespace
