/*
 * Keeps colours and pixels apart: Palette numbers colours in the order of their first use, and
 * IndexedImage stores one such number per pixel, row after row. Reads go through Offset, which
 * throws outside the picture, while Set checks first and does nothing there.
 */
#include "tools/mediagen/indexed_image.h"

#include <algorithm>
#include <stdexcept>

namespace mediagen {

Palette::Palette(int capacity, std::initializer_list<Rgb> colours) : capacity_(capacity) {
  for (const Rgb& colour : colours) Index(colour);
}

std::uint8_t Palette::Index(Rgb colour) {
  auto found = std::find(colours_.begin(), colours_.end(), colour);
  if (found != colours_.end()) return static_cast<std::uint8_t>(found - colours_.begin());
  // Known colours were answered above, so a full palette still serves them. Capacity must not
  // exceed 256, or the returned byte would wrap.
  if (static_cast<int>(colours_.size()) >= capacity_) throw std::length_error("palette full");
  colours_.push_back(colour);
  return static_cast<std::uint8_t>(colours_.size() - 1);
}

std::vector<Rgb> Palette::Entries() const {
  std::vector<Rgb> entries = colours_;
  entries.resize(capacity_);
  return entries;
}

IndexedImage::IndexedImage(int width, int height, std::uint8_t ground)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("empty picture");
  pixels_.assign(static_cast<std::size_t>(width) * height, ground);
}

void IndexedImage::Set(int x, int y, std::uint8_t index) {
  if (Contains(x, y)) pixels_[Offset(x, y)] = index;
}

std::span<const std::uint8_t> IndexedImage::Row(int y) const {
  // A view into pixels_, valid only while the image lives.
  return std::span(pixels_).subspan(Offset(0, y), width_);
}

std::size_t IndexedImage::Offset(int x, int y) const {
  if (!Contains(x, y)) throw std::out_of_range("pixel outside the picture");
  return static_cast<std::size_t>(y) * width_ + x;
}

}  // namespace mediagen
