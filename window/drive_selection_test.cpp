// Selecting a drive: the details shown, Start, and the sectors read at once.
#include <gtest/gtest.h>

#include "window/window_test_support.h"

#include <memory>
#include <string>

#include "disk/ldiskio_state.h"
#include "platform/modal/modal.h"
#include "platform/vcl/rtl/format.h"
#include "platform/win32/described_machine.h"
#include "window/main.h"

namespace {

// These tests run the drive list's click handler against a described machine in place of real
// hardware. Each one adds drives, creates the window, selects a list entry and checks the
// captions, the Start button and the bounds of the sectors-at-once edit. Drives must be added
// before the window is created, because FormCreate reads the drive list only once. The helper here
// puts one track and one sector in each cylinder, so its first argument is the drive's total
// sector count.
DISK_GEOMETRY Geometry(std::int64_t sectors, DWORD bytesPerSector, MEDIA_TYPE media = RemovableMedia) {
  DISK_GEOMETRY g{};
  g.Cylinders.QuadPart = sectors;
  g.MediaType = media;
  g.TracksPerCylinder = 1;
  g.SectorsPerTrack = 1;
  g.BytesPerSector = bytesPerSector;
  return g;
}

class DriveSelection : public WindowTest {
 protected:
  void SetUp() override { DecimalSeparator() = '.'; }
  void TearDown() override { LDiskIOResetForTesting(); }

  // An empty geometry makes the drive's geometry query fail, while the drive itself still has a
  // letter and a type and so still appears in the list.
  win32::DescribedDrive& Add(char letter, UINT type, std::optional<DISK_GEOMETRY> geometry) {
    win32::DescribedDrive drive{.letter = letter, .type = type};
    drive.geometry = geometry;
    drive.geometryFails = !geometry;
    return machine_.AddDrive(std::move(drive));
  }
  TMainForm& Window() {
    LDiskIOInit();
    Application->CreateForm(MainForm);
    return *MainForm;
  }
  // The handler is called directly, so an exception it raises would reach the test instead of an
  // error box. The name must be in the list: a miss gives index -1, which is no selection.
  void Select(TMainForm& f, const char* name) {
    f.ListBoxDrives->SetItemIndex(f.ListBoxDrives->Items().IndexOf(name));
    f.ListBoxDrivesClick(f.ListBoxDrives);
  }

  // Declared before installed_, which refers to it, so the machine is destroyed after its
  // installation has ended.
  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  win32::ScopedMachine installed_{machine_};
};

TEST_F(DriveSelection, ShowsTheDetailsAndFitsTheSectorsReadAtOnce) {
  struct Row {
    char letter;
    UINT type;
    std::int64_t sectors;
    DWORD bytes;
    const char *media, *capacity;
    int max, value;
  };
  const Row rows[] = {
      {'A', DRIVE_REMOVABLE, 2880, 512, "Removable", "1.41 MB", 4000, 28},  // a floppy
      {'E', DRIVE_REMOVABLE, 125440, 512, "Removable", "61.25 MB", 4000, 1254},  // a card
      {'D', DRIVE_CDROM, 358400, 2048, "CD-ROM", "700.00 MB", 1000, 1000},  // 3584 brought down
      {'C', DRIVE_FIXED, 78140160, 512, "Fixed", "37.26 GB", 4000, 4000},
      {'F', DRIVE_RAMDISK, 720, 512, "RAMdisk", "360.00 KB", 4000, 7},
      {'G', DRIVE_REMOVABLE, 150, 1024, "Removable", "150.00 KB", 2000, 1},  // 150 div 100 is 1
      {'H', DRIVE_REMOVABLE, 99, 4096, "Removable", "396.00 KB", 500, 1},   // 0 brought up to 1
      {'I', DRIVE_UNKNOWN, 16, 512, "", "8.00 KB", 4000, 1},
      {'J', DRIVE_FIXED, std::int64_t{3} << 31, 512, "Fixed", "3072.00 GB", 4000, 4000},  // 3 TiB
      {'K', DRIVE_FIXED, std::int64_t{1} << 32, 512, "Fixed", "2048.00 GB", 4000, 4000},
      // Sectors div 100 is 2^32 + 5, beyond what the spin edit takes.
      {'L', DRIVE_FIXED, ((std::int64_t{1} << 32) + 5) * 100, 512, "Fixed", "204800.00 GB", 4000, 4000},
  };
  for (const Row& r : rows) Add(r.letter, r.type, Geometry(r.sectors, r.bytes));
  TMainForm& f = Window();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.letter);
    Select(f, (std::string(1, r.letter) + ":").c_str());
    EXPECT_EQ(f.FDrive, r.letter - 'A' + 1);
    EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
    EXPECT_EQ(f.LabelInfoMedia->Caption(), r.media);
    EXPECT_EQ(f.LabelInfoBytesPerSec->Caption(), std::to_string(r.bytes));
    EXPECT_EQ(f.LabelInfoCapacity->Caption(), r.capacity);
    EXPECT_TRUE(f.ButtonStart->Enabled());
    EXPECT_EQ(f.SpinEditSecAtOnce->MinValue(), 1);
    EXPECT_EQ(f.SpinEditSecAtOnce->MaxValue(), r.max);
    EXPECT_EQ(f.SpinEditSecAtOnce->Value(), r.value);
  }
}

