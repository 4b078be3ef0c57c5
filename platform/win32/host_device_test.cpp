// Reads of a host volume with bad sectors: a loop device over an image that
// a FUSE server serves with unreadable byte ranges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/host_machine.h"
#include "platform/win32/testing/faulty_image_mount.h"
#include "platform/win32/testing/loop_device.h"

#ifndef TESSALY_FAULTY_IMAGE_SERVER
#define TESSALY_FAULTY_IMAGE_SERVER ""
#endif

namespace {

namespace fs = std::filesystem;
using win32::testing::ByteRange;

constexpr std::uint64_t kSector = 512;
constexpr std::uint64_t kSectors = 2048;

// Eleven bad sectors in five pages of eight: alone, in runs, at a page's
// edges, one only in part, one in the volume's last page.
const std::set<std::uint64_t> kBadSectors = {97, 98, 99, 500, 1001, 1002, 1003, 1004, 1496, 1503, 2045};

std::vector<ByteRange> UnreadableBytes() {
  std::vector<ByteRange> ranges;
  for (const std::uint64_t s : kBadSectors)
    if (s == 500)
      ranges.push_back({s * kSector + 10, s * kSector + 20});  // a few bytes inside the sector
    else
      ranges.push_back({s * kSector, s * kSector + kSector - 1});
  return ranges;
}

class BadSectors : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "loop devices need root";
    char name[] = "/tmp/tessaly-bad-sectors-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    bytes_.resize(kSectors * kSector);
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i * 7 + i / kSector * 13);
    std::ofstream(dir_ / "card.img", std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    fs::create_directory(dir_ / "served");
    mount_ = std::make_unique<win32::testing::FaultyImageMount>(
        TESSALY_FAULTY_IMAGE_SERVER, (dir_ / "card.img").string(), (dir_ / "served").string(), UnreadableBytes());
    if (!mount_->mounted()) GTEST_SKIP() << "no FUSE: " << mount_->error();
    loop_ = std::make_unique<win32::testing::LoopDevice>(mount_->file());
    if (!loop_->attached()) GTEST_SKIP() << "no loop device: " << loop_->error();
    const std::optional<char> letter = win32::HostMachine::LetterOf(loop_->device());
    ASSERT_TRUE(letter) << loop_->device() << " has no drive letter";
    handle_ = CreateFileA((std::string("\\\\.\\") + *letter + ":").c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle_, INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    loop_.reset();
    mount_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // Reads `count` sectors from `first` on; true when ReadFile succeeded.
  bool Read(std::uint64_t first, std::uint64_t count, std::vector<char>& into, DWORD& read) {
    into.assign(count * kSector, 0);
    LONG high = static_cast<LONG>((first * kSector) >> 32);
    SetFilePointer(handle_, static_cast<LONG>(first * kSector), &high, FILE_BEGIN);
    return ReadFile(handle_, into.data(), static_cast<DWORD>(into.size()), &read, nullptr) != 0;
  }
  std::uint64_t Position() {
    LONG high = 0;
    const DWORD low = SetFilePointer(handle_, 0, &high, FILE_CURRENT);
    return (std::uint64_t(std::uint32_t(high)) << 32) | low;
  }
  bool SameAsImage(const std::vector<char>& got, std::uint64_t first, DWORD bytes) const {
    return std::equal(got.begin(), got.begin() + bytes, bytes_.begin() + static_cast<std::ptrdiff_t>(first * kSector));
  }

  fs::path dir_;
  std::vector<char> bytes_;
  std::unique_ptr<win32::testing::FaultyImageMount> mount_;
  std::unique_ptr<win32::testing::LoopDevice> loop_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

TEST_F(BadSectors, OnlyTheBadSectorsFailWhenEachIsReadAlone) {
  std::set<std::uint64_t> failed;
  std::vector<char> got;
  for (std::uint64_t s = 0; s < kSectors; ++s) {
    DWORD read = 0;
    if (!Read(s, 1, got, read)) {
      failed.insert(s);
      EXPECT_EQ(GetLastError(), ERROR_CRC) << "sector " << s;
    } else {
      ASSERT_EQ(read, kSector) << "sector " << s;
      EXPECT_TRUE(SameAsImage(got, s, read)) << "sector " << s;
    }
  }
  EXPECT_EQ(failed, kBadSectors) << failed.size() << " sectors failed alone where " << kBadSectors.size()
                                 << " are bad";
}

TEST_F(BadSectors, ARunReadsWhenNoneOfItsOwnSectorsIsBad) {
  struct Case {
    std::uint64_t first, count;
    bool reads;
    std::uint64_t sectorsRead;  // fewer than asked at the volume's end
  } cases[] = {
      {88, 9, true, 9},      // ends at the first sector of a page whose others are bad
      {100, 12, true, 12},   // starts right after a page's bad sectors
      {96, 2, false, 0},     // its second sector is bad
      {499, 3, false, 0},    // a few bytes of its middle sector are bad
      {1005, 3, true, 3},    // the rest of a page after four bad sectors
      {1497, 6, true, 6},    // between bad sectors at both edges of a page
      {2046, 4, true, 2},    // past the end, beside a bad sector: a short read
      {0, kSectors, false, 0},
  };
  std::vector<char> got;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " sectors from " << c.first);
    DWORD read = 0;
    const bool reads = Read(c.first, c.count, got, read);
    EXPECT_EQ(reads, c.reads);
    if (reads) {
      EXPECT_EQ(read, c.sectorsRead * kSector);
      EXPECT_TRUE(SameAsImage(got, c.first, read));
      EXPECT_EQ(Position(), (c.first + c.sectorsRead) * kSector);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_CRC);
      EXPECT_EQ(Position(), c.first * kSector);  // a failed read does not move the position
    }
  }
}

}  // namespace
