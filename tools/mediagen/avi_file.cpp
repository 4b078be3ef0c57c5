/*
 * Builds a whole clip in memory. The sizes of all parts are worked out first, so that the padding
 * can be derived from the wanted file size; only then are the chunks written, in the order
 * headers, padding, frames, index. Nesting follows C++ scope: a chunk opens when its object is
 * constructed, and its size is patched in when that object is destroyed. The size arithmetic and
 * the writing code describe the same bytes twice, so a field added to one must be added to the
 * other.
 */
#include "tools/mediagen/avi_file.h"

#include <stdexcept>
#include <string_view>

#include "tools/mediagen/byte_sink.h"
#include "tools/mediagen/dib.h"

namespace mediagen {
namespace {

constexpr int kBitsPerPixel = 8;
constexpr std::uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX
constexpr std::uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr std::uint32_t kChunkHeader = 8;
constexpr std::uint32_t kIndexEntry = 16;

// A chunk whose size is written when it ends.
class Chunk {
 public:
  Chunk(ByteSink& sink, std::string_view id) : sink_(sink) {
    sink_.FourCC(id);
    size_at_ = sink_.Size();
    sink_.U32(0);
  }
  // A LIST or RIFF chunk: the id, then its list type.
  Chunk(ByteSink& sink, std::string_view id, std::string_view type) : Chunk(sink, id) {
    sink_.FourCC(type);
  }
  // The stored size leaves out the id and the size field itself, hence the 4. Everything appended
  // while the object lives is counted, including nested chunks.
  ~Chunk() { sink_.PatchU32(size_at_, static_cast<std::uint32_t>(sink_.Size() - size_at_ - 4)); }
  // A copy would patch the same size field a second time, possibly after later chunks had been
  // appended.
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

