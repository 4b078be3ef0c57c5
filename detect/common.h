// Counted byte strings and the file kinds that the detector answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A pattern of 0 to 255 bytes, counted: the length, then that many bytes.
struct CountedBytes {
  std::uint8_t Length;  // Length <= 255 by construction
  const char* Bytes;

  template <std::size_t N>
  consteval CountedBytes(const char (&text)[N])  // NOLINT: literals only
      : Length(static_cast<std::uint8_t>(N - 1)), Bytes(text) {
    static_assert(N - 1 <= 255, "a counted byte string holds at most 255 bytes");
  }
};

// The patterns that are compared as strings; the rest are single bytes.
namespace pattern {
inline constexpr CountedBytes HeapCcdr{"HEAPCCDR"};
inline constexpr CountedBytes CanonEos1D{"Canon EOS-1D"};
inline constexpr CountedBytes Riff{"RIFF"};
inline constexpr CountedBytes Wave{"WAVE"};
inline constexpr CountedBytes Avi{"AVI "};
inline constexpr CountedBytes Moov{"moov"};
}  // namespace pattern

// The file kinds: upper-case extensions without a dot.
namespace filekind {
inline constexpr std::string_view JPG = "JPG";
inline constexpr std::string_view CRW = "CRW";
inline constexpr std::string_view BMP = "BMP";
inline constexpr std::string_view GIF = "GIF";
inline constexpr std::string_view TIF = "TIF";
inline constexpr std::string_view PNG = "PNG";
inline constexpr std::string_view WAV = "WAV";
inline constexpr std::string_view AVI = "AVI";
inline constexpr std::string_view RIFF = "RIFF";
inline constexpr std::string_view MOV = "MOV";
}  // namespace filekind

// The detector never reads a byte at or past this offset from a sector's start.
inline constexpr std::size_t DetectorReadLimit = 262;
