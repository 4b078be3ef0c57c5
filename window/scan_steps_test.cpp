// The scan's arithmetic on drives past 32 bits of sectors, where a whole
// scan would take hours: the chunks near the end, the bar and the counts.
#include "window/scan_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/vcl/rtl/sysutils.h"

namespace {

constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;
constexpr std::uint64_t k3TiB = std::uint64_t{3} << 31;  // sectors of 512 bytes

TEST(ScanSteps, ChunksRunToTheLastSectorOfTheDrive) {
  struct Row {
    std::uint64_t sector, total;
    std::uint16_t atOnce, count;
  };
  const Row rows[] = {
      {0, 10, 4, 4},
      {8, 10, 4, 2},
      {k2To32 - 1, k2To32, 4000, 1},  // the last sector of a drive of 2^32
      {k2To32 - 4000, k2To32, 4000, 4000},
      {k3TiB - 3, k3TiB, 4000, 3},
      {k2To32, k3TiB, 4000, 4000},  // a chunk past 2^32 is no shorter
      {std::numeric_limits<std::uint64_t>::max() - 2, std::numeric_limits<std::uint64_t>::max(), 65535, 2},
  };
  for (const Row& r : rows) EXPECT_EQ(ChunkSectors(r.sector, r.total, r.atOnce), r.count) << r.sector << " of " << r.total;
}

TEST(ScanSteps, TheBarShowsTheShareProcessedBeforeTheSector) {
  struct Row {
    std::uint64_t sector, total;
    int percent;
  };
  const Row rows[] = {
      {0, 10, 0},          {3, 10, 30},          {1, 8, 12},  // 12.5: halves to the even one
      {3, 8, 38},          {k2To32, k3TiB, 67},  {k3TiB / 2, k3TiB, 50},
      {k3TiB - 1, k3TiB, 100},  // the bar is full before the last sector
      {k2To32 - 1, k2To32, 100},  {k2To32 / 200, k2To32, 0},  // 0.5: even
  };
  for (const Row& r : rows) EXPECT_EQ(ProgressPercent(r.sector, r.total), r.percent) << r.sector << " of " << r.total;
}

// A retry count typed up to the largest the spin edit's value can be, and a
// vanished drive failing every attempt: neither count wraps.
TEST(ScanSteps, FailedAttemptsAreCountedWithoutWrapping) {
  constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
  FailedAttempts many{.total = kMost - 1, .ofChunk = kMost - 1};
  EXPECT_TRUE(many.Count(kMost));  // the attempt numbered kMost still has a retry after it
  EXPECT_FALSE(many.Count(kMost));
  EXPECT_EQ(IntToStr(many.total), "2147483648");

  FailedAttempts none;
  EXPECT_FALSE(none.Count(0));
  EXPECT_FALSE(none.Count(-5));  // below 0 acts as 0
  EXPECT_EQ(none.total, 2);
}

}  // namespace
