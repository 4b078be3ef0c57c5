// The device-independent bitmap pieces that BMP, ICO and AVI files share:
// the 40-byte info header, the colour table and the pixel rows.
#pragma once

#include <cstdint>

#include "tools/mediagen/byte_sink.h"
#include "tools/mediagen/indexed_image.h"

namespace mediagen {

inline constexpr std::uint32_t kInfoHeaderSize = 40;

// Bytes of one stored row: rows are padded to a multiple of four bytes.
std::uint32_t DibRowStride(int width, int bits_per_pixel);
std::uint32_t DibPixelBytes(int width, int height, int bits_per_pixel);

// `height_field` is what the header says: the picture's height, or twice it
// in an icon, where the colour rows are followed by the mask rows.
void AppendInfoHeader(ByteSink& sink, int width, int height_field, int bits_per_pixel,
                      std::uint32_t image_bytes, int colours_used);
// Each entry as blue, green, red and a zero byte.
void AppendColourTable(ByteSink& sink, const Palette& palette);
// Bottom row first, `bits_per_pixel` 4 (left pixel in the high half) or 8.
// Throws when a pixel's index does not fit in that many bits.
void AppendPixelRows(ByteSink& sink, const IndexedImage& image, int bits_per_pixel);

}  // namespace mediagen