 private:
  ByteSink& sink_;
  std::size_t size_at_;
};

struct Layout {
  int width, height;
  std::uint32_t frames, frame_bytes;
};

void AppendMainHeader(ByteSink& sink, const Layout& layout, const ClipFormat& format) {
  Chunk avih(sink, "avih");
  sink.U32(format.microseconds_per_frame);
  // Bytes per second, rounded up: 8 bytes every 30'000 µs is 266.7, stored as 267. The product
  // needs 64 bits, since frames of a few thousand bytes already take it past 32. EncodeAvi has
  // ruled out a zero divisor.
  const std::uint64_t per_second =
      (std::uint64_t{layout.frame_bytes} * 1'000'000 + format.microseconds_per_frame - 1) /
      format.microseconds_per_frame;
  sink.U32(static_cast<std::uint32_t>(per_second));
  sink.U32(0);  // no padding granularity
  sink.U32(kHasIndex);
  sink.U32(layout.frames);
  sink.U32(0);  // no initial frames
  sink.U32(1);  // streams
  sink.U32(layout.frame_bytes);
  sink.I32(layout.width);
  sink.I32(layout.height);
  sink.Zeros(16);  // reserved
}

void AppendStreamList(ByteSink& sink, const Layout& layout, const Palette& palette,
                      const ClipFormat& format) {
  Chunk strl(sink, "LIST", "strl");
  {
    Chunk strh(sink, "strh");
    sink.FourCC("vids");
    sink.FourCC("DIB ");  // uncompressed bitmaps
    sink.U32(0);          // flags
    sink.U16(0);          // priority
    sink.U16(0);          // language
    sink.U32(0);          // initial frames
    // 40'000 over 1'000'000 is 0.04 s, or 25 frames a second.
    sink.U32(format.microseconds_per_frame);  // scale / rate = seconds per frame
    sink.U32(1'000'000);
    sink.U32(0);  // start
    sink.U32(layout.frames);
    sink.U32(layout.frame_bytes);
    sink.U32(0xFFFFFFFF);  // default quality
    sink.U32(0);           // video has no fixed sample size
    sink.I16(0);
    sink.I16(0);
    sink.I16(static_cast<std::int16_t>(layout.width));
    sink.I16(static_cast<std::int16_t>(layout.height));
  }
  Chunk strf(sink, "strf");
  AppendInfoHeader(sink, layout.width, layout.height, kBitsPerPixel, layout.frame_bytes,
                   palette.Capacity());
  AppendColourTable(sink, palette);
}

// Must match what AppendMainHeader and AppendStreamList write, with 56 bytes of fields in each of
// avih and strh. For 256 colours strf takes 8 + 40 + 1024 = 1072, and the whole list 12 + 64 + 12
// + 64 + 1072 = 1224.
std::uint32_t HeaderListSize(const Palette& palette) {
  const std::uint32_t avih = kChunkHeader + 56;
  const std::uint32_t strh = kChunkHeader + 56;
  const std::uint32_t strf = kChunkHeader + kInfoHeaderSize + 4 * palette.Capacity();
  return kChunkHeader + 4 + avih + kChunkHeader + 4 + strh + strf;
}

}  // namespace

std::vector<std::uint8_t> EncodeAvi(std::span<const IndexedImage> frames, const Palette& palette,
                                    const ClipFormat& format) {
  // Has to come first, because the layout is read from frames[0].
  if (frames.empty()) throw std::invalid_argument("a clip needs frames");
  if (palette.Capacity() != 256) throw std::invalid_argument("the clip has 256 colours");
  if (format.microseconds_per_frame == 0) throw std::invalid_argument("no frame rate");
  const Layout layout{frames[0].Width(), frames[0].Height(), static_cast<std::uint32_t>(frames.size()),
                      DibPixelBytes(frames[0].Width(), frames[0].Height(), kBitsPerPixel)};
  for (const IndexedImage& frame : frames)
    if (frame.Width() != layout.width || frame.Height() != layout.height)
      throw std::invalid_argument("frames differ in size");

  const std::size_t movi = kChunkHeader + 4 + layout.frames * (kChunkHeader + layout.frame_bytes);
  const std::size_t idx1 = kChunkHeader + layout.frames * kIndexEntry;
  const std::size_t filled = kChunkHeader + 4 + HeaderListSize(palette) + movi + idx1;
  if (filled > format.file_size) throw std::length_error("the frames do not fit in the clip");
  const std::size_t junk = format.file_size - filled;
  // A chunk cannot be shorter than its 8-byte header, so a gap of 1 to 7 bytes cannot be filled.
  if (junk != 0 && junk < kChunkHeader) throw std::length_error("no room for the padding chunk");

  ByteSink sink;
  {
    Chunk riff(sink, "RIFF", "AVI ");
    {
      Chunk hdrl(sink, "LIST", "hdrl");
      AppendMainHeader(sink, layout, format);
      AppendStreamList(sink, layout, palette, format);
    }
    if (junk != 0) {
      Chunk padding(sink, "JUNK");
      // `junk` includes the chunk's own header: a gap of 100 gets 92 zeros.
      sink.Zeros(junk - kChunkHeader);
    }
    {
      Chunk movi_list(sink, "LIST", "movi");
      for (const IndexedImage& frame : frames) {
        Chunk data(sink, "00db");
        AppendPixelRows(sink, frame, kBitsPerPixel);
      }
    }
    Chunk index(sink, "idx1");
    // Offsets count from the list type 'movi', as readers expect.
    std::uint32_t offset = 4;
    // Each offset points at a frame's chunk header, not at its pixels. With 8-byte frames the
    // entries hold 4, 20, 36.
    for (std::uint32_t i = 0; i < layout.frames; ++i) {
      sink.FourCC("00db");
      sink.U32(kKeyFrame);
      sink.U32(offset);
      sink.U32(layout.frame_bytes);
      offset += kChunkHeader + layout.frame_bytes;
    }
  }
  // By now the scope above has closed every chunk. Take must also wait for that, as the
  // destructors still patch sizes inside the buffer.
  if (sink.Size() != format.file_size) throw std::logic_error("clip size miscounted");
  return sink.Take();
}

}  // namespace mediagen
