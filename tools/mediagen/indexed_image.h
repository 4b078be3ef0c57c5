// A picture whose pixels are indices into a palette, as the DIB formats store them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace mediagen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Up to `capacity` colours; a file writes all `capacity` entries, the unused
// ones black, because the formats here store a full colour table.
class Palette {
 public:
  explicit Palette(int capacity) : capacity_(capacity) {}
  Palette(int capacity, std::initializer_list<Rgb> colours);

  // The index of `colour`, added when it is not in the palette yet.
  std::uint8_t Index(Rgb colour);
  int Capacity() const { return capacity_; }
  // All `Capacity()` entries.
  std::vector<Rgb> Entries() const;

 private:
  int capacity_;
  std::vector<Rgb> colours_;
};

class IndexedImage {
 public:
  IndexedImage(int width, int height, std::uint8_t ground);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Points outside the picture are ignored, so shapes may run over its edge.
  void Set(int x, int y, std::uint8_t index);
  std::uint8_t At(int x, int y) const { return pixels_[Offset(x, y)]; }
  // Row `y` counted from the top.
  std::span<const std::uint8_t> Row(int y) const;

 private:
  std::size_t Offset(int x, int y) const;

  int width_, height_;
  std::vector<std::uint8_t> pixels_;  // top row first
};

}  // namespace mediagen
