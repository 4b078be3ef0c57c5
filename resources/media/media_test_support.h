// Test helpers: read an embedded resource and take apart the RIFF, BMP and
// ICO structures in it, independently of the tool that wrote them.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace media_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadResource(std::string_view path) {
  QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(std::string(path) + ": " + file.errorString().toStdString());
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

inline void Need(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
  if (offset + count > bytes.size())
    throw std::out_of_range("read past the end at offset " + std::to_string(offset));
}

inline std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  Need(bytes, offset, 2);
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return U16(bytes, offset) | std::uint32_t{U16(bytes, offset + 2)} << 16;
}

inline std::int32_t I32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::int32_t>(U32(bytes, offset));
}

inline std::string Text(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
  Need(bytes, offset, count);
  return std::string(bytes.begin() + offset, bytes.begin() + offset + count);
}

// One RIFF chunk: its header at `offset`, its data after the 8-byte header.
struct RiffChunk {
  std::string id;
  std::string list_type;  // of a RIFF or LIST chunk, else empty
  std::size_t offset = 0;
  std::uint32_t size = 0;  // of the data, as the header says
  std::size_t Data() const { return offset + 8; }
  std::size_t End() const { return Data() + size + (size & 1); }
};

// The chunks that tile bytes [begin, end) exactly; throws when they overrun
// it or leave bytes over.
inline std::vector<RiffChunk> Chunks(std::span<const std::uint8_t> bytes, std::size_t begin,
                                     std::size_t end) {
  std::vector<RiffChunk> chunks;
  for (std::size_t at = begin; at < end;) {
    RiffChunk chunk{Text(bytes, at, 4), "", at, U32(bytes, at + 4)};
    if (chunk.id == "RIFF" || chunk.id == "LIST") chunk.list_type = Text(bytes, at + 8, 4);
    if (chunk.End() > end) throw std::out_of_range(chunk.id + " chunk overruns its parent");
    at = chunk.End();
    chunks.push_back(chunk);
  }
  return chunks;
}

// The children of a RIFF or LIST chunk.
inline std::vector<RiffChunk> Children(std::span<const std::uint8_t> bytes, const RiffChunk& list) {
  return Chunks(bytes, list.Data() + 4, list.Data() + list.size);
}

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A BITMAPINFOHEADER with its colour table and the pixel rows that follow.
struct Dib {
  std::int32_t width = 0, height_field = 0;
  std::uint16_t planes = 0, bits = 0;
  std::uint32_t header_size = 0, compression = 0, image_size = 0, colours_used = 0;
  std::vector<Rgb> palette;
  std::size_t pixels_offset = 0;  // first stored row: the bottom one

  std::size_t Stride() const { return (std::size_t(width) * bits + 31) / 32 * 4; }
  // The colour index at (x, y), y counted from the top of a `rows`-high picture.
  std::uint8_t Index(std::span<const std::uint8_t> bytes, int x, int y, int rows) const {
    const std::size_t row = pixels_offset + std::size_t(rows - 1 - y) * Stride();
    Need(bytes, row, Stride());
    if (bits == 8) return bytes[row + x];
    if (bits == 4) return (x % 2 == 0) ? bytes[row + x / 2] >> 4 : bytes[row + x / 2] & 0x0F;
    throw std::invalid_argument("depth not handled");
  }
  Rgb Colour(std::span<const std::uint8_t> bytes, int x, int y, int rows) const {
    return palette.at(Index(bytes, x, y, rows));
  }
};

// The DIB at `offset`; its colour table has `colours_used` entries, or the
// depth's full count when that field is 0.
inline Dib ReadDib(std::span<const std::uint8_t> bytes, std::size_t offset) {
  Dib dib;
  dib.header_size = U32(bytes, offset);
  dib.width = I32(bytes, offset + 4);
  dib.height_field = I32(bytes, offset + 8);
  dib.planes = U16(bytes, offset + 12);
  dib.bits = U16(bytes, offset + 14);
  dib.compression = U32(bytes, offset + 16);
  dib.image_size = U32(bytes, offset + 20);
  dib.colours_used = U32(bytes, offset + 32);
  const std::size_t colours = dib.colours_used != 0 ? dib.colours_used : std::size_t{1} << dib.bits;
  const std::size_t table = offset + dib.header_size;
  for (std::size_t i = 0; i < colours; ++i) {
    Need(bytes, table + 4 * i, 4);
    dib.palette.push_back({bytes[table + 4 * i + 2], bytes[table + 4 * i + 1], bytes[table + 4 * i]});
  }
  dib.pixels_offset = table + 4 * colours;
  return dib;
}

}  // namespace media_test
