// ReadSectors on the host path over a 512 MiB image attached as a volume,
// in chunks of 4000 sectors, against pread of the same chunks from the same
// file, in the same run. Where loop devices are missing, the same path runs
// over an image-backed drive of a described machine.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/host_machine.h"
#include "platform/win32/testing/loop_device.h"

namespace {

constexpr std::uint64_t kImageBytes = std::uint64_t{512} << 20;
constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint16_t kChunk = 4000;
// 1,048,576 sectors, or 262 full chunks and a last one of 576, so the passes must cope with a
// short final chunk.
constexpr std::uint32_t kSectors = kImageBytes / kSectorSize;
constexpr int kRounds = 20;

bool WriteImage(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::vector<std::uint32_t> block(1 << 18);  // 1 MiB of counting words
  bool ok = true;
  for (std::uint64_t at = 0; ok && at < kImageBytes; at += block.size() * 4) {
    // Each word holds its own index in the file, so sector s begins with the value 128 * s. The
    // highest index is below 2^27 and fits the 32-bit word.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint32_t>(at / 4 + i);
    ok = write(fd, block.data(), block.size() * 4) == static_cast<ssize_t>(block.size() * 4);
  }
  // The close comes first in the condition so that it also runs after a failed write; an error
  // from either makes the result false.
  return close(fd) == 0 && ok;
}

// Seconds of one pass, or a negative value when a read failed.
template <class Pass>
double Seconds(Pass pass) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!pass()) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  // mkstemp replaces the X's in place, so this must be a writable array. It also creates the file,
  // which WriteImage then opens again by name and truncates.
  char name[] = "/tmp/tessaly-bench-XXXXXX";
  const int tmp = mkstemp(name);
  if (tmp < 0) return 1;
  close(tmp);
  const std::string image = name;
  if (!WriteImage(image)) {
    std::fprintf(stderr, "cannot write the %llu-byte image in /tmp\n", static_cast<unsigned long long>(kImageBytes));
    unlink(image.c_str());
    return 1;
  }

  int status = 0;
  {
    // The enclosing block ends the lives of the loop device and the described machine before the
    // image is unlinked below.
    win32::testing::LoopDevice loop(image);
    const std::optional<char> host = loop.attached() ? win32::HostMachine::LetterOf(loop.device()) : std::nullopt;
    char letter = host.value_or('E');
    win32::DescribedMachine described;
    // Declared after the machine it refers to, so it is destroyed first; it stays empty when the
    // loop device has a letter.
    std::optional<win32::ScopedMachine> scope;
    const char* path = "host volume (read-only loop device)";
    if (!host) {
      std::printf("no loop device (%s): the image-backed drive E: of a described machine instead\n",
                  loop.error().c_str());
      win32::DescribedDrive e;
      e.letter = 'E';
      e.medium = win32::ImageFile(image);
      described.AddDrive(e);
      scope.emplace(described);
      path = "image-backed drive";
    }
    LDiskIOInit();
    // Drive numbers count from A = 1: 'E' is 69, and 69 - 64 gives 5.
    const auto drive = static_cast<std::uint8_t>(letter - 64);
    TDriveGeometry geo{};
    // Both passes rely on these figures: the buffer is sized for 512-byte sectors, and the loops
    // run up to kSectors without asking the volume again.
    if (!GetDriveGeometry(drive, geo) || geo.BytesPerSector != kSectorSize || geo.TotalSectors != kSectors) {
      std::fprintf(stderr, "the volume answers no fitting geometry\n");
      status = 1;
    } else {
      // Room for one full chunk, 4000 * 512 = 2,048,000 bytes, shared by both passes so that they
      // fill the same memory.
      std::vector<std::uint8_t> buffer(std::size_t{kChunk} * kSectorSize);
      const int fd = open(image.c_str(), O_RDONLY | O_CLOEXEC);
      std::uint64_t sink = 0;
      const auto viaReadSectors = [&] {
        for (std::uint32_t s = 0; s < kSectors; s += kChunk) {
          // The remainder is taken in 32 bits before the cast; it would not fit 16 bits until the
          // last chunks. At s = 1,048,000 it gives 576.
          const auto n = static_cast<std::uint16_t>(std::min<std::uint32_t>(kChunk, kSectors - s));
          if (!ReadSectors(drive, s, n, buffer.data())) return false;
          sink += buffer[0];
        }
        return true;
      };
      const auto viaPread = [&] {
        for (std::uint32_t s = 0; s < kSectors; s += kChunk) {
          const std::size_t n = std::min<std::uint32_t>(kChunk, kSectors - s) * std::size_t{kSectorSize};
          // A short read counts as a failure too, as the pass would otherwise be timed over fewer
          // bytes.
          if (pread(fd, buffer.data(), n, static_cast<off_t>(std::uint64_t{s} * kSectorSize)) != ssize_t(n))
            return false;
          sink += buffer[0];
        }
        return true;
      };
      viaReadSectors();  // warm both page caches
      viaPread();
      // Rounds alternate, so that load from elsewhere on the host falls on
      // both; the best round of each counts.
      double direct = 1e30, disk = 1e30;
      for (int r = 0; r < kRounds && direct >= 0 && disk >= 0; ++r) {
        const double d = Seconds(viaPread), k = Seconds(viaReadSectors);
        // A failed pass stores its negative time here, which ends the loop and is still there for
        // the check after it.
        direct = d < 0 ? d : std::min(direct, d);
        disk = k < 0 ? k : std::min(disk, k);
      }
      close(fd);
      if (direct < 0 || disk < 0) {
        std::fprintf(stderr, "a read failed\n");
        status = 1;
      } else {
        const double mib = static_cast<double>(kImageBytes) / (1 << 20);
        std::printf("ReadSectors over the %s: %.0f MiB/s\n", path, mib / disk);
        std::printf("pread of the image file:        %.0f MiB/s\n", mib / direct);
        // Times are divided the other way round from speeds: 0.90 means that ReadSectors takes
        // about 1.11 times as long as pread. Printing the parity of sink keeps the bytes read in
        // use.
        std::printf("ratio (pread time / ReadSectors time): %.2f (target >= 0.90)  [%llu]\n", direct / disk,
                    static_cast<unsigned long long>(sink % 2));
      }
    }
    // Outside the branches, so it also runs after a failure, and while the machine chosen above is
    // still in place.
    LDiskIOResetForTesting();
  }
  unlink(image.c_str());
  return status;
}
