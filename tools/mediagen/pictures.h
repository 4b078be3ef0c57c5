// The program's pictures, drawn with simple shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

struct Picture {
  IndexedImage image;
  Palette palette;
};

struct IconPicture {
  IndexedImage image;  // indices into the palette, or `transparent`
  Palette palette;
  std::uint8_t transparent;
};

struct ClipFrames {
  std::vector<IndexedImage> frames;
  Palette palette;
};

// The 16 colours of the standard 4-bit palette, in their usual order.
Palette StandardSixteenColours();

// 7 × 7, 16 colours: a black dot on dark red, the red showing as transparent.
Picture MakeBullet();
// 32 × 32, 16 colours: a camera.
IconPicture MakeIcon();
// 139 × 95, 256 colours: camera, arrow, a fan of photographs, the name.
Picture MakeHelpPicture();
// 17 frames of 146 × 34, 256 colours: sectors leave a card, turn into photos
// and go into a folder. The last frame leads back into the first.
ClipFrames MakeClipFrames();

}  // namespace mediagen
