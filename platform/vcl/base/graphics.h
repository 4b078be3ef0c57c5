// Colours and fonts as the class library knows them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/vcl/base/set.h"

// $00BBGGRR for a plain colour; the high byte $FF marks a colour of the
// system's scheme, whose low byte is the scheme's index.
using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clCream = 0xF0FBFF;

inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// The colour as red, green and blue, the system's scheme resolved.
struct TRgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const TRgb&) const = default;
};
TRgb ColorToRgb(TColor Color);

// A font's character set; kept on every font and handed on with its face.
using TFontCharset = std::uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// The class library works at 96 pixels per inch.
inline constexpr int ScreenPixelsPerInch = 96;

// A font: face name, height, character set, colour and style.
// Height < 0: the character height in pixels; Height > 0: the height of the
// character cell in pixels. Size, in points, is -Height * 72 / 96 rounded,
// so a negative height has a positive size and the other way round.
class TFont {
 public:
  TFont();  // "MS Sans Serif", height -11 (8 points), DEFAULT_CHARSET, clWindowText, no style

  const std::string& Name() const { return name_; }
  void SetName(std::string_view Name);
  int Height() const { return height_; }
  void SetHeight(int Height);
  int Size() const;
  void SetSize(int Size);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset Charset);
  TColor Color() const { return color_; }
  void SetColor(TColor Color);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Style);

  // Copies every part of Source; one change notice.
  void Assign(const TFont& Source);
  bool SameAs(const TFont& Other) const;

  // Told after every change. The control that owns the font listens here.
  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_;
  int height_;
  TFontCharset charset_;
  TColor color_;
  TFontStyles style_;
};

// The name that stands for the class library's default face.
inline constexpr std::string_view DefaultFontName = "Default";
