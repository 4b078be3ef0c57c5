// An icon file (.ico) holding one 16-colour image with its transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

// Pixels of colour `transparent` become see-through: their mask bit is set
// and their colour is written as index 0, which the system expects to be black.
std::vector<std::uint8_t> EncodeIco(const IndexedImage& image, const Palette& palette,
                                    std::uint8_t transparent);

}  // namespace mediagen
