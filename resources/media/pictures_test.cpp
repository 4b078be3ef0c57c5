// The embedded icon and bitmaps, read field by field.
#include <gtest/gtest.h>

#include "resources/media/media_resources.h"
#include "resources/media/media_test_support.h"

namespace {

using namespace media_test;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kDarkRed{128, 0, 0}, kDarkBlue{0, 0, 128};

struct BmpFile {
  Bytes bytes;
  Dib dib;
};

// A .bmp file: checks the file header against the file and returns its DIB.
BmpFile ReadBmp(std::string_view resource) {
  BmpFile bmp{ReadResource(resource), {}};
  const Bytes& b = bmp.bytes;
  EXPECT_EQ(Text(b, 0, 2), "BM");
  EXPECT_EQ(U32(b, 2), b.size());
  bmp.dib = ReadDib(b, 14);
  EXPECT_EQ(U32(b, 10), bmp.dib.pixels_offset);  // the pixels follow the colour table
  EXPECT_EQ(bmp.dib.pixels_offset + bmp.dib.Stride() * bmp.dib.height_field, b.size());
  return bmp;
}

TEST(Pictures, BitmapsHaveTheirSizeDepthAndFullPalette) {
  const struct {
    std::string_view resource;
    int width, height, bits;
  } cases[] = {
      {kHelpPictureResource, 139, 95, 8},
      {kBulletResource, 7, 7, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.resource));
    const BmpFile bmp = ReadBmp(c.resource);
    EXPECT_EQ(bmp.dib.header_size, 40u);
    EXPECT_EQ(bmp.dib.width, c.width);
    EXPECT_EQ(bmp.dib.height_field, c.height);  // bottom-up
    EXPECT_EQ(bmp.dib.planes, 1);
    EXPECT_EQ(bmp.dib.bits, c.bits);
    EXPECT_EQ(bmp.dib.compression, 0u);
    EXPECT_EQ(bmp.dib.palette.size(), std::size_t{1} << c.bits);
  }
}

TEST(Pictures, BulletIsABlackDiscOnDarkRedThatShowsThroughAtTheBottomLeft) {
  const BmpFile bmp = ReadBmp(kBulletResource);
  // The bottom-left pixel's colour is the one drawn transparent.
  EXPECT_EQ(bmp.dib.Colour(bmp.bytes, 0, 6, 7), kDarkRed);
  for (const auto& [x, y] : {std::pair{0, 0}, {6, 0}, {6, 6}})
    EXPECT_EQ(bmp.dib.Colour(bmp.bytes, x, y, 7), kDarkRed) << x << "," << y;
  for (const auto& [x, y] : {std::pair{3, 3}, {3, 0}, {0, 3}, {6, 3}, {3, 6}, {1, 1}, {5, 5}})
    EXPECT_EQ(bmp.dib.Colour(bmp.bytes, x, y, 7), kBlack) << x << "," << y;
}

TEST(Pictures, HelpPictureIsWhiteAtTheCornersWithTheNameInDarkBlueBeneath) {
  const BmpFile bmp = ReadBmp(kHelpPictureResource);
  for (const auto& [x, y] : {std::pair{0, 0}, {138, 0}, {0, 94}, {138, 94}})
    EXPECT_EQ(bmp.dib.Colour(bmp.bytes, x, y, 95), kWhite) << x << "," << y;
  int upper_blue = 0, lower_blue = 0;
  for (int y = 0; y < 95; ++y)
    for (int x = 0; x < 139; ++x)
      if (bmp.dib.Colour(bmp.bytes, x, y, 95) == kDarkBlue) ++(y < 62 ? upper_blue : lower_blue);
  EXPECT_EQ(upper_blue, 0);
  EXPECT_GT(lower_blue, 150);  // seven letters' worth of ink
}

TEST(Pictures, IconHoldsOne32PixelSixteenColourImageWithItsMask) {
  const Bytes b = ReadResource(kIconResource);
  EXPECT_EQ(U16(b, 0), 0);  // reserved
  EXPECT_EQ(U16(b, 2), 1);  // icon
  ASSERT_EQ(U16(b, 4), 1);  // one image
  EXPECT_EQ(b.at(6), 32);
  EXPECT_EQ(b.at(7), 32);
  EXPECT_EQ(b.at(8), 16);   // colours
  EXPECT_EQ(U16(b, 12), 4);  // bits per pixel
  const std::uint32_t size = U32(b, 14), offset = U32(b, 18);
  EXPECT_EQ(offset, 6u + 16);
  EXPECT_EQ(offset + size, b.size());

  const Dib dib = ReadDib(b, offset);
  EXPECT_EQ(dib.header_size, 40u);
  EXPECT_EQ(dib.width, 32);
  EXPECT_EQ(dib.height_field, 64);  // colour rows, then as many mask rows
  EXPECT_EQ(dib.bits, 4);
  EXPECT_EQ(dib.compression, 0u);
  ASSERT_EQ(dib.palette.size(), 16u);
  const std::size_t mask = dib.pixels_offset + 32 * 16;
  EXPECT_EQ(mask + 32 * 4, b.size());

  // A mask bit set means see-through; the colour under it must then be black,
  // or it would tint the desktop behind the icon.
  const auto see_through = [&](int x, int y) {
    return (b.at(mask + (31 - y) * 4 + x / 8) >> (7 - x % 8) & 1) != 0;
  };
  int clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (see_through(x, y)) {
        ++clear;
        EXPECT_EQ(dib.Colour(b, x, y, 32), kBlack) << x << "," << y;
      }
  EXPECT_TRUE(see_through(0, 0));
  EXPECT_TRUE(see_through(31, 31));
  EXPECT_FALSE(see_through(16, 19));
  EXPECT_GT(clear, 0);
  EXPECT_LT(clear, 32 * 32 / 2);  // mostly picture
}

}  // namespace
