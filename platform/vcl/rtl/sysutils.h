// The run-time library's SysUtils unit: texts, numbers and paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The host's path delimiter: where a Windows path would use a backslash.
inline constexpr char PathDelim = '/';

// The path up to and including its last delimiter (or drive colon).
std::string ExtractFilePath(std::string_view FileName);

// a to z become A to Z; every other character stays.
std::string UpperCase(std::string_view S);

// Decimal text without separators.
std::string IntToStr(std::int64_t Value);
// The same for the whole unsigned 64-bit range.
std::string UIntToStr(std::uint64_t Value);
