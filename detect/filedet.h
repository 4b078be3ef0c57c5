// Signature detection: does a file of a known kind begin in this sector?
#pragma once

#include <cstdint>
#include <string>

// True when a JPG, CRW, BMP, GIF, TIF, PNG, WAV, AVI, RIFF or MOV file begins
// at `Sector`; `Ext` then holds the kind, and is left as it was otherwise.
// Reads only bytes 0 to 261 from `Sector`: the caller makes all 262 readable,
// whatever its sector size.
bool DetectFileType(const std::uint8_t* Sector, std::string& Ext) noexcept;
