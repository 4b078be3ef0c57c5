// A growing little-endian byte buffer: what every file format here is built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mediagen {

class ByteSink {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  // Four characters, as RIFF chunk ids and stream types are written.
  void FourCC(std::string_view code);
  void Bytes(std::span<const std::uint8_t> bytes);
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

  // Overwrites a 32-bit value written earlier, for sizes known only later.
  void PatchU32(std::size_t offset, std::uint32_t value);

  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Data() const { return bytes_; }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace mediagen
