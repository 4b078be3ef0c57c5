/*
 * Writes a paletted picture as a BMP: file header, info header, colour table, then pixel rows,
 * with the total size and pixel offset computed beforehand.
 */
#include "tools/mediagen/bmp_file.h"

#include <stdexcept>

#include "tools/mediagen/byte_sink.h"
#include "tools/mediagen/dib.h"

namespace mediagen {

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette,
                                    int bits_per_pixel) {
  // Requires 16 entries at 4 bits and 256 at 8. Other depths with a matching palette pass here,
  // but AppendPixelRows throws on them.
  if (palette.Capacity() != 1 << bits_per_pixel)
    throw std::invalid_argument("the colour table must fill the depth");
  constexpr std::uint32_t kFileHeaderSize = 14;
  const std::uint32_t pixel_bytes = DibPixelBytes(image.Width(), image.Height(), bits_per_pixel);
  const std::uint32_t bits_offset =
      kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<std::uint32_t>(palette.Capacity());

  ByteSink sink;
  sink.U8('B');
  sink.U8('M');
  // The total file size: a 3 × 2 picture at 8 bits has 1078 + 8 = 1086 bytes.
  sink.U32(bits_offset + pixel_bytes);
  sink.U32(0);  // two reserved words
  sink.U32(bits_offset);
  AppendInfoHeader(sink, image.Width(), image.Height(), bits_per_pixel, pixel_bytes,
                   palette.Capacity());
  AppendColourTable(sink, palette);
  AppendPixelRows(sink, image, bits_per_pixel);
  return sink.Take();
}

}  // namespace mediagen
