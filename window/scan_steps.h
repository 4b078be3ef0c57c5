// The scan's arithmetic, step by step: the size of each chunk, the bar's
// position before each sector, and the count of failed read attempts.
#pragma once

#include <cmath>
#include <cstdint>

// The chunk that begins at Sector: SectorsAtOnce sectors, or the rest of
// the drive when fewer remain. Sector lies below TotalSectors.
inline std::uint16_t ChunkSectors(std::uint64_t Sector, std::uint64_t TotalSectors, std::uint16_t SectorsAtOnce) {
  const std::uint64_t remaining = TotalSectors - Sector;  // no sum that could wrap near 2^64
  return remaining < SectorsAtOnce ? static_cast<std::uint16_t>(remaining) : SectorsAtOnce;
}

// Percent of the drive processed before Sector, halves to the even one (the
// rounding mode the program runs in and never changes).
inline int ProgressPercent(std::uint64_t Sector, std::uint64_t TotalSectors) {
  return static_cast<int>(std::nearbyint(static_cast<double>(Sector) / static_cast<double>(TotalSectors) * 100.0));
}

// Failed read attempts: of the whole scan, as shown, and of the chunk in
// hand. In 64 bits: a vanished drive of terabytes fails billions of times,
// and a typed retry count may be the largest 32-bit value.
struct FailedAttempts {
  std::int64_t total = 0;
  std::int64_t ofChunk = 0;
  void NewChunk() { ofChunk = 0; }
  // Counts one more failed attempt of the chunk; true while RetryCount
  // allows another.
  bool Count(std::int32_t RetryCount) {
    ++total;
    return ++ofChunk <= RetryCount;
  }
};
