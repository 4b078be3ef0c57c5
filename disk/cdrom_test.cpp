#include <vector>

#include "disk/disk_test_support.h"

namespace {

using win32::DescribedMachine;

class CdRequests : public DiskTest {
 protected:
  CdRequests() : DiskTest(DescribedMachine::Windows98()), cd(AddDisk('D', 32, 2048, DRIVE_CDROM)) {}
  void SetUp() override { LDiskIOInit(); }

  // The fields of a packed request, copied out: a check takes its values by
  // reference, and a packed field may lie at any address.
  struct SentRead {
    DWORD driveIndex, sector, count, buffer;
  };
  std::vector<SentRead> ReadRequests() const {
    std::vector<SentRead> sent;
    for (const auto& e : machine.events)
      if (e.code == INT2F_CD_READ_SECTOR && e.target == "\\\\.\\INT2F.VXD") {
        CdReadRequest r;
        std::memcpy(&r, e.input.data(), sizeof r);
        sent.push_back({r.driveIndex, r.sector, r.count, r.buffer});
      }
    return sent;
  }
  // The volume size of a reply, copied out of its packed field.
  static DWORD Sectors(const CdVolumeSizeReply& reply) { return reply.sectors; }

  win32::DescribedDrive& cd;
};

// The last row replies 1 but fails the request, so both conditions have to hold.
TEST_F(CdRequests, DriveCheckIsTrueOnlyForReplyOneOfASucceededRequest) {
  struct Row {
    std::optional<BYTE> reply;
    bool fails;
    bool answer;
  };
  const Row rows[] = {{1, false, true}, {0, false, false}, {2, false, false}, {255, false, false}, {1, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.reply.value_or(0)));
    cd.cdCheckReply = row.reply;
    cd.cdCheckFails = row.fails;
    EXPECT_EQ(IsCDRomDrive(4), row.answer);
  }
  EXPECT_FALSE(IsCDRomDrive(3));  // no such drive
}

TEST_F(CdRequests, CapacityCopiesTheWholeReplyOrLeavesItUntouched) {
  cd.cdVolumeSize = 1;
  CdVolumeSizeReply reply{0x11, 0x22334455};
  ASSERT_TRUE(GetCDRomCapacity(4, reply));
  EXPECT_EQ(Sectors(reply), 1u);
  EXPECT_EQ(reply.reserved, 0x5A);  // the driver's byte 0, copied too

  cd.cdVolumeSizeFails = true;  // the driver scribbles on its output and fails
  reply = {0x11, 0x22334455};
  EXPECT_FALSE(GetCDRomCapacity(4, reply));
  EXPECT_EQ(reply.reserved, 0x11);
  EXPECT_EQ(Sectors(reply), 0x22334455u);
}

TEST_F(CdRequests, ReadsOneSectorPerRequestInOrder) {
  LowBuffer buffer(4 * 2048);
  ASSERT_TRUE(ReadCDRomSectors(4, 16, 3, buffer.data()));
  const auto sent = ReadRequests();
  ASSERT_EQ(sent.size(), 3u);
  const auto base = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(buffer.data()));
  for (DWORD i = 0; i < 3; ++i) {
    EXPECT_EQ(sent[i].driveIndex, 3u);
    EXPECT_EQ(sent[i].sector, 16 + i);
    EXPECT_EQ(sent[i].count, 1u);
    EXPECT_EQ(sent[i].buffer, base + i * 2048);
  }
  EXPECT_EQ(buffer.Bytes(0, 3 * 2048), Expected('D', 16 * 2048, 3 * 2048));
  EXPECT_TRUE(buffer.Untouched(3 * 2048, 2048));

  machine.events.clear();
  ASSERT_TRUE(ReadCDRomSectors(4, 0, 1, buffer.data()));
  EXPECT_EQ(ReadRequests().size(), 1u);
}

// Sector 16 is read, 17 fails and 18 is never asked for, hence two requests and an untouched last
// third of the buffer.
TEST_F(CdRequests, StopsAtTheFirstSectorThatFails) {
  cd.badSectors = {{17}};
  LowBuffer buffer(3 * 2048);
  EXPECT_FALSE(ReadCDRomSectors(4, 16, 3, buffer.data()));
  EXPECT_EQ(buffer.Bytes(0, 2048), Expected('D', 16 * 2048, 2048));
  EXPECT_TRUE(buffer.Untouched(2 * 2048, 2048));
  const auto sent = ReadRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].sector, 17u);
  // Through ReadSectors the same.
  EXPECT_FALSE(ReadSectors(4, 16, 3, buffer.data()));
}

TEST_F(CdRequests, AnswersDoNotHangOnTheCountOfBytesTheDriverReturned) {
  cd.cdVolumeSize = 7;
  for (const DWORD told : {0u, 1u, 5u, 4096u}) {
    SCOPED_TRACE(told);
    machine.int2fBytesReturned = told;
    EXPECT_TRUE(IsCDRomDrive(4));
    CdVolumeSizeReply reply{};
    ASSERT_TRUE(GetCDRomCapacity(4, reply));
    EXPECT_EQ(Sectors(reply), 7u);
    LowBuffer buffer(2 * 2048);
    ASSERT_TRUE(ReadCDRomSectors(4, 3, 2, buffer.data()));
    EXPECT_EQ(buffer.Bytes(0, 2 * 2048), Expected('D', 3 * 2048, 2 * 2048));
    cd.cdCheckReply = 0;  // and a "no" stays a no
    EXPECT_FALSE(IsCDRomDrive(4));
    cd.cdCheckReply.reset();
  }
}

TEST_F(CdRequests, WithoutTheDriverEveryRequestFails) {
  // SetUp has already initialised the module with the driver present, so it is reset and
  // initialised again once the driver is gone.
  LDiskIOResetForTesting();
  machine.int2fPresent = false;
  LDiskIOInit();
  CdVolumeSizeReply reply{};
  LowBuffer buffer(2048);
  EXPECT_FALSE(IsCDRomDrive(4));
  EXPECT_FALSE(GetCDRomCapacity(4, reply));
  EXPECT_FALSE(ReadCDRomSectors(4, 0, 1, buffer.data()));
}

}  // namespace
