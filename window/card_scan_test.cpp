// A real camera card: a FAT file system made here, holding pictures written
// by ordinary encoders, some of them deleted again; the scan must bring every
// one of them back, in the order in which they lie on the card.
#include <gtest/gtest.h>

#include "window/window_test_support.h"

#include <QFile>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/ldiskio_state.h"
#include "platform/modal/modal.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/host_machine.h"
#include "platform/win32/testing/loop_device.h"
#include "window/main.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that sizes and bytes compare exactly; a file that cannot be opened gives an
// empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// True only when the command exits with status 0. Its output is discarded, and callers must quote
// paths themselves because a shell parses the string.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

struct Picture {
  std::string file;  // as stored on the card
  std::string kind;  // the extension the scan gives it
  bool deleted;      // removed from the file system before the scan
};

// In the order in which they are copied, and so lie, on the card.
const std::vector<Picture> kPictures = {
    {"JFIF.JPG", "JPG", false}, {"EXIF.JPG", "JPG", true},  {"CHART.PNG", "PNG", false},
    {"ANIM.GIF", "GIF", true},  {"SCAN.BMP", "BMP", false}, {"PRINT.TIF", "TIF", false},
    {"VOICE.WAV", "WAV", true}, {"CLIP.AVI", "AVI", false},
};

