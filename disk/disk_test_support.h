// What the tests of raw disk access share: a described machine installed
// for the case, the boxes it was shown, and the module reset after it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "disk/ldiskio.h"
#include "disk/ldiskio_state.h"
#include "platform/modal/modal.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/low_memory.h"

// Bytes in which every 4-byte word tells the drive and its own offset, so a
// misplaced or foreign sector never compares equal.
inline std::vector<std::uint8_t> DriveBytes(char letter, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint32_t word = (std::uint32_t(letter) << 24) ^ static_cast<std::uint32_t>(i / 4);
    std::memcpy(bytes.data() + i, &word, 4);
  }
  return bytes;
}

class DiskTest : public ::testing::Test {
 protected:
  explicit DiskTest(win32::DescribedVersion version = win32::DescribedMachine::WindowsXP())
      : machine(std::move(version)) {}
  ~DiskTest() override { LDiskIOResetForTesting(); }

  // Adds drive `letter` with `sectors` sectors of DriveBytes.
  win32::DescribedDrive& AddDisk(char letter, std::size_t sectors, DWORD bytesPerSector = 512,
                                 UINT type = DRIVE_FIXED) {
    win32::DescribedDrive drive;
    drive.letter = letter;
    drive.type = type;
    drive.bytesPerSector = bytesPerSector;
    drive.medium = win32::MemoryBytes(DriveBytes(letter, sectors * bytesPerSector));
    return machine.AddDrive(std::move(drive));
  }

  static std::vector<std::uint8_t> Expected(char letter, std::size_t from, std::size_t size) {
    const std::vector<std::uint8_t> all = DriveBytes(letter, from + size + 4);
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(from + size)};
  }

  win32::DescribedMachine machine;
  win32::ScopedMachine scope{machine};
  std::vector<modal::Request> boxes;
  modal::ScopedAnswerer answerer{[this](const modal::Request& r) {
    boxes.push_back(r);
    return r.defaultAnswer;
  }};
};

// A caller's buffer below 4 GiB, as the 9x requests need, filled with 0xCC.
class LowBuffer {
 public:
  explicit LowBuffer(std::size_t size) : block_(size), size_(size) { std::memset(data(), 0xCC, size); }
  std::uint8_t* data() const { return static_cast<std::uint8_t*>(block_.get()); }
  std::vector<std::uint8_t> Bytes(std::size_t from, std::size_t n) const { return {data() + from, data() + from + n}; }
  bool Untouched(std::size_t from, std::size_t n) const {
    for (std::size_t i = from; i < from + n; ++i)
      if (data()[i] != 0xCC) return false;
    return true;
  }
  std::size_t size() const { return size_; }

 private:
  win32::LowBlock block_;
  std::size_t size_;
};
