// An AVI clip: one uncompressed 8-bit video stream, no sound, padded to a
// fixed file size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

struct ClipFormat {
  std::uint32_t microseconds_per_frame = 0;
  // The whole file's size; a JUNK chunk between the headers and the frames
  // takes up what the clip does not fill.
  std::size_t file_size = 0;
};

// All frames share one size and the 256-colour palette. Throws when the
// frames do not fit in `format.file_size`, or leave less room than a JUNK
// chunk's header needs.
std::vector<std::uint8_t> EncodeAvi(std::span<const IndexedImage> frames, const Palette& palette,
                                    const ClipFormat& format);

}  // namespace mediagen
