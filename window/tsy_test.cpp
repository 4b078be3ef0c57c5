// The program's start and end, run whole on described machines.
#include "window/tsy.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "disk/ldiskio.h"
#include "language/dialoglan.h"
#include "platform/modal/modal.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/low_memory.h"
#include "window/dialogdir.h"
#include "window/main.h"

namespace {

// Shared by the visitors, the answerer and the exit procedure, so one list shows the order across
// all of them. Each test clears it before its run.
std::vector<std::string> events;
// Set by each test before the run, because OldestExitProc is a plain function and cannot capture
// the test's local machine.
win32::DescribedMachine* machine = nullptr;

// Installed before the program starts, so it sits below the program's own exit procedures and runs
// after them. The device count it records therefore shows whether the disk module has already
// closed its volumes.
void OldestExitProc() {
  events.push_back("exit procedure before the program's, open devices " + std::to_string(machine->OpenDevices()));
}

// Pointers are taken only after the program name is inserted, since the insertion may move the
// strings. The closing null is not counted: seven arguments give a count of 8 and an array of 9
// pointers. The strings live until RunTessaly returns.
int RunProgram(std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), "tessaly");
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  return RunTessaly(static_cast<int>(arguments.size()), argv.data());
}

// A machine that, when the disk module asks for the system's version during
// start-up (the Qt application object exists by then), queues `whileRunning`
// for the message loop.
class MachineWithAVisitor : public win32::DescribedMachine {
 public:
  MachineWithAVisitor(win32::DescribedVersion version, std::function<void()> whileRunning)
      : DescribedMachine(std::move(version)), whileRunning_(std::move(whileRunning)) {}
  bool Version(OSVERSIONINFOA& info) override {
    // The exchange leaves the member empty, so a second version query queues nothing and the
    // visitor runs once. The zero timer fires only when events are handled, by which time start-up
    // has created the forms.
    if (whileRunning_) QTimer::singleShot(0, std::exchange(whileRunning_, nullptr));
    return DescribedMachine::Version(info);
  }

 private:
  std::function<void()> whileRunning_;
};

// Answers every box with its default, cancels the language dialog, and
// records what it was shown and whether any window existed by then.
modal::Handler Recorder() {
  return [](const modal::Request& r) {
    if (r.origin == modal::Origin::Form) return static_cast<int>(mrCancel);
    // MainForm is still null before the form is created, so a box that came too late would carry
    // the suffix and break the comparison in the test.
    events.push_back(r.caption + ": " + r.text + (MainForm ? " (a window exists)" : ""));
    return r.defaultAnswer;
  };
}

TEST(Startup, DiskWarningsComeFirstAndTheProgramStillStarts) {
  MachineWithAVisitor nineX(win32::DescribedMachine::Windows98(), [] {
    events.push_back("running: " + MainForm->Caption() + ", title " + Application->Title());
    // Components are listed in the order of the CreateForm calls, and the first form created
    // becomes the main form, the only one of the three shown.
    ASSERT_EQ(Application->ComponentCount(), 3);
    EXPECT_EQ(Application->Components(0), MainForm);
    EXPECT_EQ(Application->Components(1), DialogSelectDir);
    EXPECT_EQ(Application->Components(2), DialogLanguage);
    EXPECT_EQ(Application->MainForm(), MainForm);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_FALSE(DialogSelectDir->Visible());
    EXPECT_FALSE(DialogLanguage->Visible());
    // Closing the main form ends the message loop; without it RunProgram would not return.
    MainForm->Close();
  });
  // Each of these three settings brings up one of the expected boxes, in the same order. None of
  // them stops the start-up, so the visitor's entry follows as the fourth.
  nineX.vwin32Present = false;
  nineX.int2fPresent = false;
  nineX.allocationFails = true;
  machine = &nineX;
  win32::ScopedMachine installed(nineX);
  modal::ScopedAnswerer answerer(Recorder());
  events.clear();
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Error: Error loading \"VWIN32.VXD (INT25/26)\"",
                        "Error: Error loading \"INT2F.VXD\" (MSCDEX/CDFS)",
                        "Error: Error allocating memory buffer (LDISKIO)!",
                        "running: Tessaly, title Tessaly",
                    }));
}

TEST(Startup, EndDestroysTheWindowsThenShutsTheDiskModuleDown) {
  MachineWithAVisitor nt(win32::DescribedMachine::WindowsXP(), [] {
    win32::LowBlock buffer(512);
    ASSERT_TRUE(ReadSectors(3, 0, 1, buffer.get()));  // opens C:'s volume and keeps it
    // The handler runs during the application's clean-up, while the volume opened by the read
    // above is still held, hence the count of 1. Were the disk module shut down first, it would be
    // 0.
    MainForm->OnDestroy = [](TObject*) {
      events.push_back("main window destroyed, open devices " + std::to_string(machine->OpenDevices()));
    };
    MainForm->Close();
  });
  nt.AddDrive({.letter = 'C', .type = DRIVE_FIXED, .medium = win32::MemoryBytes(std::vector<std::uint8_t>(4096))});
  machine = &nt;
  win32::ScopedMachine installed(nt);
  modal::ScopedAnswerer answerer(Recorder());
  events.clear();
  // Must be set before RunProgram, so that the program's exit procedures are chained on top of it.
  ExitProc = OldestExitProc;
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "main window destroyed, open devices 1",
                        "exit procedure before the program's, open devices 0",
                    }));
  // Running the chain takes every procedure off it, this test's own included.
  EXPECT_EQ(ExitProc, nullptr);
}

TEST(Startup, QtsOwnOptionsTakeNoEffect) {
  MachineWithAVisitor nt(win32::DescribedMachine::WindowsXP(), [] {
    const QWidget& window = *MainForm->Widget();
    // The widget is examined as well as the form, because Qt's options would act on the widget's
    // title, size and direction while the form's own properties could stay unchanged.
    events.push_back("running: " + window.windowTitle().toStdString() + ", " + std::to_string(window.width()) +
                     " x " + std::to_string(window.height()) +
                     (QGuiApplication::layoutDirection() == Qt::LeftToRight ? ", left to right" : ", mirrored") +
                     (window.isRightToLeft() ? ", window mirrored" : ""));
    EXPECT_EQ(MainForm->Caption(), "Tessaly");
    EXPECT_EQ(MainForm->Width(), 544);
    EXPECT_EQ(MainForm->Height(), 431);
    // The program's own path is still known.
    EXPECT_EQ(MainForm->EditDestPath->Text(), ExtractFilePath(ParamStr(0)));
    // Two empty strings would satisfy the comparison above. The program name passed in is a bare
    // word without a folder, so a non-empty path has to come from elsewhere.
    EXPECT_FALSE(MainForm->EditDestPath->Text().empty());
    MainForm->Close();
  });
  machine = &nt;
  win32::ScopedMachine installed(nt);
  modal::ScopedAnswerer answerer(Recorder());
  events.clear();
  EXPECT_EQ(RunProgram({"-reverse", "-qwindowtitle", "Other", "-qwindowgeometry", "300x200+10+10", "-style",
                        "windows"}),
            0);
  // The form's 544 by 431 includes the window frame, while the widget's size leaves it out. With a
  // frame of 4 on the left and right, for example, the expected width would be 536.
  const auto frame = TForm::FrameOf(bsSizeable);
  EXPECT_EQ(events, (std::vector<std::string>{"running: Tessaly, " + std::to_string(544 - frame.left - frame.right) +
                                              " x " + std::to_string(431 - frame.top - frame.bottom) +
                                              ", left to right"}));
}

}  // namespace
