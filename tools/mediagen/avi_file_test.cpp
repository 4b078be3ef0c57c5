/*
 * Encodes tiny clips and checks the bytes at computed positions, so the tests depend on the exact
 * chunk layout. TightSize gives the smallest file that holds the frames, and the cases then ask
 * for that size, slightly less or slightly more.
 */
#include "tools/mediagen/avi_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mediagen {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened before the shift, because a promoted int could be shifted into its
  // sign bit. Reading past the end throws through at().
  return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | std::uint32_t{b.at(at + 3)} << 24;
}

// Bytes of a clip of `count` frames of 3 × 2 pixels with nothing to pad:
// headers 12 + 1224, movi 12 + count × (8 + 8), idx1 8 + count × 16.
std::size_t TightSize(std::size_t count) { return 12 + 1224 + 12 + count * 16 + 8 + count * 16; }

std::vector<IndexedImage> Frames(std::size_t count) {
  std::vector<IndexedImage> frames;
  for (std::size_t i = 0; i < count; ++i) frames.emplace_back(3, 2, static_cast<std::uint8_t>(i));
  return frames;
}

TEST(EncodeAvi, PadsWithJunkAfterTheHeadersOrNotAtAll) {
  const Palette palette(256);
  const auto frames = Frames(2);
  const std::size_t tight = TightSize(2);

  const auto exact = EncodeAvi(frames, palette, {40'000, tight});
  ASSERT_EQ(exact.size(), tight);
  constexpr std::size_t kAfterHeaders = 12 + 1224;
  EXPECT_EQ(std::string(exact.begin() + kAfterHeaders, exact.begin() + kAfterHeaders + 4), "LIST");

  const auto padded = EncodeAvi(frames, palette, {40'000, tight + 100});
  ASSERT_EQ(padded.size(), tight + 100);
  // The RIFF size omits its own 8-byte header: 1420 - 8 = 1412.
  EXPECT_EQ(U32(padded, 4), tight + 100 - 8);  // RIFF size
  EXPECT_EQ(std::string(padded.begin() + kAfterHeaders, padded.begin() + kAfterHeaders + 4), "JUNK");
  EXPECT_EQ(U32(padded, kAfterHeaders + 4), 92u);
  // The JUNK chunk takes exactly the 100 extra bytes, header included, so the frame list moves by
  // that much.
  const std::size_t movi = kAfterHeaders + 100;
  EXPECT_EQ(std::string(padded.begin() + movi, padded.begin() + movi + 4), "LIST");
  EXPECT_EQ(U32(padded, movi + 4), 4u + 2 * (8 + 8));
}

TEST(EncodeAvi, RefusesASizeItCannotMeet) {
  const Palette palette(256);
  const auto frames = Frames(2);
  const std::size_t tight = TightSize(2);
  EXPECT_THROW(EncodeAvi(frames, palette, {40'000, tight - 1}), std::length_error);
  for (std::size_t gap = 1; gap < 8; ++gap)  // too small for a JUNK chunk's header
    EXPECT_THROW(EncodeAvi(frames, palette, {40'000, tight + gap}), std::length_error) << gap;
  // Eight spare bytes are just enough: a JUNK chunk with an empty body.
  EXPECT_NO_THROW(EncodeAvi(frames, palette, {40'000, tight + 8}));
}

TEST(EncodeAvi, RefusesFramesOfDifferentSizesOrNoFrames) {
  const Palette palette(256);
  std::vector<IndexedImage> frames = Frames(1);
  // Rows of 3 and 4 pixels both take 4 bytes, so the two frames have equal byte sizes and only the
  // comparison of dimensions can tell them apart.
  frames.emplace_back(4, 2, 0);
  // The file size is ample here, so the refusal comes from the arguments and not from a lack of
  // room.
  EXPECT_THROW(EncodeAvi(frames, palette, {40'000, 100'000}), std::invalid_argument);
  EXPECT_THROW(EncodeAvi({}, palette, {40'000, 100'000}), std::invalid_argument);
  EXPECT_THROW(EncodeAvi(Frames(1), Palette(16), {40'000, 100'000}), std::invalid_argument);
}

}  // namespace
}  // namespace mediagen
