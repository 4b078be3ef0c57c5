/*
 * Checks Format's directives, rounding and refusals. The separator is set by hand, so the results
 * do not depend on the locale of the machine.
 */
#include "platform/vcl/rtl/format.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Format, FixedHasTwoDecimalsAndTheUsersSeparator) {
  DecimalSeparator() = '.';
  // 140.625 hundredths round to 141.
  EXPECT_EQ(Format("%f MB", {1.40625}), "1.41 MB");
  EXPECT_EQ(Format("%f KB", {720.0}), "720.00 KB");
  EXPECT_EQ(Format("%f GB", {37.2600555419921875}), "37.26 GB");
  EXPECT_EQ(Format("%f MB", {1.125}), "1.13 MB");  // an exact half goes away from zero
  EXPECT_EQ(Format("%f KB", {0.0}), "0.00 KB");
  DecimalSeparator() = ',';
  EXPECT_EQ(Format("%f MB", {61.25}), "61,25 MB");
  // The separator is shared by the whole program, so it is put back for the tests that follow.
  DecimalSeparator() = '.';
}

TEST(Format, TextsNumbersAndPercent) {
  EXPECT_EQ(Format("File %s already exists. Do you want to overwrite it?", {std::string_view{"/d/image1.JPG"}}),
            "File /d/image1.JPG already exists. Do you want to overwrite it?");
  EXPECT_EQ(Format("%d%%", {std::int64_t{42}}), "42%");
}

TEST(Format, MismatchedArgumentsAreRefused) {
  EXPECT_THROW(Format("%s", {}), std::invalid_argument);
  // The variant holds a double, which %d does not convert.
  EXPECT_THROW(Format("%d", {1.5}), std::bad_variant_access);
}

}  // namespace
