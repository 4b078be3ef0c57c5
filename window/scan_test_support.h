// A main window on a described machine with one card drive, a destination
// folder of its own and a record of every message dialog the scan shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/win32/described_machine.h"
#include "window/main.h"
#include "window/window_test_support.h"

namespace scantest {

namespace fs = std::filesystem;

constexpr std::size_t kSector = 512;

// A card image, sector by sector; a sector begins a file when given a header.
class Card {
 public:
  explicit Card(std::size_t sectors) : bytes_(sectors * kSector) {
    for (std::size_t s = 0; s < sectors; ++s) Fill(s, static_cast<std::uint8_t>(0x10 + s % 200));
  }
  void Fill(std::size_t sector, std::uint8_t value) {
    std::memset(bytes_.data() + sector * kSector, value, kSector);
  }
  void Jpg(std::size_t sector) { Put(sector, {0xFF, 0xD8, 0xFF, 0xE0}); }
  void Png(std::size_t sector) { Put(sector, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }
  void Crw(std::size_t sector) { Put(sector, {'I', 'I', 0, 0, 0, 0, 'H', 'E', 'A', 'P', 'C', 'C', 'D', 'R'}); }
  void Put(std::size_t sector, std::initializer_list<std::uint8_t> header) {
    std::copy(header.begin(), header.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(sector * kSector));
  }
  // The bytes of sectors [from, to).
  std::string Sectors(std::size_t from, std::size_t to) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data()) + from * kSector, (to - from) * kSector);
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A medium that runs a hook on every read that reaches it, also one that
// fails at its first sector.
class HookedBytes : public win32::Backing {
 public:
  HookedBytes(std::vector<std::uint8_t> bytes, std::function<void(std::uint64_t)> hook)
      : HookedBytes(win32::MemoryBytes(std::move(bytes)), std::move(hook)) {}
  HookedBytes(std::shared_ptr<win32::Backing> bytes, std::function<void(std::uint64_t)> hook)
      : bytes_(std::move(bytes)), hook_(std::move(hook)) {}
  std::uint64_t Size() const override { return bytes_->Size(); }
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const override {
    if (hook_) hook_(offset);
    bytes_->ReadAt(offset, into);
  }

 private:
  std::shared_ptr<win32::Backing> bytes_;
  std::function<void(std::uint64_t)> hook_;
};

// While alive, no file of this process may grow past `bytes`. The system's
// signal for a write past it is left as the program has it, so a test sees
// what the user's program does under such a limit.
class FileWriteLimit {
 public:
  explicit FileWriteLimit(std::uint64_t bytes);
  ~FileWriteLimit();
  FileWriteLimit(const FileWriteLimit&) = delete;
  FileWriteLimit& operator=(const FileWriteLimit&) = delete;

 private:
  std::uint64_t previous_;
};

// Queues a click on the button, as the user's click waits for the window to
// handle its messages.
void PostClick(TButton& button);
// Queues the user's closing of the window.
void PostClose(TForm& form);

// Compares file contents without printing them: sizes and the first offset
// that differs.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);

struct Dialog {
  std::string caption;
  std::string text;
};

class ScanFixture : public WindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts the card into drive E:, makes the window and selects the drive.
  TMainForm& Insert(const Card& card, std::vector<win32::SectorFault> faults = {},
                    std::function<void(std::uint64_t)> readHook = {});
  void Scan();  // presses Start

  std::string File(const std::string& name) const;
  std::vector<std::string> Files() const;  // names in the destination, sorted

  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  win32::ScopedMachine installed_{machine_};
  fs::path dest_;
  TMainForm* form_ = nullptr;
  std::vector<Dialog> dialogs_;
  std::deque<int> answers_;  // answers for confirmations, in order; mrNo when empty
  std::unique_ptr<modal::ScopedAnswerer> answerer_;
};

}  // namespace scantest
