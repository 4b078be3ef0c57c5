// The embedded clip, taken apart chunk by chunk: every fixed fact of its
// format, and an index that really points at its frames.
#include <gtest/gtest.h>

#include <set>

#include "resources/media/media_resources.h"
#include "resources/media/media_test_support.h"

namespace {

using namespace media_test;

constexpr std::uint32_t kFrameBytes = 148 * 34;  // 146 pixels padded to 148 bytes a row

// The clip and its chunks, found by walking the RIFF tree; every walk checks
// that the chunks tile their parent exactly.
class Clip : public testing::Test {
 protected:
  void SetUp() override {
    bytes = ReadResource(kClipResource);
    const auto file = Chunks(bytes, 0, bytes.size());
    ASSERT_EQ(file.size(), 1u);
    riff = file[0];
    top = Children(bytes, riff);
    for (const RiffChunk& chunk : top) {
      if (chunk.list_type == "hdrl") hdrl = Children(bytes, chunk);
      if (chunk.list_type == "movi") {
        movi = chunk;
        frames = Children(bytes, chunk);
      }
      if (chunk.id == "idx1") idx1 = chunk;
    }
    for (const RiffChunk& chunk : hdrl)
      if (chunk.list_type == "strl") strl.push_back(Children(bytes, chunk));
  }

  const RiffChunk* Find(const std::vector<RiffChunk>& chunks, std::string_view id) const {
    for (const RiffChunk& chunk : chunks)
      if (chunk.id == id) return &chunk;
    return nullptr;
  }

  Bytes bytes;
  RiffChunk riff, movi, idx1;
  std::vector<RiffChunk> top, hdrl, frames;
  std::vector<std::vector<RiffChunk>> strl;  // one list of chunks per stream
};

TEST_F(Clip, IsOneRiffAviFileOfTheFixedSize) {
  EXPECT_EQ(bytes.size(), 90'112u);
  EXPECT_EQ(riff.id, "RIFF");
  EXPECT_EQ(riff.list_type, "AVI ");
  EXPECT_EQ(riff.End(), bytes.size());
  std::vector<std::string> order;
  for (const RiffChunk& chunk : top) order.push_back(chunk.list_type.empty() ? chunk.id : chunk.list_type);
  // The padding sits between the headers and the frames.
  EXPECT_EQ(order, (std::vector<std::string>{"hdrl", "JUNK", "movi", "idx1"}));
}

TEST_F(Clip, MainHeaderGivesRateFramesStreamAndSize) {
  ASSERT_FALSE(hdrl.empty());
  ASSERT_EQ(hdrl[0].id, "avih");
  ASSERT_EQ(hdrl[0].size, 56u);
  const std::size_t at = hdrl[0].Data();
  EXPECT_EQ(U32(bytes, at + 0), 500'000u);  // microseconds per frame
  EXPECT_NE(U32(bytes, at + 12) & 0x10, 0u);  // the file has an index
  EXPECT_EQ(U32(bytes, at + 16), 17u);      // frames
  EXPECT_EQ(U32(bytes, at + 24), 1u);       // streams
  EXPECT_GE(U32(bytes, at + 28), kFrameBytes);  // suggested buffer holds a frame
  EXPECT_EQ(U32(bytes, at + 32), 146u);
  EXPECT_EQ(U32(bytes, at + 36), 34u);
}

TEST_F(Clip, HasOneUncompressedVideoStreamWithAFullPalette) {
  ASSERT_EQ(strl.size(), 1u);
  const RiffChunk* strh = Find(strl[0], "strh");
  const RiffChunk* strf = Find(strl[0], "strf");
  ASSERT_TRUE(strh && strf);
  EXPECT_EQ(Text(bytes, strh->Data(), 4), "vids");
  const std::uint32_t scale = U32(bytes, strh->Data() + 20), rate = U32(bytes, strh->Data() + 24);
  ASSERT_NE(scale, 0u);
  EXPECT_EQ(rate, 2 * scale);  // two frames a second
  EXPECT_EQ(U32(bytes, strh->Data() + 32), 17u);  // length in frames

  const Dib format = ReadDib(bytes, strf->Data());
  EXPECT_EQ(format.header_size, 40u);
  EXPECT_EQ(format.width, 146);
  EXPECT_EQ(format.height_field, 34);  // positive: bottom-up rows
  EXPECT_EQ(format.planes, 1);
  EXPECT_EQ(format.bits, 8);
  EXPECT_EQ(format.compression, 0u);
  EXPECT_EQ(format.palette.size(), 256u);
  EXPECT_EQ(strf->size, 40u + 256 * 4);
}

TEST_F(Clip, HoldsSeventeenFramesThatDiffer) {
  ASSERT_EQ(frames.size(), 17u);
  std::set<Bytes> distinct;
  for (const RiffChunk& frame : frames) {
    EXPECT_EQ(frame.id, "00db");
    EXPECT_EQ(frame.size, kFrameBytes);
    distinct.insert(Bytes(bytes.begin() + frame.Data(), bytes.begin() + frame.Data() + frame.size));
  }
  EXPECT_EQ(distinct.size(), 17u);  // an animation, not one picture seventeen times
}

TEST_F(Clip, IndexPointsAtEachFrameInOrder) {
  ASSERT_EQ(idx1.id, "idx1");
  ASSERT_EQ(idx1.size, 17u * 16);
  ASSERT_EQ(frames.size(), 17u);
  // Offsets count from the list type 'movi'.
  const std::size_t base = movi.Data();
  for (std::size_t i = 0; i < 17; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const std::size_t entry = idx1.Data() + 16 * i;
    EXPECT_EQ(Text(bytes, entry, 4), "00db");
    EXPECT_NE(U32(bytes, entry + 4) & 0x10, 0u);  // key frame
    EXPECT_EQ(base + U32(bytes, entry + 8), frames[i].offset);
    EXPECT_EQ(U32(bytes, entry + 12), kFrameBytes);
  }
}

}  // namespace
