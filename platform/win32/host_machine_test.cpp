// The host machine: its drive letters and volumes as this Linux host has them.
#include "platform/win32/host_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/testing/loop_device.h"

namespace {

namespace fs = std::filesystem;
using win32::HostMachine;

std::string Roots() {
  // Room for 26 roots of four characters, such as "C:\" with its NUL, and the closing NUL: 105
  // bytes.
  char buffer[26 * 4 + 1] = {};
  const DWORD n = GetLogicalDriveStringsA(sizeof buffer, buffer);
  // Built with the length, since the text has a NUL after each root and would otherwise end at the
  // first.
  return std::string(buffer, n);
}

TEST(HostMachine, ListsItsVolumesAsRootsWithTheirKinds) {
  // Each call below lists the volumes anew, so a loop device attached in between would change the
  // letters and break the comparison. The lock is held for the whole test.
  win32::testing::LoopDeviceLock noAttachMeanwhile;
  std::string expected;
  for (const win32::HostVolume& v : HostMachine::Volumes()) {
    expected += std::string{v.letter, ':', '\\', '\0'};
    EXPECT_EQ(GetDriveTypeA(std::string{v.letter, ':', '\\'}.c_str()), v.type) << v.device;
    EXPECT_TRUE(fs::exists(v.device)) << v.device;
  }
  EXPECT_EQ(Roots(), expected);
  // Loop devices with nothing attached take no letter.
  for (const auto& entry : fs::directory_iterator("/sys/block")) {
    const std::string name = entry.path().filename().string();
    std::ifstream size(entry.path() / "size");
    std::string sectors;
    size >> sectors;
    if (name.rfind("loop", 0) == 0 && sectors == "0") {
      EXPECT_FALSE(HostMachine::LetterOf("/dev/" + name)) << name;
    }
  }
  OSVERSIONINFOA info{};
  // GetVersionExA expects the caller to set the structure's size first.
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

// Gives each test a patterned image file attached as a loop device, with the volume name and root
// that the host machine derives for it. Tests are skipped where no loop device can be attached.
class HostLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkstemp replaces the X characters in place.
    char name[] = "/tmp/tessaly-host-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    image_ = name;
    // 3,146,240 bytes, or 6145 sectors of 512.
    bytes_.resize(3 * 1024 * 1024 + 512);  // not a whole MiB: the last sector counts
    // 251 does not divide 512, so neighbouring sectors differ: the first starts with 0, the second
    // with 10. A read from the wrong sector nearby therefore shows.
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i % 251);
    ASSERT_EQ(write(fd, bytes_.data(), bytes_.size()), static_cast<ssize_t>(bytes_.size()));
    close(fd);
    loop_ = std::make_unique<win32::testing::LoopDevice>(image_);
    if (!loop_->attached()) GTEST_SKIP() << "no loop device: " << loop_->error();
    // Can only be looked up after attaching, since an empty loop device has no letter.
    const std::optional<char> letter = HostMachine::LetterOf(loop_->device());
    ASSERT_TRUE(letter);
    volume_ = std::string("\\\\.\\") + *letter + ":";
    root_ = std::string{*letter, ':', '\\'};
  }
  void TearDown() override {
    // The loop device goes first, while its backing file still exists.
    loop_.reset();
    fs::remove(image_);
  }
  HANDLE Open(DWORD access) {
    return CreateFileA(volume_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  std::string image_, volume_, root_;
  std::vector<char> bytes_;
  std::unique_ptr<win32::testing::LoopDevice> loop_;
};

TEST_F(HostLoop, AttachedImageIsAFixedVolumeThatReadsItsBytes) {
  EXPECT_EQ(GetDriveTypeA(root_.c_str()), DRIVE_FIXED);
  EXPECT_NE(Roots().find(root_), std::string::npos);
  HANDLE h = Open(GENERIC_READ);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);

  DISK_GEOMETRY g{};
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  EXPECT_EQ(g.BytesPerSector, 512u);
  // The product must be exactly 6145; a geometry rounded to whole MiB would lose the last sector.
  EXPECT_EQ(std::uint64_t(g.Cylinders.QuadPart) * g.TracksPerCylinder * g.SectorsPerTrack, bytes_.size() / 512);
  EXPECT_EQ(g.MediaType, FixedMedia);

  std::vector<char> got(2048);
  DWORD read = 0;
  EXPECT_EQ(SetFilePointer(h, 1024 * 1024, nullptr, FILE_BEGIN), 1024u * 1024);
  ASSERT_TRUE(ReadFile(h, got.data(), 2048, &read, nullptr));
  ASSERT_EQ(read, 2048u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes_.begin() + 1024 * 1024));
  // Past the last sector: a short read of what is left.
  SetFilePointer(h, static_cast<LONG>(bytes_.size() - 512), nullptr, FILE_BEGIN);
  // The position is 3,145,728, so 512 of the 2048 bytes asked for exist, and the call still
  // succeeds.
  ASSERT_TRUE(ReadFile(h, got.data(), 2048, &read, nullptr));
  EXPECT_EQ(read, 512u);
  EXPECT_TRUE(CloseHandle(h));
}

// Adding GENERIC_READ does not help: the write bit alone is refused, before the block device is
// opened, so the result does not depend on the user's rights.
TEST_F(HostLoop, NeverOpensAVolumeForWriting) {
  EXPECT_EQ(Open(GENERIC_READ | GENERIC_WRITE), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