// The handler clears the captions before it asks for the geometry and returns before it touches
// the spin edit, so E:'s 4000 and 1254 remain.
TEST_F(DriveSelection, ADriveWithoutGeometryIsNotReadyAndKeepsTheEarlierSettings) {
  Add('E', DRIVE_REMOVABLE, Geometry(125440, 512));
  Add('F', DRIVE_REMOVABLE, std::nullopt);  // a card reader without a card
  TMainForm& f = Window();
  Select(f, "E:");
  Select(f, "F:");
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "not ready");
  EXPECT_EQ(f.LabelInfoMedia->Caption(), "");
  EXPECT_EQ(f.LabelInfoBytesPerSec->Caption(), "");
  EXPECT_EQ(f.LabelInfoCapacity->Caption(), "");
  EXPECT_FALSE(f.ButtonStart->Enabled());
  EXPECT_EQ(f.SpinEditSecAtOnce->MaxValue(), 4000);
  EXPECT_EQ(f.SpinEditSecAtOnce->Value(), 1254);
}

TEST_F(DriveSelection, ADriveOfNoSectorsIsReadyWithNothingToScan) {
  Add('E', DRIVE_REMOVABLE, Geometry(0, 512));
  TMainForm& f = Window();
  Select(f, "E:");
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
  EXPECT_EQ(f.LabelInfoCapacity->Caption(), "0.00 KB");
  EXPECT_TRUE(f.ButtonStart->Enabled());
  EXPECT_EQ(f.SpinEditSecAtOnce->Value(), 1);
}

TEST_F(DriveSelection, NoSectorSizeLeavesTheBoundAlone) {
  Add('E', DRIVE_REMOVABLE, Geometry(128, 0));
  TMainForm& f = Window();
  Select(f, "E:");
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
  EXPECT_EQ(f.LabelInfoBytesPerSec->Caption(), "0");
  EXPECT_EQ(f.LabelInfoCapacity->Caption(), "0.00 KB");
  EXPECT_EQ(f.SpinEditSecAtOnce->MaxValue(), 1000);  // no division by 0
}

// The handler returns before it sets the bounds; the division would give a maximum of 0, below the
// minimum of 1.
TEST_F(DriveSelection, SectorsLargerThanTheScanBufferCannotBeScanned) {
  Add('E', DRIVE_REMOVABLE, Geometry(16, 4194304));
  TMainForm& f = Window();
  Select(f, "E:");
  EXPECT_EQ(f.LabelInfoBytesPerSec->Caption(), "4194304");
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "not ready");
  EXPECT_FALSE(f.ButtonStart->Enabled());
  EXPECT_EQ(f.SpinEditSecAtOnce->MaxValue(), 1000);
}

TEST_F(DriveSelection, NoSelectionEndsInTheErrorBoxWithStartDisabled) {
  Add('E', DRIVE_REMOVABLE, Geometry(125440, 512));
  TMainForm& f = Window();
  Select(f, "E:");
  std::vector<std::string> boxes;
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    boxes.push_back(r.text);
    return r.defaultAnswer;
  });
  // Start and the captions are reset before the missing item raises its error, but the status is
  // not, so it still shows E:'s "ready".
  f.ListBoxDrives->SetItemIndex(-1);
  ASSERT_TRUE(f.ListBoxDrives->OnClick);
  vcl::Fire(f.ListBoxDrives->OnClick, f.ListBoxDrives);  // as the class library raises it
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(f.ButtonStart->Enabled());
  EXPECT_EQ(f.LabelInfoMedia->Caption(), "");
  EXPECT_EQ(f.LabelInfoStatus->Caption(), "ready");
}

}  // namespace
