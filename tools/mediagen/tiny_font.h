// A 5 × 9 bitmap font of our own, for the few words the pictures carry.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/mediagen/indexed_image.h"

namespace mediagen {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 9;  // 7 rows above the base line, 2 below
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;

// Width in pixels of `text` drawn at `scale`, without the space after the last letter.
int TextWidth(std::string_view text, int scale);
// Draws `text` with its top-left at (left, top), each font pixel a
// `scale` × `scale` square. Throws for a character the font lacks.
void DrawText(IndexedImage& image, int left, int top, std::string_view text, int scale,
              std::uint8_t colour);

}  // namespace mediagen
