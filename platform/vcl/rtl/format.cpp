#include "platform/vcl/rtl/format.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

char LocaleDecimalSeparator() {
  char separator = '.';
  if (locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    if (radix && radix[0] != '\0' && radix[1] == '\0') separator = radix[0];
    freelocale(loc);
  }
  return separator;
}

std::string Fixed2(double value) {
  char text[64];
  // to_chars ignores the C locale, so the only separator in `text` is '.'.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string s(text, result.ptr);
  for (char& c : s)
    if (c == '.') c = DecimalSeparator();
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
