// The system's multiply-then-divide: a * b / c with a 64-bit product,
// rounded to the nearest whole number, halves away from zero; -1 when c is 0.
#pragma once

#include <cstdint>

namespace vcl {

constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t{a} * b;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t n = product < 0 ? -product : product;
  const std::int64_t d = c < 0 ? -std::int64_t{c} : c;
  const std::int64_t q = (n + d / 2) / d;
  return static_cast<int>(negative ? -q : q);
}

}  // namespace vcl