class CameraCard : public WindowTest {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "mdel", "exiftool", "sox"})
      if (!Shell(std::string("command -v ") + tool)) GTEST_SKIP() << tool << " is not installed";
    // Tested by its full path because MakePictures runs exactly that path, whatever the search
    // path holds.
    if (!fs::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
    // A writable array, since mkdtemp replaces the X characters in place. work_ is set only after
    // it succeeds, so TearDown removes nothing when SetUp skipped earlier.
    char pattern[] = "/tmp/tessaly-card-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work_ = pattern;
    fs::create_directory(work_ / "pictures");
    fs::create_directory(work_ / "restored");
    MakePictures();
    MakeCard();
  }
  // The disk module lets go of its handles before the machine they are open on goes.
  void TearDown() override {
    LDiskIOResetForTesting();
    if (!work_.empty()) fs::remove_all(work_);
  }

  void MakePictures() {
    const fs::path p = work_ / "pictures";
    const std::string im = "/usr/bin/convert -size 160x120 plasma:fractal -seed 7 ";
    ASSERT_TRUE(Shell(im + "'" + (p / "JFIF.JPG").string() + "'"));
    // Metadata is stripped first and exiftool then adds Make and Model, so this JPEG carries an
    // EXIF block. With -overwrite_original no backup copy is left in the folder.
    ASSERT_TRUE(Shell(im + "-strip '" + (p / "EXIF.JPG").string() + "'"));
    ASSERT_TRUE(Shell("exiftool -overwrite_original -Make=Tessaly -Model=Card '" + (p / "EXIF.JPG").string() + "'"));
    ASSERT_TRUE(Shell(im + "'" + (p / "CHART.PNG").string() + "'"));
    ASSERT_TRUE(Shell(im + "-colors 64 '" + (p / "ANIM.GIF").string() + "'"));
    ASSERT_TRUE(Shell(im + "'BMP3:" + (p / "SCAN.BMP").string() + "'"));
    ASSERT_TRUE(Shell(im + "-compress none '" + (p / "PRINT.TIF").string() + "'"));
    ASSERT_TRUE(Shell("sox -n -r 8000 -c 1 -b 16 '" + (p / "VOICE.WAV").string() + "' synth 0.4 sine 440"));
    QFile clip(":/AVI");
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    // The temporary stream closes at the end of this statement, so the clip is fully written
    // before MakeCard copies it.
    std::ofstream(p / "CLIP.AVI", std::ios::binary).write(bytes.constData(), bytes.size());
  }

  void MakeCard() {
    card_ = work_ / "card.img";
    // The size is given in blocks of 1024 bytes: 4096 of them make 4 MB, or 8192 sectors of 512
    // bytes, which is the capacity ScanAndCheck expects.
    ASSERT_TRUE(Shell("mkfs.fat -C '" + card_.string() + "' 4096"));
    for (const Picture& pic : kPictures)
      ASSERT_TRUE(Shell("mcopy -i '" + card_.string() + "' '" + (work_ / "pictures" / pic.file).string() + "' ::/"));
    // Deleting starts only after all the copying. A deletion in between would free clusters that a
    // later mcopy could reuse, overwriting the picture to be recovered. mdel itself frees the
    // clusters but leaves their contents.
    for (const Picture& pic : kPictures) {
      if (!pic.deleted) continue;
      ASSERT_TRUE(Shell("mdel -i '" + card_.string() + "' ::/" + pic.file));
    }
  }

  // Selects `drive` in a new main window, scans it into restored/ and checks
  // every picture came back whole, numbered in card order.
  void ScanAndCheck(char drive) {
    // A scan that goes well asks nothing. Any box fails the test but is still answered as if by
    // Escape, so the run does not hang.
    modal::ScopedAnswerer noWindows([](const modal::Request& r) {
      ADD_FAILURE() << "unexpected box: " << r.text;
      return r.escapeAnswer;
    });
    Application->CreateForm(MainForm);
    TMainForm& f = *MainForm;
    const int index = f.ListBoxDrives->Items().IndexOf(std::string(1, drive) + ":");
    ASSERT_GE(index, 0) << drive << ": is not listed";
    f.ListBoxDrives->SetItemIndex(index);
    f.ListBoxDrivesClick(nullptr);
    ASSERT_EQ(f.LabelInfoStatus->Caption(), "ready");
    EXPECT_EQ(f.LabelInfoBytesPerSec->Caption(), "512");
    EXPECT_EQ(f.LabelInfoCapacity->Caption(), "4.00 MB");
    f.EditDestPath->SetText((work_ / "restored").string());
    // The results are read as soon as Click returns, so the scan must run to its end inside this
    // call.
    f.ButtonStart->Click();

    EXPECT_EQ(f.LabelInfoImagesFound->Caption(), std::to_string(kPictures.size()));
    EXPECT_EQ(f.LabelInfoReadErrors->Caption(), "0");
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
      const Picture& pic = kPictures[i];
      const fs::path restored = work_ / "restored" / ("image" + std::to_string(i + 1) + "." + pic.kind);
      SCOPED_TRACE(pic.file + " as " + restored.filename().string());
      ASSERT_TRUE(fs::exists(restored));
      const std::string original = Read(work_ / "pictures" / pic.file);
      const std::string carved = Read(restored);
      // The scan saves whole sectors, so a restored file may be longer than its original: 1000
      // bytes could come back as 1024. The original must match from the first byte; what follows
      // it is not compared.
      ASSERT_GE(carved.size(), original.size());
      EXPECT_EQ(carved.size() % 512, 0u);
      EXPECT_TRUE(carved.compare(0, original.size(), original) == 0) << "the first bytes differ";
    }
    // A user opens the pictures.
    for (const char* name : {"image1.JPG", "image2.JPG", "image3.PNG", "image4.GIF", "image5.BMP"}) {
      // A file that Qt cannot decode gives a null image of width 0, so the width also shows that
      // decoding worked.
      QImage picture((work_ / "restored" / name).string().c_str());
      EXPECT_EQ(picture.width(), 160) << name;
    }
  }

  fs::path work_;
  fs::path card_;
  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  std::optional<win32::ScopedMachine> installed_;
};

TEST_F(CameraCard, EveryPictureComesBackFromTheCardImage) {
  machine_.AddDrive({.letter = 'E', .type = DRIVE_REMOVABLE, .medium = win32::ImageFile(card_.string())});
  installed_.emplace(machine_);
  LDiskIOInit();
  ScanAndCheck('E');
}

TEST_F(CameraCard, EveryPictureComesBackFromTheCardOnAReadOnlyLoopDevice) {
  win32::testing::LoopDevice loop(card_.string());
  // Attaching a loop device can fail on the machine running the test, which then skips instead of
  // failing.
  if (!loop.attached()) GTEST_SKIP() << loop.error();
  const std::optional<char> letter = win32::HostMachine::LetterOf(loop.device());
  ASSERT_TRUE(letter.has_value()) << loop.device() << " got no drive letter";
  LDiskIOInit();  // on the host machine itself
  ScanAndCheck(*letter);
}

}  // namespace
