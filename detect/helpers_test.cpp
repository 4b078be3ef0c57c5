#include "detect/helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Reads like a byte pointer and counts the bytes it was asked for.
struct CountingCursor {
  const std::uint8_t* bytes;
  int* reads;
  std::uint8_t operator[](int i) const {
    ++*reads;
    return bytes[i];
  }
};

TEST(MatchBytes, ComparesExactlyAndStopsAtTheFirstDifference) {
  const std::vector<std::uint8_t> data = {'H', 'E', 'A', 'P', 'C', 'C', 'D', 'R', 'x'};
  struct Row {
    CountedBytes pattern;
    bool match;
    int reads;
  };
  const Row rows[] = {
      {CountedBytes{""}, true, 0},          // empty: true, reads nothing
      {CountedBytes{"HEAPCCDR"}, true, 8},  // reads exactly the pattern's length
      {CountedBytes{"XEAPCCDR"}, false, 1}, // first byte differs: one read
      {CountedBytes{"HEAPCCDX"}, false, 8},
      {CountedBytes{"heapccdr"}, false, 1}, // case matters
  };
  for (const Row& row : rows) {
    int reads = 0;
    EXPECT_EQ(MatchBytes(CountingCursor{data.data(), &reads}, row.pattern), row.match);
    EXPECT_EQ(reads, row.reads);
  }
}

TEST(MatchBytes, EmptyPatternNeverTouchesTheBytes) {
  EXPECT_TRUE(MatchBytes(static_cast<const std::uint8_t*>(nullptr), CountedBytes{""}));
}

}  // namespace
