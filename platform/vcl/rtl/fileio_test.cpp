/*
 * Runs the file routines on real files in a temporary folder that each test gets for itself and
 * that is removed afterwards. System calls stand in for the other program where a lock or a full
 * disk is needed.
 */
#include "platform/vcl/rtl/fileio.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tessaly-fileio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(FileRoutines, CreateReplacesAnExistingFileAndWritesWholeBuffers) {
  const std::string name = Path("image1.JPG");
  std::ofstream(name) << "an older picture that must go";
  const int h = FileCreate(name);
  ASSERT_GE(h, 0);
  const std::vector<std::uint8_t> sector(512, 0xAB);
  EXPECT_EQ(FileWrite(h, sector), 512);
  EXPECT_EQ(FileWrite(h, sector), 512);
  FileClose(h);
  EXPECT_EQ(Contents(name), std::string(1024, '\xAB'));
}

TEST_F(FileRoutines, CreatedFileIsHeldWithoutSharing) {
  const std::string name = Path("held.BMP");
  const int h = FileCreate(name);
  ASSERT_GE(h, 0);
  // Opening succeeds because flock is advisory. This separate open has its own claim to the lock,
  // so it conflicts with the first handle even within one process.
  const int other = ::open(name.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);  // another program is refused the file
  ASSERT_EQ(::write(other, "kept", 4), 4);
  // FileCreate tries the lock before it truncates, so the four bytes written above survive the
  // refusal.
  EXPECT_EQ(FileCreate(name), -1);
  EXPECT_EQ(Contents(name), "kept");  // refused without emptying it
  ::close(other);
  FileClose(h);
}

TEST_F(FileRoutines, CreateFailsInAFolderThatDoesNotExist) {
  EXPECT_EQ(FileCreate(Path("missing/image1.JPG")), -1);
}

TEST_F(FileRoutines, WriteReportsAFullDisk) {
  // Every write to this device fails for lack of space. It is opened directly because FileCreate
  // also truncates, which a device does not support.
  const int h = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(h, 0);
  const std::vector<std::uint8_t> sector(512, 1);
  EXPECT_EQ(FileWrite(h, sector), -1);
  ::close(h);
}

TEST_F(FileRoutines, ExistsOnlyForFilesThatAreNoFolder) {
  std::ofstream(Path("image1.JPG")) << "x";
  fs::create_directory(Path("image2.JPG"));
  EXPECT_TRUE(FileExists(Path("image1.JPG")));
  EXPECT_FALSE(FileExists(Path("image2.JPG")));
  EXPECT_FALSE(FileExists(Path("image1.jpg")));
  EXPECT_FALSE(FileExists(Path("image3.JPG")));
}

}  // namespace
