// The Windows calls as a described machine answers them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/low_memory.h"

namespace {

using win32::DescribedDrive;
using win32::DescribedMachine;

// Byte i is i * 7 + i / 256, cut to eight bits. The first term alone repeats after 256 bytes; the
// second adds one for each such stretch, so that sectors differ from each other: byte 0 is 0, byte
// 512 is 2 and byte 1024 is 4.
std::vector<std::uint8_t> Counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return bytes;
}

// A handle that closes itself.
struct Handle {
  // Shares reading and writing, so that several of these can be open on one volume. A refused open
  // leaves INVALID_HANDLE_VALUE in h for the test to look at.
  explicit Handle(const char* name, DWORD access = GENERIC_READ)
      : h(CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr)) {}
  // The handle has to be closed before its machine goes, since the machine aborts the program when
  // it is destroyed with handles open. Handles local to a test body go before the fixture does.
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  HANDLE h;
};

// Gives each test its own machine with a drive C: of eight 512-byte sectors, filled by Counting,
// so that faults set by one test do not reach the next.
class Calls : public ::testing::Test {
 protected:
  Calls() {
    DescribedDrive c;
    c.medium = win32::MemoryBytes(Counting(8 * 512));
    machine.AddDrive(c);
  }
  DescribedMachine machine;
  // Declared after the machine, so it is destroyed first, while the machine it refers to still
  // lives.
  win32::ScopedMachine scope{machine};
};

TEST_F(Calls, ReadFileReadsFromThePositionAndMovesItOn) {
  Handle c("\\\\.\\C:");
  ASSERT_NE(c.h, INVALID_HANDLE_VALUE);
  const std::vector<std::uint8_t> all = Counting(8 * 512);
  std::vector<std::uint8_t> got(1024, 0xCC);
  DWORD read = 0;
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(c.h, 1024, &high, FILE_BEGIN), 1024u);
  ASSERT_TRUE(ReadFile(c.h, got.data(), 512, &read, nullptr));
  EXPECT_EQ(read, 512u);
  ASSERT_TRUE(ReadFile(c.h, got.data() + 512, 512, &read, nullptr));
  EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + 1024));
  // Moving by 0 from the current position only asks for it: 1024 and two reads of 512 make 2048.
  EXPECT_EQ(SetFilePointer(c.h, 0, nullptr, FILE_CURRENT), 2048u);
  // 4096 - 512 = 3584 leaves one sector before the end, so the read of 1024 below can get only
  // half of what it asks for.
  EXPECT_EQ(SetFilePointer(c.h, -512, nullptr, FILE_END), 3584u);

  // At the end: a short read, then none; the rest of the buffer untouched.
  std::fill(got.begin(), got.end(), 0xCC);
  ASSERT_TRUE(ReadFile(c.h, got.data(), 1024, &read, nullptr));
  EXPECT_EQ(read, 512u);
  EXPECT_EQ(got[512], 0xCC);
  ASSERT_TRUE(ReadFile(c.h, got.data(), 1024, &read, nullptr));
  EXPECT_EQ(read, 0u);
}

