/*
 * Draws text from a small table of letter shapes, turning each '#' into a filled square of scale
 * pixels. Letters share one fixed advance, so TextWidth needs only the length of the text and does
 * not check that its letters exist. DrawText looks up each letter with Find, which throws for one
 * outside the table.
 */
#include "tools/mediagen/tiny_font.h"

#include <array>
#include <stdexcept>
#include <string>

#include "tools/mediagen/draw.h"

namespace mediagen {
namespace {

struct Glyph {
  char character;
  std::array<std::string_view, kGlyphHeight> rows;  // '#' is ink
};

// Only the letters our pictures use.
constexpr Glyph kGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
};

const Glyph& Find(char character) {
  for (const Glyph& glyph : kGlyphs)
    if (glyph.character == character) return glyph;
  throw std::invalid_argument(std::string("no glyph for '") + character + "'");
}

}  // namespace

int TextWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  // The last letter's one-column gap is taken off: 7 letters at scale 2 give (7 * 6 - 1) * 2 = 82.
  // Without the test above, empty text would come out negative.
  return (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

void DrawText(IndexedImage& image, int left, int top, std::string_view text, int scale,
              std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A missing letter throws here, after the letters before it have been drawn.
    const Glyph& glyph = Find(text[i]);
    const int glyph_left = left + static_cast<int>(i) * kGlyphAdvance * scale;
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int column = 0; column < kGlyphWidth; ++column)
        if (glyph.rows[row][column] == '#')
          FillRect(image, glyph_left + column * scale, top + row * scale, scale, scale, colour);
  }
}

}  // namespace mediagen
