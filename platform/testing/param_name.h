// Names of parameterised test cases, made from a case's own text so that
// they read well and stay the same from build to build: "web link: http://h/"
// becomes "web_link_http_h". GoogleTest allows only letters, digits and '_'.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace testing_names {

// `text` with every run of other characters made one '_', none at the ends;
// "empty" for a text without a letter or digit.
inline std::string ParamName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name.empty() ? "empty" : name;
}

// The case's number in its table and its text: for tables whose texts may
// come out alike once cleaned.
inline std::string NumberedParamName(std::size_t index, std::string_view text) {
  return std::to_string(index) + "_" + ParamName(text);
}

}  // namespace testing_names
