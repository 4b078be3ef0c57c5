#include "window/drive_details.h"

#include <gtest/gtest.h>

#include "platform/vcl/rtl/format.h"

namespace {

TEST(DriveDetails, CapacityTexts) {
  DecimalSeparator() = '.';
  struct Row {
    std::uint64_t sectors;
    std::uint32_t bytes;
    const char* text;
  };
  const Row rows[] = {
      {2880, 512, "1.41 MB"},       // 1.44 MB floppy
      {125440, 512, "61.25 MB"},    // a card
      {358400, 2048, "700.00 MB"},  // a CD-ROM
      {78140160, 512, "37.26 GB"},  // a disk
      {720, 512, "360.00 KB"},
      {2047, 512, "1.00 MB"},  // 1023.5 KB rounds to 1024: no KB text
      {1, 512, "0.00 KB"},     // 0.5 rounds to 0
      {3, 512, "2.00 KB"},     // 1.5 rounds to 2
      {0, 512, "0.00 KB"},
      {100, 0, "0.00 KB"},
      {4294967295u, 4096, "16384.00 GB"},  // nothing overflows
      {std::uint64_t{1} << 32, 512, "2048.00 GB"},
      {std::uint64_t{3} << 31, 512, "3072.00 GB"},  // 3 TiB
  };
  for (const Row& r : rows) EXPECT_EQ(CapacityText(r.sectors, r.bytes), r.text) << r.sectors << " x " << r.bytes;
}

TEST(DriveDetails, CapacityUsesTheUsersDecimalSeparator) {
  DecimalSeparator() = ',';
  EXPECT_EQ(CapacityText(125440, 512), "61,25 MB");
  // Put back because the separator is shared by the whole process and would otherwise reach later
  // tests.
  DecimalSeparator() = '.';
}

TEST(DriveDetails, MediaTexts) {
  EXPECT_EQ(MediaText(DRIVE_REMOVABLE), "Removable");
  EXPECT_EQ(MediaText(DRIVE_FIXED), "Fixed");
  EXPECT_EQ(MediaText(DRIVE_CDROM), "CD-ROM");
  EXPECT_EQ(MediaText(DRIVE_RAMDISK), "RAMdisk");
  // Types without a text of their own give an empty string.
  EXPECT_EQ(MediaText(DRIVE_UNKNOWN), "");
  EXPECT_EQ(MediaText(DRIVE_NO_ROOT_DIR), "");
}

}  // namespace
