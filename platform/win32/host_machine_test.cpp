// The host machine: its drive letters and volumes as this Linux host has them.
#include "platform/win32/host_machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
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

// An image file of `size` bytes whose every sector differs from every other
// image's, removed again at the end.
class TempImage {
 public:
  TempImage(std::size_t size, int seed) : bytes_(size) {
    char name[] = "/tmp/tessaly-host-XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    for (std::size_t i = 0; i < size; ++i) bytes_[i] = static_cast<char>(i % 251 + seed * 31 + i / 512);
    written_ = fd >= 0 && write(fd, bytes_.data(), size) == static_cast<ssize_t>(size);
    if (fd >= 0) close(fd);
  }
  ~TempImage() { fs::remove(path_); }
  TempImage(const TempImage&) = delete;
  TempImage& operator=(const TempImage&) = delete;

  bool written() const { return written_; }
  const std::string& path() const { return path_; }
  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::string path_;
  std::vector<char> bytes_;
  bool written_ = false;
};

HANDLE OpenVolume(char letter, DWORD access = GENERIC_READ) {
  const std::string volume = std::string("\\\\.\\") + letter + ":";
  return CreateFileA(volume.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

class HostLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(image_.written());
    loop_ = std::make_unique<win32::testing::LoopDevice>(image_.path());
    if (!loop_->attached()) GTEST_SKIP() << "no loop device: " << loop_->error();
    const std::optional<char> letter = HostMachine::LetterOf(loop_->device());
    ASSERT_TRUE(letter);
    letter_ = *letter;
    root_ = std::string{*letter, ':', '\\'};
  }
  void TearDown() override { loop_.reset(); }
  HANDLE Open(DWORD access) { return OpenVolume(letter_, access); }

  TempImage image_{3 * 1024 * 1024 + 512, 0};  // not a whole MiB: the last sector counts
  const std::vector<char>& bytes_ = image_.bytes();
  char letter_ = 0;
  std::string root_;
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

// A device that took the listed one's name since the listing is not opened
// as that volume: the drive answers as one without a medium.
TEST_F(HostLoop, OpensOnlyTheDeviceItWasListedAs) {
  const std::vector<win32::HostVolume> volumes = HostMachine::Volumes();
  const auto listed = std::find_if(volumes.begin(), volumes.end(),
                                   [&](const win32::HostVolume& v) { return v.letter == letter_; });
  ASSERT_NE(listed, volumes.end());
  ASSERT_TRUE(listed->sequence) << "a loop device's image is told apart by its disk sequence number";
  win32::HostVolume otherImage = *listed, otherDevice = *listed;
  ++*otherImage.sequence;
  ++otherDevice.number;
  const struct {
    const char* what;
    const win32::HostVolume& volume;
    bool answers;
  } cases[] = {{"as listed", *listed, true}, {"another image", otherImage, false}, {"another device", otherDevice, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DWORD error = ERROR_GEN_FAILURE;
    const std::unique_ptr<win32::Device> device = win32::OpenHostVolume(c.volume, error);
    ASSERT_TRUE(device);
    EXPECT_EQ(error, NO_ERROR);
    DISK_GEOMETRY g{};
    const win32::IoResult answer =
        device->Control(IOCTL_DISK_GET_DRIVE_GEOMETRY, {}, {reinterpret_cast<std::uint8_t*>(&g), sizeof g});
    EXPECT_EQ(answer.error, c.answers ? NO_ERROR : ERROR_NOT_READY);
  }
}

// A device as the host lists it: "loop0#3" is loop0 attached with sequence
// number 3; each name has a device number of its own.
win32::HostVolume Listed(const std::string& entry) {
  const std::size_t hash = entry.find('#');
  const std::string name = entry.substr(0, hash);
  win32::HostVolume v;
  v.device = "/dev/" + name;
  v.floppy = name.rfind("fd", 0) == 0;
  v.number = std::hash<std::string>{}(name);
  if (hash != std::string::npos) v.sequence = std::stoull(entry.substr(hash + 1));
  return v;
}

// "A:fd0 C:vda1- ...": each letter with its device, "-" when it went away.
std::string Letters(const std::vector<win32::HostVolume>& given) {
  std::string text;
  for (const auto& v : given)
    text += (text.empty() ? "" : " ") + std::string{v.letter, ':'} + v.device.substr(5) + (v.present ? "" : "-");
  return text;
}

TEST(HostLetters, NewDevicesTakeTheNextFreeLetterAndGoneOnesKeepTheirs) {
  struct Step {
    std::vector<std::string> now;  // in the host's order
    std::string letters;
  } steps[] = {
      {{"fd0", "vda1", "vda2", "loop0#1"}, "A:fd0 C:vda1 D:vda2 E:loop0"},
      // One goes away and one comes that sorts before the rest: nothing moves.
      {{"fd0", "sda1", "vda2", "loop0#1"}, "A:fd0 C:vda1- D:vda2 E:loop0 F:sda1"},
      // The same loop device with another image is another device.
      {{"fd0", "sda1", "vda2", "loop0#2"}, "A:fd0 C:vda1- D:vda2 E:loop0- F:sda1 G:loop0"},
      // A device that comes back has its letter again; floppies take A: and B:, then the next free one.
      {{"fd0", "fd1", "fd2", "sda1", "vda1", "vda2", "loop0#2"},
       "A:fd0 B:fd1 C:vda1 D:vda2 E:loop0- F:sda1 G:loop0 H:fd2"},
  };
  std::vector<win32::HostVolume> given;
  for (const Step& step : steps) {
    std::vector<win32::HostVolume> now;
    for (const auto& entry : step.now) now.push_back(Listed(entry));
    win32::GiveLetters(given, now);
    EXPECT_EQ(Letters(given), step.letters);
  }
  // No letter past Z.
  std::vector<win32::HostVolume> many;
  for (int i = 0; i < 30; ++i) many.push_back(Listed("loop" + std::to_string(i) + "#1"));
  given.clear();
  win32::GiveLetters(given, many);
  ASSERT_EQ(given.size(), 24u);
  EXPECT_EQ(given.back().letter, 'Z');
  EXPECT_EQ(given.back().device, "/dev/loop23");
}

// What drive `letter` answers: the volume of `image` (its sector count and
// first sector), read through a handle of its own.
void ExpectVolumeOf(char letter, const TempImage& image) {
  SCOPED_TRACE(std::string("drive ") + letter + ": " + image.path());
  HANDLE h = OpenVolume(letter);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  DISK_GEOMETRY g{};
  DWORD returned = 0;
  EXPECT_TRUE(DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  EXPECT_EQ(std::uint64_t(g.Cylinders.QuadPart), image.bytes().size() / 512);
  std::vector<char> got(512);
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(h, got.data(), 512, &read, nullptr));
  EXPECT_TRUE(std::equal(got.begin(), got.end(), image.bytes().begin()));
  CloseHandle(h);
}

// A drive without a medium opens, as an empty card reader does, and answers
// "not ready" to the geometry requests and to reads.
void ExpectNoMedium(char letter) {
  SCOPED_TRACE(std::string("drive ") + letter);
  HANDLE h = OpenVolume(letter);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "error " << GetLastError();
  DISK_GEOMETRY g{};
  DWORD returned = 0;
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  std::vector<char> got(512);
  DWORD read = 0;
  EXPECT_FALSE(ReadFile(h, got.data(), 512, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  CloseHandle(h);
}

TEST(HostLetters, ALetterNamesItsDeviceForTheWholeRun) {
  TempImage x(1024 * 1024, 1), a(2 * 1024 * 1024, 2), b(3 * 1024 * 1024, 3);
  ASSERT_TRUE(x.written() && a.written() && b.written());
  auto loopX = std::make_unique<win32::testing::LoopDevice>(x.path());
  if (!loopX->attached()) GTEST_SKIP() << "no loop device: " << loopX->error();
  win32::testing::LoopDevice loopA(a.path());
  ASSERT_TRUE(loopA.attached()) << loopA.error();
  const std::optional<char> lx = HostMachine::LetterOf(loopX->device()), la = HostMachine::LetterOf(loopA.device());
  ASSERT_TRUE(lx && la);
  const std::string listed = Roots();
  // Held as the disk module holds the handle of the drive it reads.
  HANDLE held = OpenVolume(*la);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);

  // The first image goes away: the second keeps its letter, and the first's
  // letter does not move on to the second.
  const std::string xDevice = loopX->device();
  loopX.reset();
  ExpectNoMedium(*lx);
  ExpectVolumeOf(*la, a);

  // A third image on the loop device that the first had: a letter of its own.
  win32::testing::LoopDevice loopB(b.path(), xDevice);
  ASSERT_TRUE(loopB.attached()) << loopB.error();
  const std::optional<char> lb = HostMachine::LetterOf(loopB.device());
  ASSERT_TRUE(lb);
  ExpectNoMedium(*lx);
  ExpectVolumeOf(*la, a);
  ExpectVolumeOf(*lb, b);
  EXPECT_EQ(GetDriveTypeA(std::string{*lx, ':', '\\'}.c_str()), DRIVE_FIXED);
  const std::string broughtIn{*lb, ':', '\\', '\0'};
  EXPECT_EQ(Roots(), listed + broughtIn);

  std::vector<char> got(512);
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(held, got.data(), 512, &read, nullptr));
  EXPECT_TRUE(std::equal(got.begin(), got.end(), a.bytes().begin()));
  CloseHandle(held);  // before the detach, which waits for the last handle
}

}  // namespace
