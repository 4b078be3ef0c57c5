/*
 * Checks TryStrToInt against a table of texts, with Read turning a refusal into an empty optional
 * so that one comparison covers both outcomes. The cases sit on the limits: -2147483648 is read,
 * 2147483648 is refused, and $FFFFFFFF wraps to -1.
 */
#include "platform/vcl/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<int> Read(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value)) return std::nullopt;
  return value;
}

TEST(TryStrToInt, ReadsWholeNumbersAsTheRunTimeLibraryDoes) {
  struct Case {
    std::string_view text;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"1000", 1000},        {"  42", 42},          {"-7", -7},           {"+5", 5},
      {"$FF", 255},          {"$FFFFFFFF", -1},     {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},                  {"2147483648", std::nullopt},
      {"", std::nullopt},    {"abc", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
      {"-", std::nullopt},   {"$", std::nullopt},   {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.value) << "\"" << c.text << "\"";
}

}  // namespace
