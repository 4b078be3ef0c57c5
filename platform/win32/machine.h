// The machine that answers the Windows calls: which family and version it
// is, which drives it has and what opening a device name reaches. The host
// machine (host_machine.h) is installed by default; a test installs one that
// it describes (described_machine.h) for repeatable answers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/win32/win32.h"

namespace win32 {

struct IoResult {
  DWORD error = NO_ERROR;  // NO_ERROR: the call succeeded
  DWORD bytes = 0;         // bytes read or returned
};

// What an open handle reaches: a volume or a device.
class Device {
 public:
  virtual ~Device() = default;
  // Reads at byte `offset`. Fewer bytes than asked with NO_ERROR is a short
  // read; with an error, the bytes before the failing spot may stand in `into`.
  virtual IoResult ReadAt(std::uint64_t offset, std::span<std::uint8_t> into);
  // Whether the handle's position may be moved to `offset`.
  virtual DWORD CheckSeek(std::uint64_t offset);
  virtual std::uint64_t Size();
  // `in` and `out` may be the same memory: a device reads all of `in` first.
  virtual IoResult Control(DWORD code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
};

struct Opened {
  std::unique_ptr<Device> device;  // null when the open failed
  DWORD error = NO_ERROR;
};

class Machine {
 public:
  virtual ~Machine() = default;
  // Fills all but dwOSVersionInfoSize; false makes GetVersionExA fail.
  virtual bool Version(OSVERSIONINFOA& info) = 0;
  virtual Opened Open(std::string_view name, DWORD access, DWORD share, DWORD disposition, DWORD flags) = 0;
  // `root` as the caller gave it ("C:\", "c:\", ...).
  virtual UINT DriveType(std::string_view root) = 0;
  // The roots of the drives, "C:\" each, in order; nothing when the call fails.
  virtual std::optional<std::string> DriveRoots() = 0;
  // Whether VirtualAlloc may give `size` bytes now; told of every call.
  virtual bool MayAllocate(std::size_t size, DWORD allocationType, DWORD protect);
  // VirtualFree released the memory at `address`.
  virtual void Released(const void* address);
};

// The machine that answers now: the innermost ScopedMachine's, else the host.
Machine& CurrentMachine();

// While alive, `machine` answers every call; nests, innermost first.
class ScopedMachine {
 public:
  explicit ScopedMachine(Machine& machine);
  ~ScopedMachine();
  ScopedMachine(const ScopedMachine&) = delete;
  ScopedMachine& operator=(const ScopedMachine&) = delete;

 private:
  Machine* previous_;
};

// "\\.\X:" names the volume of drive X; the drive letter, upper case, or nothing.
std::optional<char> VolumeLetter(std::string_view name);
// "X:\" names drive X: the drive letter, upper case, or nothing. As for the
// system's own calls, the trailing backslash is part of a root.
std::optional<char> RootLetter(std::string_view root);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace win32
