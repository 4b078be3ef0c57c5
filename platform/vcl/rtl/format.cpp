/*
 * Builds text from a format string by walking it once and taking the next argument at each
 * directive. %f goes through Fixed2, which uses the separator that DecimalSeparator holds for the
 * whole program.
 */
#include "platform/vcl/rtl/format.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

char LocaleDecimalSeparator() {
  char separator = '.';
  // The empty name selects the locale of the user's environment, in an object of its own, so the
  // program's global locale stays unchanged.
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // Only a separator of one byte fits the char; a longer one leaves the '.'.
    if (radix && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
    freelocale(loc);
  }
  return separator;
}

// Two decimals, an exact half rounded away from zero as the run-time
// library's Format does; 100 × a double is exact in long double's 64 bits.
std::string Fixed2(double value) {
  // 1.125 becomes 112.5 and rounds to 113, which is split below into 1 and 13.
  const long double hundredths = std::roundl(static_cast<long double>(value) * 100.0L);
  // Taken after rounding, so -0.001 gives "0.00" without a minus sign.
  const bool negative = hundredths < 0;
  const long double magnitude = negative ? -hundredths : hundredths;
  const auto whole = static_cast<unsigned long long>(magnitude / 100.0L);
  const auto cents = static_cast<unsigned>(magnitude - static_cast<long double>(whole) * 100.0L);
  std::string s = negative ? "-" : "";
  s += std::to_string(whole);
  s += DecimalSeparator();
  s += static_cast<char>('0' + cents / 10);
  s += static_cast<char>('0' + cents % 10);
  return s;
}

}  // namespace

char& DecimalSeparator() {
  static char separator = LocaleDecimalSeparator();
  return separator;
}

std::string Format(std::string_view Fmt, std::initializer_list<FormatArg> Args) {
  std::string out;
  const FormatArg* next = Args.begin();
  // Arguments are used strictly in order; any left over at the end are ignored.
  auto take = [&]() -> const FormatArg& {
    if (next == Args.end()) throw std::invalid_argument("Format: missing argument");
    return *next++;
  };
  for (std::size_t i = 0; i < Fmt.size(); ++i) {
    if (Fmt[i] != '%') {
      out += Fmt[i];
      continue;
    }
    if (++i == Fmt.size()) throw std::invalid_argument("Format: lone %");
    switch (Fmt[i]) {
      case '%': out += '%'; break;
      case 's': out += std::get<std::string_view>(take()); break;
      case 'd': out += std::to_string(std::get<std::int64_t>(take())); break;
      case 'f': out += Fixed2(std::get<double>(take())); break;
      default: throw std::invalid_argument("Format: unknown directive");
    }
  }
  return out;
}
