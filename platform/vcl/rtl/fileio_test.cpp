#include "platform/vcl/rtl/fileio.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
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
  std::ofstream(name) << std::string(1500, 'o');  // longer than what replaces it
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

// A name planted in the destination as a symbolic link, to what it points at.
struct PlantedLink {
  const char* kind;
  std::function<void(const fs::path& target)> makeTarget;  // none: the link dangles
};

const PlantedLink kPlantedLinks[] = {
    {"dangling", nullptr},
    {"to a file", [](const fs::path& t) { std::ofstream(t) << "someone else's file"; }},
    {"to a folder", [](const fs::path& t) { fs::create_directory(t); }},
};

// The name is taken, whatever the link points at: the name search passes over
// it, so no output goes through a link.
TEST_F(FileRoutines, ALinkOfAnyKindIsAnExistingName) {
  for (const PlantedLink& link : kPlantedLinks) {
    SCOPED_TRACE(link.kind);
    const fs::path target = dir_ / (std::string("target ") + link.kind);
    if (link.makeTarget) link.makeTarget(target);
    const std::string name = Path(link.kind);
    fs::create_symlink(target, name);
    EXPECT_TRUE(FileExists(name));
  }
}

// Created over a link, the file replaces the link itself: the link's target is
// neither made, nor emptied, nor written.
TEST_F(FileRoutines, CreateReplacesALinkAndNeverWritesThroughIt) {
  for (const PlantedLink& link : kPlantedLinks) {
    SCOPED_TRACE(link.kind);
    const fs::path target = dir_ / (std::string("target ") + link.kind);
    if (link.makeTarget) link.makeTarget(target);
    const fs::file_status before = fs::symlink_status(target);
    const std::string targetBefore = fs::is_regular_file(before) ? Contents(target.string()) : "";
    const std::string name = Path(link.kind);
    fs::create_symlink(target, name);

    const int h = FileCreate(name);
    ASSERT_GE(h, 0);
    const std::vector<std::uint8_t> sector(512, 0xCD);
    EXPECT_EQ(FileWrite(h, sector), 512);
    FileClose(h);

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
    EXPECT_EQ(Contents(name), std::string(512, '\xCD'));
    EXPECT_EQ(fs::symlink_status(target).type(), before.type());
    if (fs::is_regular_file(before)) {
      EXPECT_TRUE(Contents(target.string()) == targetBefore) << "the link's target was written";
    }
    if (fs::is_directory(before)) {
      EXPECT_TRUE(fs::is_empty(target));
    }
  }
}

// Under a file-size limit, a write past it fails with the system's error and
// the program goes on; run in a program of its own, started with the system's
// default for that signal, so the file routines' own initialisation is what
// stands between the write and the end of the program.
void WritePastAFileSizeLimit(const fs::path& dir) {
  const std::string name = (dir / "image1.JPG").string();
  const rlimit limit{1024, RLIM_INFINITY};
  int code = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 2;
  const int h = code == 0 ? FileCreate(name) : -1;
  const std::vector<std::uint8_t> sector(512, 7);
  if (code == 0 && (h < 0 || FileWrite(h, sector) != 512 || FileWrite(h, sector) != 512)) code = 3;
  if (code == 0) {
    errno = 0;
    if (FileWrite(h, sector) != -1 || errno != EFBIG) code = 4;
  }
  FileClose(h);
  if (code == 0 && Contents(name) != std::string(1024, '\x07')) code = 5;
  fs::remove_all(dir);  // this program's own folder: its fixture's clean-up does not run
  std::_Exit(code);
}

TEST_F(FileRoutines, AWritePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh program, not a copy of this one
  // A shell that ignores the signal would hand that on to the new program.
  struct sigaction now {};
  ::sigaction(SIGXFSZ, nullptr, &now);
  if (now.sa_handler == SIG_IGN) std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EXIT(WritePastAFileSizeLimit(dir_), ::testing::ExitedWithCode(0), "");
}

}  // namespace