TEST_F(Calls, SeekTakesTheHighPartAndTellsFailureByTheLastError) {
  Handle c("\\\\.\\C:");
  LONG high = 1;
  // The high part makes the target 0x100000010, far past the 4096 bytes of the medium. A seek
  // there is allowed; only a read looks at the size.
  EXPECT_EQ(SetFilePointer(c.h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(GetLastError(), NO_ERROR);
  high = 0;
  // With a high part of 0, -1 is the low half of an unsigned position. The result equals the
  // failure value, so only the last error tells the two apart.
  EXPECT_EQ(SetFilePointer(c.h, -1, &high, FILE_BEGIN), INVALID_SET_FILE_POINTER);  // 0xFFFFFFFF: a good seek
  EXPECT_EQ(GetLastError(), NO_ERROR);
  // Without a high part the distance is a signed 32-bit number, so the same -1 now points one byte
  // before the start.
  EXPECT_EQ(SetFilePointer(c.h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);  // before the start
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  machine.FindDrive('C')->seekFails = true;
  EXPECT_EQ(SetFilePointer(c.h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_SEEK);
}

TEST_F(Calls, RefusesBadHandlesNoBufferAndWriting) {
  Handle c("\\\\.\\C:");
  // Starts at 99, so that the 0 expected below can only come from the failed call itself.
  DWORD read = 99;
  EXPECT_FALSE(ReadFile(c.h, nullptr, 512, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
  EXPECT_EQ(read, 0u);
  // The machine refuses GENERIC_WRITE on a volume whatever the sharing is.
  Handle w("\\\\.\\C:", GENERIC_READ | GENERIC_WRITE);
  EXPECT_EQ(w.h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Handle q("\\\\.\\Q:");
  EXPECT_EQ(q.h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Lower case opens the same volume, since names are compared without regard to case. This is a
  // bare handle because the test closes it twice.
  HANDLE h = CreateFileA("\\\\.\\c:", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  std::uint8_t byte;
  EXPECT_FALSE(ReadFile(h, &byte, 1, &read, nullptr));
}

TEST_F(Calls, AVolumeOpensOnlyWithSharingThatGoesWithItsOtherHandles) {
  // One pair of opens on C: and whether the second is let in; the first has to succeed in each
  // row.
  struct Row {
    const char* name;
    DWORD share;  // the second open's; the first reads too, sharing `firstShare`
    DWORD firstShare;
    bool mounted;  // the file system holds the volume for reading and writing
    bool opens;
  };
  // Sharing is tested both ways. Where the first shares writing alone, the second is refused
  // because it reads and the first does not grant FILE_SHARE_READ. The mounted rows let the first
  // share both, or the file system's hold would already refuse it.
  const Row rows[] = {
      {"both share reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false,
       true},
      {"both share reading", FILE_SHARE_READ, FILE_SHARE_READ, false, true},
      {"the second shares nothing", 0, FILE_SHARE_READ | FILE_SHARE_WRITE, false, false},
      {"the first shares nothing", FILE_SHARE_READ | FILE_SHARE_WRITE, 0, false, false},
      {"the first shares writing alone", FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_WRITE, false, false},
      {"mounted: reading and writing shared", FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
       true, true},
      {"mounted: reading shared alone", FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    machine.FindDrive('C')->mounted = row.mounted;
    HANDLE first = CreateFileA("\\\\.\\C:", GENERIC_READ, row.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = CreateFileA("\\\\.\\c:", GENERIC_READ, row.share, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(second != INVALID_HANDLE_VALUE, row.opens);
    if (!row.opens) {
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    // Both must be closed before the next row, or a handle left open would have a say in that
    // row's sharing.
    for (HANDLE h : {first, second})
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // Alone, a volume opens with any sharing; once closed, a handle is in no one's way.
  Handle exclusive("\\\\.\\C:");
  EXPECT_NE(exclusive.h, INVALID_HANDLE_VALUE);
}

TEST_F(Calls, SectorFaultsFailForTheirAttemptsAndShortReadsStopAtTheirOffset) {
  DescribedDrive& c = *machine.FindDrive('C');
  // Sector 3 fails twice and then reads well, so the loop below uses up both failures and the
  // third read succeeds.
  c.badSectors = {{3, 2}};
  Handle v("\\\\.\\C:");
  std::vector<std::uint8_t> got(8 * 512);
  DWORD read = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Seeks back first, so that each attempt covers sectors 0 to 3 wherever the last one left the
    // position.
    SetFilePointer(v.h, 0, nullptr, FILE_BEGIN);
    EXPECT_FALSE(ReadFile(v.h, got.data(), 4 * 512, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CRC);
  }
  SetFilePointer(v.h, 0, nullptr, FILE_BEGIN);
  EXPECT_TRUE(ReadFile(v.h, got.data(), 4 * 512, &read, nullptr));

  // The stop is at byte 2570 and the read starts at 2048, so 522 bytes arrive. The call still
  // succeeds: only the count shows that the read was short.
  c.shortReadAt = 5 * 512 + 10;
  SetFilePointer(v.h, 4 * 512, nullptr, FILE_BEGIN);
  ASSERT_TRUE(ReadFile(v.h, got.data(), 4 * 512, &read, nullptr));
  EXPECT_EQ(read, 512u + 10);
}

TEST_F(Calls, GeometryRequestsAnswerTheMediumOrFail) {
  DescribedDrive d;
  d.letter = 'D';
  d.type = DRIVE_CDROM;
  machine.AddDrive(d);  // no disc
  Handle c("\\\\.\\C:"), cd("\\\\.\\D:");
  DISK_GEOMETRY g{};
  DWORD returned = 0;
  ASSERT_TRUE(DeviceIoControl(c.h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  // A drive without a geometry of its own answers one track per cylinder and one sector per track,
  // so the product is the medium's sector count: 4096 / 512 = 8.
  EXPECT_EQ(g.Cylinders.QuadPart * g.TracksPerCylinder * g.SectorsPerTrack, 8);
  EXPECT_EQ(g.BytesPerSector, 512u);
  EXPECT_EQ(g.MediaType, FixedMedia);
  // Eight bytes cannot hold a DISK_GEOMETRY, and the request is refused rather than answered in
  // part.
  EXPECT_FALSE(DeviceIoControl(c.h, IOCTL_DISK_GET_DRIVE_GEOMETRY, nullptr, 0, &g, 8, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The CD-ROM form of the request is unknown to a fixed drive.
  EXPECT_FALSE(DeviceIoControl(c.h, IOCTL_CDROM_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  // A drive without a disc still opens; it is the geometry request that fails for want of a
  // medium.
  ASSERT_NE(cd.h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(DeviceIoControl(cd.h, IOCTL_CDROM_GET_DRIVE_GEOMETRY, nullptr, 0, &g, sizeof g, &returned, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

// The handle is left open on purpose. The block runs in a child process, so the abort in the
// machine's destructor ends that process alone, and the pattern is matched against what it wrote
// to stderr.
TEST(DescribedMachineDeathTest, RefusesToGoWhileHandlesAreOpenOnIt) {
  EXPECT_DEATH(
      {
        DescribedMachine machine;
        machine.AddDrive({.letter = 'C', .medium = win32::MemoryBytes(Counting(512))});
        win32::ScopedMachine scope(machine);
        CreateFileA("\\\\.\\C:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                    nullptr);
      },
      "destroyed while 1 handle\\(s\\) are open on it: .*C:");
}

TEST(DriveList, RootsKindsAndFailures) {
  DescribedMachine machine;
  win32::ScopedMachine scope(machine);
  // Added out of order, because the list has to come back sorted by letter.
  machine.AddDrive({.letter = 'F', .type = DRIVE_REMOTE});
  machine.AddDrive({.letter = 'C', .type = DRIVE_FIXED});
  machine.AddDrive({.letter = 'D', .type = DRIVE_CDROM});
  machine.AddDrive({.letter = 'E', .type = DRIVE_REMOVABLE});  // no medium
  char buffer[64];
  std::memset(buffer, 'x', sizeof buffer);
  // Four roots of three characters with a zero after each make 16. The zero that closes the whole
  // list is not in that count, so the comparison below takes 17 bytes.
  ASSERT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 16u);
  EXPECT_EQ(std::string(buffer, 17), std::string("C:\\\0D:\\\0E:\\\0F:\\\0\0", 17));
  std::memset(buffer, 'x', sizeof buffer);
  // Sixteen bytes have no room for the closing zero. The size needed does count it, hence 17, and
  // the buffer stays as it was.
  EXPECT_EQ(GetLogicalDriveStringsA(16, buffer), 17u);  // too small: the size it needs
  EXPECT_EQ(buffer[0], 'x');
  machine.lowerCaseRoots = true;
  ASSERT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 16u);
  EXPECT_EQ(std::string(buffer, 4), std::string("c:\\\0", 4));
  // The type is found for either case of the letter, whatever case the list uses.
  EXPECT_EQ(GetDriveTypeA("c:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeA("D:\\"), DRIVE_CDROM);
  EXPECT_EQ(GetDriveTypeA("e:\\"), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeA("F:\\"), DRIVE_REMOTE);
  EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeA("C:"), DRIVE_NO_ROOT_DIR);  // a root ends in its backslash
  EXPECT_EQ(GetDriveTypeA("C:\\x"), DRIVE_NO_ROOT_DIR);
  machine.driveStringsFail = true;
  EXPECT_EQ(GetLogicalDriveStringsA(sizeof buffer, buffer), 0u);
}

TEST(Version, AnswersTheDescribedVersionOnlyForTheRightRecordSize) {
  DescribedMachine machine({VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, " B"});
  win32::ScopedMachine scope(machine);
  OSVERSIONINFOA info{};
  // The size field is still 0 here, and a record that does not state its size is refused.
  EXPECT_FALSE(GetVersionExA(&info));
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(std::string(info.szCSDVersion), " B");
}

TEST(Memory, VirtualAllocGivesLowCommittedMemoryUnlessTheMachineRefuses) {
  DescribedMachine machine;
  win32::ScopedMachine scope(machine);
  void* p = VirtualAlloc(nullptr, 2048000, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(p, nullptr);
  // The whole block has to end below 4 GiB, because DISKIO and the register set carry addresses in
  // 32-bit fields.
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(p) + 2048000, std::uintptr_t{1} << 32);
  std::memset(p, 1, 2048000);
  EXPECT_TRUE(win32::IsLowMemory(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(p)), 2048000));
  // The check covers the range and not just its first address: one byte more than was allocated is
  // refused.
  EXPECT_FALSE(win32::IsLowMemory(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(p)), 2048001));
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
  // Reserved alone, memory could not be used: refused, and the call is noted.
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(machine.Count("VirtualAlloc"), 2);
  EXPECT_EQ(machine.events.back().flags, DWORD{MEM_RESERVE});
  // The second release failed and left no event, so only the good one is counted.
  EXPECT_EQ(machine.Count("VirtualFree"), 1);
  machine.allocationFails = true;
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(MessageBox, GoesThroughTheModalSeam) {
  std::vector<modal::Request> asked;
  // Takes the place of the window: it keeps the request and gives the answer that Escape would
  // give, which is IDOK for a box with an OK button alone.
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    asked.push_back(r);
    return r.escapeAnswer;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Error", MB_OK | MB_ICONWARNING), IDOK);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].origin, modal::Origin::SystemMessageBox);
  EXPECT_EQ(asked[0].caption, "Error");
  EXPECT_EQ(asked[0].text, "text");
  EXPECT_EQ(asked[0].style, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(asked[0].defaultAnswer, IDOK);
}

TEST(ErrorMode, AnswersThePreviousMode) {
  // The mode can be learned only by setting one. The second call puts the old mode back for later
  // tests and proves that the first took effect.
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS);
}

TEST(Vwin32, RefusesAPacketThatNoLowBlockHolds) {
  DescribedMachine machine(DescribedMachine::Windows98());
  win32::ScopedMachine scope(machine);
  DescribedDrive c;
  c.medium = win32::MemoryBytes(Counting(8 * 512));
  machine.AddDrive(c);
  // The device is opened with no access rights; the drive is named in each request's registers
  // instead.
  HANDLE v = CreateFileA("\\\\.\\vwin32", 0, 0, nullptr, 0, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(v, INVALID_HANDLE_VALUE);
  // One low block holds both the packet and, directly after it, room for one sector, since the
  // device refuses addresses outside such blocks.
  win32::LowBlock low(sizeof(DISKIO) + 512);
  auto* packet = static_cast<DISKIO*>(low.get());
  auto* data = static_cast<std::uint8_t*>(low.get()) + sizeof(DISKIO);
  *packet = {2, 1, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(data))};
  DIOC_REGISTERS r{};
  r.reg_EBX = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(packet));
  r.reg_EAX = 0x7305;
  r.reg_ECX = 0xFFFFFFFF;
  // Drive 3 is C:, counting A: as 1. The packet asks for one sector from sector 2, so the data
  // begins with byte 1024 of the medium.
  r.reg_EDX = 3;
  DWORD returned = 0;
  // The answer overwrites the registers sent, so each call works on a copy and r keeps the
  // request.
  DIOC_REGISTERS out = r;
  ASSERT_TRUE(DeviceIoControl(v, VWIN32_DIOC_DOS_DRIVEINFO, &out, sizeof out, &out, sizeof out, &returned, nullptr));
  EXPECT_EQ(out.reg_Flags & CARRY_FLAG, 0u);
  EXPECT_EQ(data[0], Counting(8 * 512)[1024]);

  packet->dwBuffer += 16;  // the sector would run past the block
  out = r;
  // The call itself succeeds although the read is refused: a DOS error shows only in the carry
  // flag, which a caller must test as well.
  ASSERT_TRUE(DeviceIoControl(v, VWIN32_DIOC_DOS_DRIVEINFO, &out, sizeof out, &out, sizeof out, &returned, nullptr));
  EXPECT_EQ(out.reg_Flags & CARRY_FLAG, CARRY_FLAG);
  out = r;
  out.reg_ESI = 1;  // a write
  ASSERT_TRUE(DeviceIoControl(v, VWIN32_DIOC_DOS_DRIVEINFO, &out, sizeof out, &out, sizeof out, &returned, nullptr));
  EXPECT_EQ(out.reg_Flags & CARRY_FLAG, CARRY_FLAG);
  CloseHandle(v);
}

}  // namespace
