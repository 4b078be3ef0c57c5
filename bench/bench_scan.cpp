// A whole scan through the real main window (offscreen) of a card image full
// of files, against a plain program with the same system calls: 2 MB reads
// and one 512-byte write per sector into rotating output files. Also the
// scan's peak memory on a 256 MiB and a 1 GiB card, each in a fresh process.
//
//   bench_scan                 runs everything and prints the figures
//   bench_scan scan IMG DIR    one scan, prints "seconds peak_kib"
//   bench_scan plain IMG DIR   the baseline, prints "seconds peak_kib"
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "disk/ldiskio.h"
#include "language/dialoglan.h"
#include "platform/modal/modal.h"
#include "platform/vcl/rtl/system.h"
#include "platform/win32/described_machine.h"
#include "window/main.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kFileSectors = 2000;  // a file begins every ~1 MB
constexpr std::size_t kChunkBytes = 2048000;

long PeakKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Random picture data with a JPEG start every kFileSectors sectors.
void MakeCard(const fs::path& image, std::size_t bytes) {
  std::ofstream out(image, std::ios::binary);
  std::mt19937_64 rng(1);
  std::vector<std::uint8_t> sector(kSector);
  for (std::size_t s = 0; s < bytes / kSector; ++s) {
    for (std::size_t i = 0; i < kSector; i += 8) {
      const std::uint64_t r = rng();
      std::memcpy(sector.data() + i, &r, 8);
    }
    if (sector[0] == 0xFF || sector[0] == 'R' || sector[0] == 'I' || sector[0] == 'M' || sector[0] == 0x89 ||
        sector[0] == 'G' || sector[0] == 'B')
      sector[0] = 0;  // no accidental starts
    sector[250] = 0;
    std::memset(sector.data() + 4, 0, 4);
    if (s % kFileSectors == 1) std::memcpy(sector.data(), "\xFF\xD8\xFF\xE1", 4);
    out.write(reinterpret_cast<const char*>(sector.data()), kSector);
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Scan(const std::string& image, const std::string& dest, int argc, char** argv) {
  vcl::VclStartup classLibrary(argc, argv);
  win32::DescribedMachine machine(win32::DescribedMachine::WindowsXP());
  machine.AddDrive({.letter = 'E', .type = DRIVE_REMOVABLE, .medium = win32::ImageFile(image)});
  win32::ScopedMachine installed(machine);
  modal::ScopedAnswerer noBoxes([](const modal::Request& r) {
    // Showing the window asks for the language once: keep the design texts.
    if (r.origin != modal::Origin::Form) std::fprintf(stderr, "unexpected box: %s\n", r.text.c_str());
    return r.escapeAnswer;
  });
  LDiskIOInit();
  Application->CreateForm(MainForm);
  Application->CreateForm(DialogLanguage);
  MainForm->Show();
  MainForm->ListBoxDrives->SetItemIndex(MainForm->ListBoxDrives->Items().IndexOf("E:"));
  MainForm->ListBoxDrivesClick(nullptr);
  MainForm->EditDestPath->SetText(dest);
  MainForm->SpinEditSecAtOnce->SetValue(4000);  // the most that a 2 MB chunk holds
  const auto t0 = std::chrono::steady_clock::now();
  MainForm->ButtonStart->Click();
  std::printf("%.4f %ld\n", Seconds(t0), PeakKib());
  const bool clean = MainForm->LabelInfoReadErrors->Caption() == "0";
  // As at program end: the disk module's shut-down closes the volume while
  // the machine that it is open on is still there.
  RunExitProcs();
  return clean ? 0 : 1;
}

int Plain(const std::string& image, const std::string& dest) {
  const auto t0 = std::chrono::steady_clock::now();
  const int in = open(image.c_str(), O_RDONLY);
  if (in < 0) return 1;
  std::vector<std::uint8_t> chunk(kChunkBytes);
  int out = -1;
  std::size_t sector = 0, files = 0;
  for (ssize_t n; (n = read(in, chunk.data(), chunk.size())) > 0;) {
    for (std::size_t at = 0; at + kSector <= static_cast<std::size_t>(n); at += kSector, ++sector) {
      if (sector % kFileSectors == 1) {
        if (out >= 0) close(out);
        out = open((dest + "/plain" + std::to_string(++files) + ".JPG").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
      }
      if (out >= 0 && write(out, chunk.data() + at, kSector) != static_cast<ssize_t>(kSector)) return 1;
    }
  }
  if (out >= 0) close(out);
  close(in);
  std::printf("%.4f %ld\n", Seconds(t0), PeakKib());
  return 0;
}

struct Run {
  double seconds = 0;
  long peakKib = 0;
};

// Runs this program in `mode` in a child process and reads its figures.
Run Child(const char* self, const char* mode, const fs::path& image, const fs::path& dest) {
  fs::remove_all(dest);
  fs::create_directories(dest);
  const std::string command = std::string("'") + self + "' " + mode + " '" + image.string() + "' '" + dest.string() + "'";
  Run run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%lf %ld", &run.seconds, &run.peakKib) != 2) run.seconds = -1;
    if (pclose(pipe) != 0) run.seconds = -1;
  }
  fs::remove_all(dest);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "scan") return Scan(argv[2], argv[3], argc, argv);
  if (argc == 4 && std::string(argv[1]) == "plain") return Plain(argv[2], argv[3]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  const fs::path work = fs::temp_directory_path() / "tessaly-bench-scan";
  fs::create_directories(work);
  const fs::path small = work / "card-256m.img", large = work / "card-1g.img";
  MakeCard(small, std::size_t{256} << 20);
  MakeCard(large, std::size_t{1} << 30);
  Child(argv[0], "plain", large, work / "out");  // warm the page cache

  double best_scan = 1e9, best_plain = 1e9;
  Run scanLarge, scanSmall;
  for (int round = 0; round < 3; ++round) {
    const Run plain = Child(argv[0], "plain", large, work / "out");
    const Run scan = Child(argv[0], "scan", large, work / "out");
    if (plain.seconds < 0 || scan.seconds < 0) {
      std::fprintf(stderr, "a run failed\n");
      return 1;
    }
    best_plain = std::min(best_plain, plain.seconds);
    best_scan = std::min(best_scan, scan.seconds);
    scanLarge = scan;
  }
  scanSmall = Child(argv[0], "scan", small, work / "out");
  fs::remove_all(work);

  const double ratio = best_scan / best_plain;
  std::printf("1 GiB card, files of %zu sectors, best of 3:\n", kFileSectors);
  std::printf("  plain reads and writes: %.3f s\n  scan through the window: %.3f s\n", best_plain, best_scan);
  std::printf("  ratio scan/plain: %.2f (target <= 1.30) %s\n", ratio, ratio <= 1.3 ? "ok" : "OVER TARGET");
  std::printf("peak memory of the scan: 256 MiB card %ld KiB, 1 GiB card %ld KiB, difference %ld KiB (target < 4096)\n",
              scanSmall.peakKib, scanLarge.peakKib, scanLarge.peakKib - scanSmall.peakKib);
  return 0;
}
