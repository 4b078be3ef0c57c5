/*
 * Tries the text helpers at their edges: paths without a folder, a byte outside ASCII and numbers
 * wider than 32 bits.
 */
#include "platform/vcl/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

TEST(SysUtils, ExtractFilePathKeepsTheLastDelimiter) {
  EXPECT_EQ(ExtractFilePath("/opt/tools/restore/tool"), "/opt/tools/restore/");
  EXPECT_EQ(ExtractFilePath("C:tool"), "C:");
  EXPECT_EQ(ExtractFilePath("tool"), "");
}

TEST(SysUtils, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("c:\\ab-z\xe9"), "C:\\AB-Z\xe9");
}

TEST(SysUtils, IntToStrOfWideUnsignedValues) {
  // The largest unsigned 32-bit value: a conversion through 32 signed bits would give -1.
  EXPECT_EQ(IntToStr(std::int64_t{4294967295u}), "4294967295");
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(UIntToStr(std::uint64_t{6442450943}), "6442450943");
  EXPECT_EQ(UIntToStr(UINT64_MAX), "18446744073709551615");
}

}  // namespace
