/*
 * Wraps one paletted picture as a BMP or an icon. Both encoders compute their sizes and offsets
 * before writing, because the leading headers state them, and then append the shared DIB parts in
 * a fixed order: info header, colour table, pixel rows. The icon adds a directory in front and a
 * one-bit mask behind.
 */
#include "tools/mediagen/bitmap_files.h"

#include <stdexcept>

#include "tools/mediagen/byte_sink.h"
#include "tools/mediagen/dib.h"

namespace mediagen {

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette,
                                    int bits_per_pixel) {
  if (palette.Capacity() != 1 << bits_per_pixel)
    throw std::invalid_argument("the colour table must fill the depth");
  constexpr std::uint32_t kFileHeaderSize = 14;
  const std::uint32_t pixel_bytes = DibPixelBytes(image.Width(), image.Height(), bits_per_pixel);
  // Pixels start right after the colour table: 14 + 40 + 64 = 118 at 4 bits, 14 + 40 + 1024 = 1078
  // at 8.
  const std::uint32_t bits_offset =
      kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<std::uint32_t>(palette.Capacity());

  ByteSink sink;
  sink.U8('B');
  sink.U8('M');
  sink.U32(bits_offset + pixel_bytes);
  sink.U32(0);  // two reserved words
  sink.U32(bits_offset);
  AppendInfoHeader(sink, image.Width(), image.Height(), bits_per_pixel, pixel_bytes,
                   palette.Capacity());
  AppendColourTable(sink, palette);
  AppendPixelRows(sink, image, bits_per_pixel);
  return sink.Take();
}

namespace {

constexpr int kIconBitsPerPixel = 4;
constexpr std::uint32_t kDirectorySize = 6 + 16;  // ICONDIR and its one entry

// Writes one bit per pixel, bottom row first like the colour rows, with the leftmost pixel in the
// highest bit. A row 10 pixels wide gives one full byte, one byte with two used bits, and two
// bytes of padding.
void AppendMaskRows(ByteSink& sink, const IndexedImage& image, std::uint8_t transparent) {
  const std::uint32_t stride = DibRowStride(image.Width(), 1);
  for (int y = image.Height() - 1; y >= 0; --y) {
    const std::size_t row_start = sink.Size();
    std::uint8_t byte = 0;
    for (int x = 0; x < image.Width(); ++x) {
      if (image.At(x, y) == transparent) byte |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      // The second condition flushes a last byte that is only partly filled.
      if (x % 8 == 7 || x == image.Width() - 1) {
        sink.U8(byte);
        byte = 0;
      }
    }
    sink.Zeros(stride - (sink.Size() - row_start));
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const IndexedImage& image, const Palette& palette,
                                    std::uint8_t transparent) {
  if (palette.Capacity() != 16) throw std::invalid_argument("the icon has 16 colours");
  // The directory stores width and height in one byte each.
  if (image.Width() > 255 || image.Height() > 255)
    throw std::invalid_argument("icon too large for its directory entry");

  // Works on a copy because the mask is later made from the untouched image. Opaque pixels that
  // already had index 0 would otherwise be indistinguishable from the cleared ones.
  IndexedImage colours = image;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.At(x, y) == transparent) colours.Set(x, y, 0);

  const std::uint32_t colour_bytes = DibPixelBytes(image.Width(), image.Height(), kIconBitsPerPixel);
  const std::uint32_t mask_bytes = DibPixelBytes(image.Width(), image.Height(), 1);
  // Covers all that follows the directory. A 32 × 32 icon has 40 + 64 + 512 + 128 = 744 bytes.
  const std::uint32_t image_size = kInfoHeaderSize + 4 * 16 + colour_bytes + mask_bytes;

  ByteSink sink;
  sink.U16(0);  // reserved
  sink.U16(1);  // an icon, not a cursor
  sink.U16(1);  // one image
  sink.U8(static_cast<std::uint8_t>(image.Width()));
  sink.U8(static_cast<std::uint8_t>(image.Height()));
  sink.U8(16);  // colours
  sink.U8(0);   // reserved
  sink.U16(1);  // planes
  sink.U16(kIconBitsPerPixel);
  sink.U32(image_size);
  sink.U32(kDirectorySize);

  AppendInfoHeader(sink, image.Width(), 2 * image.Height(), kIconBitsPerPixel,
                   colour_bytes + mask_bytes, 16);
  AppendColourTable(sink, palette);
  AppendPixelRows(sink, colours, kIconBitsPerPixel);
  AppendMaskRows(sink, image, transparent);
  return sink.Take();
}

}  // namespace mediagen
