// The main window as FormCreate and FormResize leave it, on described machines.
#include "window/main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "language/dialoglan.h"
#include "platform/modal/modal.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/described_machine.h"
#include "window/window_test_support.h"

namespace {

// These tests create the main window on a machine with four described drives and check what
// FormCreate and FormResize leave behind. The fixture describes the drives first, since the window
// lists them while it is being created; a test that changes the machine does so before calling
// Create. The zoom tests also show the window, then resize it and compare component bounds. This
// helper copies a list box's entries into a vector so that content and order are compared at once.
std::vector<std::string> Items(const TListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Items().Count(); ++i) items.push_back(list.Items()[i]);
  return items;
}

class MainWindow : public WindowTest {
 protected:
  void SetUp() override {
    machine_.AddDrive({.letter = 'C', .type = DRIVE_FIXED});
    machine_.AddDrive({.letter = 'D', .type = DRIVE_CDROM});
    machine_.AddDrive({.letter = 'E', .type = DRIVE_REMOVABLE});  // a card reader without a card
    machine_.AddDrive({.letter = 'F', .type = DRIVE_REMOTE});
  }

  // The language dialog must exist before a test shows the window; cancelLanguage_ then answers it
  // with Cancel.
  TMainForm& Create() {
    Application->CreateForm(MainForm);
    // Showing the window asks for the language; these tests keep the design texts.
    Application->CreateForm(DialogLanguage);
    return *MainForm;
  }

  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  win32::ScopedMachine installed_{machine_};
  modal::ScopedAnswerer cancelLanguage_{[](const modal::Request&) { return static_cast<int>(mrCancel); }};
};

// F: is a network drive and is left out. E: stays although it has no medium, because only the
// drive type is asked for here.
TEST_F(MainWindow, ListsEveryDriveButNetworkDrivesInOrder) {
  TMainForm& form = Create();
  EXPECT_EQ(Items(*form.ListBoxDrives), (std::vector<std::string>{"C:", "D:", "E:"}));
  EXPECT_EQ(form.ListBoxDrives->ItemIndex(), -1);
}

TEST_F(MainWindow, UpperCasesLowerCaseRoots) {
  machine_.lowerCaseRoots = true;
  EXPECT_EQ(Items(*Create().ListBoxDrives), (std::vector<std::string>{"C:", "D:", "E:"}));
}

TEST_F(MainWindow, FailedDriveListLeavesTheListEmpty) {
  machine_.driveStringsFail = true;
  EXPECT_EQ(Create().ListBoxDrives->Items().Count(), 0);
}

TEST_F(MainWindow, StartsWithTheProgramFolderThePrefixAndNoScanPossible) {
  TMainForm& form = Create();
  char exe[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  const std::string program(exe, static_cast<std::size_t>(n));
  // The + 1 keeps the final slash, as ExtractFilePath does.
  EXPECT_EQ(form.EditDestPath->Text(), program.substr(0, program.rfind('/') + 1));
  EXPECT_EQ(form.EditFilenamePrefix->Text(), "image");
  EXPECT_FALSE(form.ButtonStart->Enabled());
  EXPECT_FALSE(form.ButtonCancel->Enabled());
  EXPECT_EQ(form.Caption(), "Tessaly");
  EXPECT_EQ(form.FLastWidth, 544);
  EXPECT_EQ(form.SpinEditRetryCount->Value(), 1);
  EXPECT_EQ(form.SpinEditSecAtOnce->Value(), 1);
  EXPECT_EQ(form.SpinEditSecAtOnce->MaxValue(), 1000);
  EXPECT_FALSE(form.Animate1->Visible());
  EXPECT_EQ(form.PageControl->ActivePage(), form.TabSheetRecover);
  for (TLabel* value : {form.LabelInfoMedia, form.LabelInfoBytesPerSec, form.LabelInfoCapacity, form.LabelInfoStatus,
                        form.LabelInfoImagesFound, form.LabelInfoReadErrors, form.LabelInfoCurrentSector})
    EXPECT_EQ(value->Caption(), "");
}

TEST_F(MainWindow, LoadsTheClipAndComesUpWithoutItWhenItIsMissing) {
  EXPECT_EQ(Create().Animate1->FrameCount(), 17);
  // Takes effect only after the first window has loaded its 17 frames, so the second one meets the
  // missing clip.
  WithoutTheClip lost;
  Application->CreateForm(MainForm);
  TMainForm& form = *MainForm;
  EXPECT_EQ(form.Animate1->FrameCount(), 0);
  EXPECT_FALSE(form.Animate1->Visible());
  EXPECT_EQ(form.EditFilenamePrefix->Text(), "image");  // the rest of FormCreate ran
  EXPECT_EQ(form.ListBoxDrives->Items().Count(), 3);
}

TEST_F(MainWindow, CriticalErrorBoxesAreSwitchedOff) {
  Create();
  // SetErrorMode returns the mode it replaces, which is the only way this test reads what
  // FormCreate set.
  EXPECT_EQ(SetErrorMode(0), SEM_FAILCRITICALERRORS);
}

struct Bounds {
  int left, top, width, height;
  bool operator==(const Bounds&) const = default;
};
Bounds Of(const TControl& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// The position stays as it is; the message rounds let the resize be handled before the caller
// looks at the result.
void Resize(TForm& form, int width, int height) {
  form.SetBounds(form.Left(), form.Top(), width, height);
  for (int i = 0; i < 5; ++i) Application->ProcessMessages();
}

// From 544 to 680 is a factor of 1.25: the font goes from 8 to 10 and the width from 529 to
// 661.25, kept as 661. Going back multiplies by 0.8, and 528.8 rounds to 529 again, so no drift is
// left.
TEST_F(MainWindow, ZoomFollowsTheWidthAndComesBack) {
  TMainForm& form = Create();
  form.Show();
  ASSERT_EQ(Of(*form.PageControl), (Bounds{4, 8, 529, 389}));
  ASSERT_EQ(form.Font().Size(), 8);

  Resize(form, 680, form.Height());
  EXPECT_EQ(Of(*form.PageControl), (Bounds{5, 10, 661, 486}));
  EXPECT_EQ(form.Font().Size(), 10);
  EXPECT_EQ(form.FLastWidth, 680);
  EXPECT_TRUE(form.VertScrollBarVisible());  // taller content, same window height

  Resize(form, 544, form.Height());
  EXPECT_EQ(Of(*form.PageControl), (Bounds{4, 8, 529, 389}));
  EXPECT_EQ(form.Font().Size(), 8);
}

// The scale depends on the width alone; with 544 over 544 the factor is 1, whatever the height.
TEST_F(MainWindow, HeightAloneMovesNothing) {
  TMainForm& form = Create();
  form.Show();
  const Bounds before = Of(*form.PageControl);
  const Bounds button = Of(*form.ButtonStart);
  Resize(form, form.Width(), 600);
  Resize(form, form.Width(), 300);
  EXPECT_EQ(Of(*form.PageControl), before);
  EXPECT_EQ(Of(*form.ButtonStart), button);
  EXPECT_EQ(form.FLastWidth, 544);
}

}  // namespace
