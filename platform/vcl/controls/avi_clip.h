// An AVI clip read from its bytes: one uncompressed video stream of 8 bits
// per pixel with a palette, as the animation control plays it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct AviClip {
  int width = 0;
  int height = 0;
  std::uint32_t microSecondsPerFrame = 0;
  std::vector<std::uint32_t> palette;  // 0xAARRGGBB, alpha 0xFF
  // Each frame: height rows of width palette indexes, top row first.
  std::vector<std::vector<std::uint8_t>> frames;
};

// Reads the clip; throws Exception when the bytes are no RIFF "AVI " file
// of that kind.
AviClip ReadAviClip(std::string_view bytes);
