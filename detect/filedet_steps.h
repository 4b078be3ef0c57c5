// The start test, written once over anything that reads like a byte pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "detect/common.h"
#include "detect/helpers.h"

namespace filedet_detail {

// Runs the steps in their fixed order; the first that holds names the kind.
// Every byte that a step names is read before its kind is answered.
template <class ByteCursor>
std::optional<std::string_view> FindFileKind(ByteCursor s) {
  auto at = [&s](int offset) { return static_cast<std::uint8_t>(s[offset]); };
  const std::uint8_t first = at(0);

  // 1. JPEG: SOI, then APP0 or APP1.
  if (first == 0xFF && at(1) == 0xD8 && at(2) == 0xFF && (at(3) == 0xE0 || at(3) == 0xE1))
    return filekind::JPG;
  // 2. CRW heap header after "II" or "MM".
  const bool byteOrderMark = (first == 0x49 || first == 0x4D) && at(1) == first;
  if (byteOrderMark && MatchBytes(s + 6, pattern::HeapCcdr)) return filekind::CRW;
  // 3. Camera model text, whatever the sector begins with.
  if (MatchBytes(s + 250, pattern::CanonEos1D)) return filekind::CRW;

  // 4 to 8 each need their own first byte, so only one of them can hold.
  switch (first) {
    case 0x42:  // 4. Windows bitmap: "BM", then four zero bytes at 6 to 9.
      if (at(1) == 0x4D && at(6) == 0 && at(7) == 0 && at(8) == 0 && at(9) == 0) return filekind::BMP;
      break;
    case 0x47:  // 5. GIF87a / GIF89a.
      if (at(1) == 0x49 && at(2) == 0x46 && at(3) == 0x38 && (at(4) == 0x39 || at(4) == 0x37) &&
          at(5) == 0x61)
        return filekind::GIF;
      break;
    case 0x49:  // 6. TIFF, little-endian 42 after "II"...
      if (byteOrderMark && at(2) == 0x2A && at(3) == 0x00) return filekind::TIF;
      break;
    case 0x4D:  // ...or big-endian 42 after "MM".
      if (byteOrderMark && at(2) == 0x00 && at(3) == 0x2A) return filekind::TIF;
      break;
    case 0x89:  // 7. PNG.
      if (at(1) == 0x50 && at(2) == 0x4E && at(3) == 0x47 && at(4) == 0x0D && at(5) == 0x0A &&
          at(6) == 0x1A && at(7) == 0x0A)
        return filekind::PNG;
      break;
    case 0x52:  // 8. RIFF and its form type; a RIFF start never reaches step 9.
      if (MatchBytes(s, pattern::Riff)) {
        if (MatchBytes(s + 8, pattern::Wave)) return filekind::WAV;
        if (MatchBytes(s + 8, pattern::Avi)) return filekind::AVI;
        return filekind::RIFF;
      }
      break;
    default:
      break;
  }
  // 9. QuickTime whose first atom is "moov".
  if (MatchBytes(s + 4, pattern::Moov)) return filekind::MOV;
  return std::nullopt;
}

// The guarded start test: any exception gives false, and Ext changes only
// when the answer is true (the new text is built first, then swapped in).
template <class ByteCursor>
bool DetectFileTypeAt(ByteCursor sector, std::string& Ext) noexcept {
  try {
    const std::optional<std::string_view> kind = FindFileKind(sector);
    if (!kind) return false;
    std::string text(*kind);
    Ext.swap(text);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace filedet_detail
