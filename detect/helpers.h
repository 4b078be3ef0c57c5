// Byte comparison used by the signature detector.
#pragma once

#include <cstdint>

#include "detect/common.h"

// True when the bytes at `Bytes` equal `Pattern` byte for byte. Stops at the
// first byte that differs, so it reads at most Pattern.Length bytes; an empty
// pattern reads nothing and answers true. `Bytes` may be any type that indexes
// like a pointer to bytes (tests pass one that counts or faults its reads).
template <class ByteCursor>
bool MatchBytes(ByteCursor Bytes, const CountedBytes& Pattern) {
  for (std::uint8_t i = 0; i < Pattern.Length; ++i) {
    if (static_cast<std::uint8_t>(Bytes[i]) != static_cast<std::uint8_t>(Pattern.Bytes[i])) {
      return false;
    }
  }
  return true;
}
