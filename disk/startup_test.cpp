/*
 * Covers the module's start and end: how the Windows version is judged, what init opens and warns
 * about, and what the shut-down releases. The version tests install a machine of their own for
 * each case, while the others use the fixture's machine and call LDiskIOInit themselves. They set
 * missing devices, failing memory or an earlier ExitProc first, because init acts on these once.
 * Warnings are collected in boxes and system calls in the machine's events, and both are checked
 * for order as well as number.
 */
#include <string>
#include <vector>

#include "disk/disk_test_support.h"
#include "platform/vcl/rtl/system.h"

namespace {

using win32::DescribedMachine;
using win32::DescribedVersion;

struct VersionRow {
  DescribedVersion version;
  bool winNT;
  bool fat32;
};

// Only platform 1 can have the FAT32 calls. From major 4 on, a minor version other than 0 is
// enough; 4.0 needs a service text that trims to exactly "B". So "\t B\x01 " passes, "B B" keeps
// its inner blank and fails, and 3.95 fails on its major version. A failed query leaves platform
// 0, which makes both answers false even for 4.10.
TEST(VersionTests, AnswerByPlatformVersionAndServiceText) {
  const VersionRow rows[] = {
      {{1, 4, 0, 950, " B"}, false, true},
      {{1, 4, 0, 950, "\t B\x01 "}, false, true},  // codes 0 to 32 trimmed at both ends
      {{1, 4, 0, 950, " C"}, false, false},
      {{1, 4, 0, 950, "b"}, false, false},
      {{1, 4, 0, 950, "B B"}, false, false},
      {{1, 4, 0, 950, ""}, false, false},
      {{1, 4, 10, 1998, ""}, false, true},
      {{1, 4, 90, 3000, "whatever"}, false, true},
      {{1, 3, 95, 0, " B"}, false, false},
      {{1, 5, 0, 0, " B"}, false, false},  // major 5, minor 0: neither rule
      {{2, 5, 1, 2600, " B"}, true, false},
      {{0, 3, 11, 0, ""}, false, false},
      {{2, 5, 1, 2600, "", true}, false, false},  // the query fails
      {{1, 4, 10, 1998, "", true}, false, false},
  };
  for (const VersionRow& row : rows) {
    // The machine is declared before its scope, so the scope ends first and never refers to a
    // machine already gone.
    DescribedMachine machine(row.version);
    win32::ScopedMachine scope(machine);
    SCOPED_TRACE("platform " + std::to_string(row.version.platformId) + " " + std::to_string(row.version.major) + "." +
                 std::to_string(row.version.minor) + " \"" + row.version.service + "\"");
    EXPECT_EQ(IsWinNT(), row.winNT);
    EXPECT_EQ(IsFat32ApiAvailable(), row.fat32);
  }
}

TEST(VersionTests, ServiceTextOfAll128CharactersIsReadNoFurther) {
  // The text fills the 128-character field and leaves no terminating zero. The B is the last
  // character: a read that stopped one short would trim to nothing and answer false.
  DescribedVersion version{1, 4, 0, 950, std::string(127, ' ') + "B"};
  DescribedMachine machine(version);
  win32::ScopedMachine scope(machine);
  EXPECT_TRUE(IsFat32ApiAvailable());
}

// At namespace scope because ExitProc takes a plain function, which can carry no state of its own.
std::vector<std::string> ran;
void Oldest() { ran.push_back("oldest"); }

// Unlike ReadsNT this fixture does not call init, so a test can shape the machine beforehand.
class StartUpNT : public DiskTest {};

TEST_F(StartUpNT, OpensNoDeviceShowsNoBoxAndRegistersTheShutDown) {
  // The driver is missing, yet no box may appear: on NT init does not try to open it.
  machine.int2fPresent = false;
  // Must be set before init, which saves the current ExitProc and puts its own in front.
  ExitProc = Oldest;
  LDiskIOInit();
  const LDiskIOState& s = DiskState();
  EXPECT_TRUE(s.RunningOnNT);
  EXPECT_FALSE(s.HasFat32Api);
  EXPECT_EQ(s.Vwin32Handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(s.Int2fHandle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(s.NtDriveHandle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(s.LastCdCheckDrive, -1);
  EXPECT_NE(s.TransferBuffer, nullptr);
  EXPECT_EQ(machine.Count("CreateFileA"), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ExitProc, LDiskIOExit);
  EXPECT_EQ(s.SavedExitProc, Oldest);
  // Program end: the module's shut-down first, then what was registered before it.
  ran.clear();
  RunExitProcs();
  // The older procedure runs only if the module's shut-down hands on to the one it saved.
  EXPECT_EQ(ran, std::vector<std::string>{"oldest"});
  EXPECT_TRUE(DiskState().ShutDown);
}

TEST_F(StartUpNT, ShutDownClosesOnlyTheVolumeThatAReadOpened) {
  AddDisk('C', 8);
  LDiskIOInit();
  LDiskIOExit();
  // Nothing was read, so there is no handle to close.
  EXPECT_EQ(machine.Count("CloseHandle"), 0);

  // The shut-down above has ended the module's state; the second round needs a fresh one.
  LDiskIOResetForTesting();
  LDiskIOInit();
  LowBuffer buffer(512);
  ASSERT_TRUE(ReadSectors(3, 0, 1, buffer.data()));
  // Taken after the read, since the geometry request has by then opened and closed a handle of its
  // own on C:.
  const int closesBefore = machine.Count("CloseHandle", "\\\\.\\C:");
  LDiskIOExit();
  EXPECT_EQ(machine.Count("CloseHandle", "\\\\.\\C:"), closesBefore + 1);
  // The total over all targets equals the count for C:, so no other device was closed.
  EXPECT_EQ(machine.Count("CloseHandle"), closesBefore + 1);
}

TEST_F(StartUpNT, WithoutMemoryWarnsOnceAndEveryReadFails) {
  AddDisk('C', 8);
  machine.allocationFails = true;
  LDiskIOInit();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error allocating memory buffer (LDISKIO)!");
  EXPECT_EQ(DiskState().TransferBuffer, nullptr);
  LowBuffer buffer(512);
  EXPECT_FALSE(ReadSectors(3, 0, 1, buffer.data()));
  EXPECT_TRUE(buffer.Untouched(0, 512));
  TDriveGeometry geo{};
  EXPECT_TRUE(GetDriveGeometry(3, geo));  // the geometry needs no buffer
  LDiskIOExit();                          // and the shut-down ends quietly
  // Still the one warning from init: neither the failed read nor the shut-down adds another.
  EXPECT_EQ(boxes.size(), 1u);
}

class StartUp9x : public DiskTest {
 protected:
  StartUp9x() : DiskTest(DescribedMachine::Windows98()) {}
};

TEST_F(StartUp9x, WithNeitherDeviceNorMemoryShowsThreeBoxesInOrderAndGoesOn) {
  machine.vwin32Present = false;
  machine.int2fPresent = false;
  machine.allocationFails = true;
  // The shut-down is registered before the first device is opened: it is
  // the head of the chain at every warning, the first one included.
  std::vector<bool> registeredAtBox;
  // Takes over from the fixture's own answerer, so it has to fill boxes itself and return an
  // answer for each box.
  modal::ScopedAnswerer atEachBox([&](const modal::Request& r) {
    registeredAtBox.push_back(ExitProc == LDiskIOExit);
    boxes.push_back(r);
    return r.defaultAnswer;
  });
  LDiskIOInit();
  EXPECT_EQ(registeredAtBox, std::vector<bool>(3, true));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Error loading \"VWIN32.VXD (INT25/26)\"");
  EXPECT_EQ(boxes[1].text, "Error loading \"INT2F.VXD\" (MSCDEX/CDFS)");
  EXPECT_EQ(boxes[2].text, "Error allocating memory buffer (LDISKIO)!");
  for (const modal::Request& box : boxes) {
    EXPECT_EQ(box.origin, modal::Origin::SystemMessageBox);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.style, MB_OK | MB_ICONWARNING);
  }
  EXPECT_EQ(ExitProc, LDiskIOExit);
  EXPECT_TRUE(DiskState().HasFat32Api);
  EXPECT_FALSE(DiskState().RunningOnNT);
  // Without VWIN32 a disk answers no geometry.
  AddDisk('C', 8);
  TDriveGeometry geo{};
  EXPECT_FALSE(GetDriveGeometry(3, geo));
}

TEST_F(StartUp9x, OpensBothDevicesAsTheSystemLoadsThemAndClosesThemAtTheEnd) {
  LDiskIOInit();
  EXPECT_TRUE(boxes.empty());
  // An assertion, because the lines below index the first two events.
  ASSERT_EQ(machine.Count("CreateFileA"), 2);
  EXPECT_EQ(machine.events[0].target, "\\\\.\\vwin32");
  EXPECT_EQ(machine.events[1].target, "\\\\.\\INT2F.VXD");
  for (int i = 0; i < 2; ++i) {
    const win32::Event& open = machine.events[static_cast<std::size_t>(i)];
    EXPECT_EQ(open.access, 0u);
    EXPECT_EQ(open.share, 0u);
    EXPECT_EQ(open.disposition, 0u);
    // On Windows 9x this flag lets a VxD that was loaded by the open be unloaded when its handle
    // is closed.
    EXPECT_EQ(open.flags, FILE_FLAG_DELETE_ON_CLOSE);
  }
  // Shut-down: VWIN32, then the CD-ROM driver, then the transfer buffer.
  machine.events.clear();
  LDiskIOExit();
  std::vector<std::string> order;
  for (const win32::Event& e : machine.events) order.push_back(e.call + " " + e.target);
  // VirtualFree has no device as its target, which leaves the blank at the end of its entry.
  EXPECT_EQ(order, (std::vector<std::string>{"CloseHandle \\\\.\\vwin32", "CloseHandle \\\\.\\INT2F.VXD", "VirtualFree "}));
}

// Each device is opened whether or not the other opened; a CD is then read
// through the one that is there.
TEST_F(StartUp9x, WithOneDeviceMissingWarnsOnceAndReadsACdThroughTheOther) {
  struct Row {
    bool vwin32, int2f;
    const char* box;
    const char* readBy;
    DWORD readCode;
  };
  const Row rows[] = {
      {false, true, "Error loading \"VWIN32.VXD (INT25/26)\"", "\\\\.\\INT2F.VXD", INT2F_CD_READ_SECTOR},
      {true, false, "Error loading \"INT2F.VXD\" (MSCDEX/CDFS)", "\\\\.\\vwin32", VWIN32_DIOC_DOS_DRIVEINFO},
  };
  AddDisk('D', 8, 2048, DRIVE_CDROM);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    // The module must be reset before the devices change, because it looks for them only in init.
    LDiskIOResetForTesting();
    boxes.clear();
    machine.events.clear();
    machine.vwin32Present = row.vwin32;
    machine.int2fPresent = row.int2f;
    LDiskIOInit();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, row.box);
    EXPECT_EQ(DiskState().Vwin32Handle != INVALID_HANDLE_VALUE, row.vwin32);
    EXPECT_EQ(DiskState().Int2fHandle != INVALID_HANDLE_VALUE, row.int2f);
    LowBuffer buffer(2048);
    EXPECT_TRUE(ReadSectors(4, 1, 1, buffer.data()));
    EXPECT_EQ(buffer.Bytes(0, 2048), Expected('D', 2048, 2048));
    // Counted by device and control code together, so other requests to the same device do not
    // disturb the number.
    EXPECT_EQ(machine.Count("DeviceIoControl", row.readBy, row.readCode), 1);
    // The recorded CD check is true only in the row where the INT2F device opened, matching the
    // device that did the read.
    EXPECT_EQ(DiskState().LastCdCheckResult, row.int2f);
  }
}

}  // namespace
