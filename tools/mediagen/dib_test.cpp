#include "tools/mediagen/dib.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace mediagen {
namespace {

// A picture whose pixel (x, y) has index (y * width + x) % modulo.
IndexedImage Numbered(int width, int height, int modulo) {
  IndexedImage image(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Set(x, y, static_cast<std::uint8_t>((y * width + x) % modulo));
  return image;
}

TEST(DibRows, StrideIsPaddedToFourBytes) {
  const struct {
    int width, bits;
    std::uint32_t stride;
  } cases[] = {{1, 8, 4}, {4, 8, 4}, {5, 8, 8}, {146, 8, 148}, {139, 8, 140},
               {7, 4, 4}, {8, 4, 4}, {9, 4, 8}, {32, 4, 16}, {32, 1, 4}, {33, 1, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(DibRowStride(c.width, c.bits), c.stride) << c.width << " × " << c.bits;
}

TEST(DibRows, EightBitRowsGoBottomUpWithZeroPadding) {
  ByteSink sink;
  AppendPixelRows(sink, Numbered(3, 2, 256), 8);
  EXPECT_EQ(sink.Data(), (std::vector<std::uint8_t>{3, 4, 5, 0, 0, 1, 2, 0}));
}

TEST(DibRows, FourBitRowsPutTheLeftPixelInTheHighHalf) {
  ByteSink sink;
  AppendPixelRows(sink, Numbered(3, 2, 16), 4);
  // Bottom row 3 4 5, then top row 0 1 2; an odd width leaves the last low half 0.
  EXPECT_EQ(sink.Data(), (std::vector<std::uint8_t>{0x34, 0x50, 0, 0, 0x01, 0x20, 0, 0}));
}

TEST(DibRows, AnIndexBeyondTheDepthIsRefused) {
  for (int x : {0, 1}) {  // high and low half
    IndexedImage image(2, 1, 0);
    image.Set(x, 0, 16);
    ByteSink sink;
    EXPECT_THROW(AppendPixelRows(sink, image, 4), std::out_of_range) << "pixel " << x;
  }
  ByteSink sink;
  EXPECT_THROW(AppendPixelRows(sink, IndexedImage(2, 1, 0), 2), std::invalid_argument);
}

}  // namespace
}  // namespace mediagen
