/*
 * Produces the DIB parts that the file encoders put together. Stride and size calculations are
 * shared with the row writer, so sizes announced in headers agree with the bytes that follow.
 */
#include "tools/mediagen/dib.h"

#include <stdexcept>

namespace mediagen {

std::uint32_t DibRowStride(int width, int bits_per_pixel) {
  // Rounds up to whole 32-bit words: 9 pixels at 4 bits are 36 bits, (36 + 31) / 32 = 2 words, 8
  // bytes.
  const std::uint32_t bits = static_cast<std::uint32_t>(width) * bits_per_pixel;
  return (bits + 31) / 32 * 4;
}

std::uint32_t DibPixelBytes(int width, int height, int bits_per_pixel) {
  return DibRowStride(width, bits_per_pixel) * static_cast<std::uint32_t>(height);
}

void AppendInfoHeader(ByteSink& sink, int width, int height_field, int bits_per_pixel,
                      std::uint32_t image_bytes, int colours_used) {
  sink.U32(kInfoHeaderSize);
  sink.I32(width);
  sink.I32(height_field);  // positive: rows are stored bottom-up
  sink.U16(1);             // planes
  sink.U16(static_cast<std::uint16_t>(bits_per_pixel));
  sink.U32(0);  // BI_RGB: uncompressed
  sink.U32(image_bytes);
  sink.I32(0);  // no preferred resolution
  sink.I32(0);
  sink.U32(static_cast<std::uint32_t>(colours_used));
  sink.U32(0);  // all colours are important
}

void AppendColourTable(ByteSink& sink, const Palette& palette) {
  for (const Rgb& colour : palette.Entries()) {
    sink.U8(colour.b);
    sink.U8(colour.g);
    sink.U8(colour.r);
    sink.U8(0);
  }
}

void AppendPixelRows(ByteSink& sink, const IndexedImage& image, int bits_per_pixel) {
  if (bits_per_pixel != 4 && bits_per_pixel != 8)
    throw std::invalid_argument("only 4 and 8 bits per pixel are written");
  const std::uint32_t stride = DibRowStride(image.Width(), bits_per_pixel);
  const unsigned limit = 1u << bits_per_pixel;
  for (int y = image.Height() - 1; y >= 0; --y) {
    const std::size_t row_start = sink.Size();
    const auto row = image.Row(y);
    for (std::size_t x = 0; x < row.size(); ++x) {
      // Rows are checked as they are written, so after a throw the sink keeps the bytes already
      // appended.
      if (row[x] >= limit) throw std::out_of_range("colour index does not fit the depth");
      if (bits_per_pixel == 8) {
        // Even columns write a pair at once, so odd ones append nothing.
        sink.U8(row[x]);
      } else if (x % 2 == 0) {
        const std::uint8_t right = x + 1 < row.size() ? row[x + 1] : 0;
        // Checked before packing, since a larger index would spill into the left pixel's half.
        if (right >= limit) throw std::out_of_range("colour index does not fit the depth");
        sink.U8(static_cast<std::uint8_t>(row[x] << 4 | right));
      }
    }
    // Three pixels at 4 bits fill 2 bytes and get 2 zeros.
    sink.Zeros(stride - (sink.Size() - row_start));
  }
}

}  // namespace mediagen
