// The run-time library's Format for the few directives the program uses:
// %s (a text), %d (an integer), %f (fixed, two decimals, the user's decimal
// separator) and %%.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// The decimal separator of the user's locale, read once at first use; a
// program or test may set it.
char& DecimalSeparator();

using FormatArg = std::variant<std::string_view, std::int64_t, double>;

// Throws std::invalid_argument when a directive and its argument disagree or
// an argument is missing.
std::string Format(std::string_view Fmt, std::initializer_list<FormatArg> Args);
