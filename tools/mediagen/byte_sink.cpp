/*
 * Builds wider values from single bytes, lowest first, so the output does not depend on the host's
 * byte order: 0x1234 becomes 34 12.
 */
#include "tools/mediagen/byte_sink.h"

#include <stdexcept>

namespace mediagen {

void ByteSink::U16(std::uint16_t value) {
  U8(static_cast<std::uint8_t>(value));
  U8(static_cast<std::uint8_t>(value >> 8));
}

void ByteSink::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value));
  U16(static_cast<std::uint16_t>(value >> 16));
}

void ByteSink::FourCC(std::string_view code) {
  if (code.size() != 4) throw std::invalid_argument("a FOURCC has four characters");
  for (char c : code) U8(static_cast<std::uint8_t>(c));
}

void ByteSink::Bytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteSink::PatchU32(std::size_t offset, std::uint32_t value) {
  // Patching never grows the buffer; all four bytes must already exist, and the last four are
  // still allowed.
  if (offset + 4 > bytes_.size()) throw std::out_of_range("patch past the end of the buffer");
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace mediagen
