// The two file containers of a single paletted DIB: a Windows bitmap (.bmp)
// and an icon (.ico) with one 16-colour image and its transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

// `bits_per_pixel` 4 or 8; the palette's capacity must be 2^bits_per_pixel.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette,
                                    int bits_per_pixel);

// Pixels of colour `transparent` become see-through: their mask bit is set
// and their colour is written as index 0, which the system expects to be black.
std::vector<std::uint8_t> EncodeIco(const IndexedImage& image, const Palette& palette,
                                    std::uint8_t transparent);

}  // namespace mediagen
