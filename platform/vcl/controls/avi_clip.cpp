/*
 * Turns the bytes of an AVI file into palette-index frames, throwing on whatever it cannot use.
 * ReadAviClip walks the nested chunks with ForEachChunk, takes the timing and the video format
 * from the header list, and only then cuts the frames out of the movie list, because their size
 * depends on the format. The number readers and the chunk walk check each length before they touch
 * the bytes.
 */
#include "platform/vcl/controls/avi_clip.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "platform/vcl/rtl/exceptions.h"

namespace {

[[noreturn]] void Invalid(const char* why) { throw Exception(std::string("Cannot open AVI: ") + why); }

// Little-endian, whatever the host. The top byte is widened to unsigned first, since shifting it
// as an int could run into the sign bit.
std::uint32_t U32(std::string_view b, std::size_t at) {
  if (at + 4 > b.size()) Invalid("truncated");
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint16_t U16(std::string_view b, std::size_t at) {
  if (at + 2 > b.size()) Invalid("truncated");
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The array has a fifth byte for the terminator, which is not compared. Text that is too short
// gives false, not an exception.
bool Is(std::string_view b, std::size_t at, const char (&fourcc)[5]) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, fourcc, 4) == 0;
}

// Chunks of a RIFF list body: id, body and the padded step to the next.
template <class F>
void ForEachChunk(std::string_view body, F visit) {
  std::size_t at = 0;
  while (at + 8 <= body.size()) {
    const std::uint32_t size = U32(body, at + 4);
    // The loop condition keeps at + 8 within the body, so this subtraction cannot wrap.
    if (size > body.size() - at - 8) Invalid("chunk runs past its list");
    visit(body.substr(at, 4), body.substr(at + 8, size));
    // Chunks start at even offsets: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
}

struct VideoFormat {
  int width = 0, height = 0;
  std::vector<std::uint32_t> palette;
};

VideoFormat ReadFormat(std::string_view strf) {
  // A bitmap info header, then the palette.
  const std::uint32_t headerSize = U32(strf, 0);
  VideoFormat f;
  f.width = static_cast<std::int32_t>(U32(strf, 4));
  f.height = static_cast<std::int32_t>(U32(strf, 8));
  const std::uint16_t bits = U16(strf, 14);
  const std::uint32_t compression = U32(strf, 16);
  std::uint32_t colours = U32(strf, 32);
  if (bits != 8) Invalid("not 8 bits per pixel");
  if (compression != 0) Invalid("compressed");
  // A negative height is allowed and means rows stored top first. The lower bound also keeps its
  // later negation from overflowing.
  if (f.width <= 0 || f.height == 0 || f.width > 4096 || f.height > 4096 || f.height < -4096) Invalid("size");
  // A count of 0 stands for the full palette of 256.
  if (colours == 0 || colours > 256) colours = 256;
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = headerSize + i * 4;
    if (at + 4 > strf.size()) break;
    const auto* q = reinterpret_cast<const unsigned char*>(strf.data() + at);  // blue, green, red, 0
    f.palette.push_back(0xFF000000u | (std::uint32_t{q[2]} << 16) | (q[1] << 8) | q[0]);
  }
  // Colours absent from the data become opaque black, so any index byte in a frame has an entry.
  f.palette.resize(256, 0xFF000000u);
  return f;
}

}  // namespace

AviClip ReadAviClip(std::string_view bytes) {
  if (!Is(bytes, 0, "RIFF") || !Is(bytes, 8, "AVI ")) Invalid("not a RIFF AVI file");
  const std::uint32_t riffSize = U32(bytes, 4);
  // The size counts from byte 8 and so includes the four bytes of "AVI "; the chunks from byte 12
  // on take riffSize - 4.
  if (riffSize < 4 || riffSize > bytes.size() - 8) Invalid("truncated");
  AviClip clip;
  std::optional<VideoFormat> format;
  std::string_view movi;
  ForEachChunk(bytes.substr(12, riffSize - 4), [&](std::string_view id, std::string_view body) {
    if (id != "LIST" || body.size() < 4) return;
    if (Is(body, 0, "hdrl")) {
      ForEachChunk(body.substr(4), [&](std::string_view hid, std::string_view hbody) {
        if (hid == "avih") clip.microSecondsPerFrame = U32(hbody, 0);
        // Once a format has been read, further streams are passed over.
        if (hid != "LIST" || !Is(hbody, 0, "strl") || format) return;
        bool video = false;
        ForEachChunk(hbody.substr(4), [&](std::string_view sid, std::string_view sbody) {
          // The stream header has to come before its format, as it decides whether the format is
          // read.
          if (sid == "strh") video = Is(sbody, 0, "vids");
          if (sid == "strf" && video) format = ReadFormat(sbody);
        });
      });
    } else if (Is(body, 0, "movi")) {
      movi = body.substr(4);
    }
  });
  if (!format) Invalid("no video stream");
  clip.width = format->width;
  const bool topDown = format->height < 0;
  clip.height = topDown ? -format->height : format->height;
  clip.palette = std::move(format->palette);
  // Stored rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
  const std::size_t stride = (static_cast<std::size_t>(clip.width) + 3) & ~std::size_t{3};
  const std::size_t frameBytes = stride * static_cast<std::size_t>(clip.height);
  auto addFrame = [&](std::string_view data) {
    if (data.size() < frameBytes) Invalid("short frame");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(clip.width) * clip.height);
    for (int row = 0; row < clip.height; ++row) {
      // Bottom-up rows are turned over: with a height of 3, row 0 comes from stored row 2.
      const int source = topDown ? row : clip.height - 1 - row;
      std::memcpy(pixels.data() + static_cast<std::size_t>(row) * clip.width,
                  data.data() + static_cast<std::size_t>(source) * stride, static_cast<std::size_t>(clip.width));
    }
    clip.frames.push_back(std::move(pixels));
  };
  // A std::function, because the visitor passes itself on for nested lists.
  std::function<void(std::string_view, std::string_view)> visit = [&](std::string_view id, std::string_view body) {
    // Frames of stream 00: "00db" (uncompressed) or "00dc"; a "rec " list groups them.
    if (id == "LIST" && Is(body, 0, "rec ")) ForEachChunk(body.substr(4), visit);
    else if (id == "00db" || id == "00dc") addFrame(body);
  };
  ForEachChunk(movi, visit);
  if (clip.frames.empty()) Invalid("no frames");
  // Without a frame time the clip runs at ten frames a second.
  if (clip.microSecondsPerFrame == 0) clip.microSecondsPerFrame = 100000;
  return clip;
}
