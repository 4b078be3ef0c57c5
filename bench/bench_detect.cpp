// DetectFileType over a few hundred MiB of mixed sectors, against a plain
// pass that reads the first four bytes of every sector, in the same run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "detect/filedet.h"

namespace {

// The 256 MiB buffer divides into exactly 524,288 sectors, which the fill and both passes count
// on.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kBufferBytes = std::size_t{256} << 20;
constexpr std::size_t kSectors = kBufferBytes / kSectorSize;
constexpr int kRounds = 5;

// Mostly picture data (random bytes) and empty sectors, one start in 200.
std::vector<std::uint8_t> MakeCard() {
  std::vector<std::uint8_t> card(kBufferBytes);
  // The fixed seed gives the same card in each run, so figures from separate runs compare.
  std::mt19937_64 rng(42);
  // The size is a multiple of 8, so the last copy ends exactly at the end of the buffer.
  for (std::size_t i = 0; i < card.size(); i += 8) {
    const std::uint64_t r = rng();
    std::memcpy(card.data() + i, &r, 8);
  }
  // Shorter rows are padded with zeros to 12 bytes, so one copy length fits all five.
  static const unsigned char starts[][12] = {
      {0xFF, 0xD8, 0xFF, 0xE1}, {'G', 'I', 'F', '8', '9', 'a'}, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, {'I', 'I', 0x2A, 0}};
  for (std::size_t s = 0; s < kSectors; ++s) {
    std::uint8_t* sector = card.data() + s * kSectorSize;
    if (s % 10 == 3) std::memset(sector, 0, kSectorSize);
    // The starts go to sectors 7, 207, 407 and so on, taking the five rows in turn: 407 / 200 is
    // 2, the WAV row. Their numbers end in 7 and those of the emptied sectors in 3, so the two
    // never meet.
    if (s % 200 == 7) std::memcpy(sector, starts[(s / 200) % 5], 12);
  }
  return card;
}

template <class Pass>
double BestSeconds(Pass pass) {
  double best = 1e30;
  for (int r = 0; r < kRounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    pass();
    const auto t1 = std::chrono::steady_clock::now();
    // The smallest time counts, since other load can only lengthen a round.
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main() {
  const std::vector<std::uint8_t> card = MakeCard();
  // Volatile writes of the results keep the compiler from dropping the loops as unused work.
  volatile std::uint64_t sink = 0;

  const double plain = BestSeconds([&] {
    std::uint32_t sum = 0;
    for (std::size_t s = 0; s < kSectors; ++s) {
      std::uint32_t first4;
      std::memcpy(&first4, card.data() + s * kSectorSize, 4);
      sum += first4;
    }
    sink = sink + sum;
  });

  std::size_t starts = 0;
  const double detect = BestSeconds([&] {
    std::string ext;
    std::size_t found = 0;
    for (std::size_t s = 0; s < kSectors; ++s) {
      if (DetectFileType(card.data() + s * kSectorSize, ext)) ++found;
    }
    // Assigned, not added up, so the count stays that of one pass after five rounds.
    starts = found;
    sink = sink + found;
  });

  const double ratio = detect / plain;
  std::printf("sectors: %zu of %zu bytes (%zu MiB), starts found: %zu\n", kSectors, kSectorSize,
              kBufferBytes >> 20, starts);
  std::printf("plain 4-byte pass: %.3f ms, %.1f M sectors/s\n", plain * 1e3, kSectors / plain / 1e6);
  std::printf("DetectFileType:    %.3f ms, %.1f M sectors/s\n", detect * 1e3, kSectors / detect / 1e6);
  std::printf("ratio detect/plain over %zu MiB: %.2f (target <= 2.00) %s\n", kBufferBytes >> 20, ratio,
              ratio <= 2.0 ? "ok" : "OVER TARGET");
  return 0;
}
