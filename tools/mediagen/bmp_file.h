// A Windows bitmap file (.bmp) of a paletted picture.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

// `bits_per_pixel` 4 or 8; the palette's capacity must be 2^bits_per_pixel.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette,
                                    int bits_per_pixel);

}  // namespace mediagen
