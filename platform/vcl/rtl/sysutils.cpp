/*
 * Each function builds its result as a new string, so the caller's text is never changed.
 */
#include "platform/vcl/rtl/sysutils.h"

std::string ExtractFilePath(std::string_view FileName) {
  const std::size_t last = FileName.find_last_of(std::string_view{"/:"});
  if (last == std::string_view::npos) return {};
  // last + 1 keeps the delimiter: in C:tool, last is 1 and C: stays.
  return std::string(FileName.substr(0, last + 1));
}

std::string UpperCase(std::string_view S) {
  std::string result(S);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

std::string IntToStr(std::int64_t Value) { return std::to_string(Value); }
std::string UIntToStr(std::uint64_t Value) { return std::to_string(Value); }
