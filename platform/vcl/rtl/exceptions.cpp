/*
 * Reads the text in one pass: blanks, sign, base mark, then digits summed in 64 bits and checked
 * against 32. Value is written only on success.
 */
#include "platform/vcl/rtl/exceptions.h"

#include <cstdint>

bool TryStrToInt(std::string_view S, int& Value) {
  std::size_t i = 0;
  while (i < S.size() && (S[i] == ' ' || S[i] == '\t')) ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  int base = 10;
  if (i < S.size() && S[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == S.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < S.size(); ++i) {
    const char c = S[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    magnitude = magnitude * base + digit;
    // Stops long digit runs before the 64-bit sum can overflow.
    if (magnitude > std::int64_t{1} << 32) return false;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Hex text names the 32 bits themselves, so $FFFFFFFF is -1.
  if (base == 16 && !negative && value <= 0xFFFFFFFFll) {
    Value = static_cast<int>(static_cast<std::uint32_t>(value));
    return true;
  }
  // Signed hex is checked here as well: -$FF gives -255. $100000000 passes the loop but is refused
  // here.
  if (value < INT32_MIN || value > INT32_MAX) return false;
  Value = static_cast<int>(value);
  return true;
}
