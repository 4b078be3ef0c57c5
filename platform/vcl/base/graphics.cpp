/*
 * Turns colour values into red, green and blue, and keeps the parts of a font. The font's setters
 * and Assign store first and then run OnChange if it is bound, so the listener reads the new
 * values. The notice also comes when the new value equals the old one.
 */
#include "platform/vcl/base/graphics.h"

#include "platform/vcl/base/muldiv.h"

TRgb ColorToRgb(TColor Color) {
  if ((Color & clSystemColor) == clSystemColor) {
    switch (Color) {
      case clWindow: return {255, 255, 255};
      case clWindowText: return {0, 0, 0};
      case clHighlight: return {0, 120, 215};
      case clHighlightText: return {255, 255, 255};
      case clBtnFace: return {240, 240, 240};
      case clBtnShadow: return {160, 160, 160};
      case clGrayText: return {109, 109, 109};
      case clBtnText: return {0, 0, 0};
      case clBtnHighlight: return {255, 255, 255};
      case clInfoBk: return {255, 255, 225};
      default: return {0, 0, 0};
    }
  }
  // Red is the lowest byte: clSkyBlue, 0xF0CAA6, gives {0xA6, 0xCA, 0xF0}.
  return {static_cast<std::uint8_t>(Color & 0xFF), static_cast<std::uint8_t>((Color >> 8) & 0xFF),
          static_cast<std::uint8_t>((Color >> 16) & 0xFF)};
}

TFont::TFont()
    : name_("MS Sans Serif"), height_(-11), charset_(DEFAULT_CHARSET), color_(clWindowText) {}

void TFont::SetName(std::string_view Name) {
  name_ = Name;
  Changed();
}

void TFont::SetHeight(int Height) {
  height_ = Height;
  Changed();
}

// Height -11 gives 8.25, rounded to 8, and SetSize(8) leads back to -11. Rounding can lose a
// height: -10 gives 7.5, so 8, which SetSize also turns into -11.
int TFont::Size() const { return -vcl::MulDiv(height_, 72, ScreenPixelsPerInch); }

void TFont::SetSize(int Size) { SetHeight(-vcl::MulDiv(Size, ScreenPixelsPerInch, 72)); }

void TFont::SetCharset(TFontCharset Charset) {
  charset_ = Charset;
  Changed();
}

void TFont::SetColor(TColor Color) {
  color_ = Color;
  Changed();
}

void TFont::SetStyle(TFontStyles Style) {
  style_ = Style;
  Changed();
}

void TFont::Assign(const TFont& Source) {
  name_ = Source.name_;
  height_ = Source.height_;
  charset_ = Source.charset_;
  color_ = Source.color_;
  style_ = Source.style_;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return name_ == Other.name_ && height_ == Other.height_ && charset_ == Other.charset_ &&
         color_ == Other.color_ && style_ == Other.style_;
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
