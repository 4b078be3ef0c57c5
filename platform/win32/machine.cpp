/*
 * Keeps one process-wide pointer to the machine in force: ScopedMachine swaps it, and
 * CurrentMachine reads it and falls back to the host when it is null. The rest is default device
 * answers and drive-name parsing.
 */
#include "platform/win32/machine.h"

#include <cctype>

#include "platform/win32/host_machine.h"

namespace win32 {
namespace {

Machine*& Installed() {
  static Machine* installed = nullptr;
  return installed;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

// A device that overrides nothing refuses reads and control codes but accepts every seek.
IoResult Device::ReadAt(std::uint64_t, std::span<std::uint8_t>) { return {ERROR_INVALID_FUNCTION, 0}; }
DWORD Device::CheckSeek(std::uint64_t) { return NO_ERROR; }
std::uint64_t Device::Size() { return 0; }
IoResult Device::Control(DWORD, std::span<const std::uint8_t>, std::span<std::uint8_t>) {
  return {ERROR_INVALID_FUNCTION, 0};
}

bool Machine::MayAllocate(std::size_t, DWORD, DWORD) { return true; }
void Machine::Released(const void*) {}

Machine& CurrentMachine() {
  if (Installed() != nullptr) return *Installed();
  // Built on the first call that finds nothing installed, then kept.
  static HostMachine host;
  return host;
}

ScopedMachine::ScopedMachine(Machine& machine) : previous_(Installed()) { Installed() = &machine; }
// Scopes must end in reverse order, or this may reinstall a machine already gone.
ScopedMachine::~ScopedMachine() { Installed() = previous_; }

std::optional<char> VolumeLetter(std::string_view name) {
  // "\\.\c:" has six characters and gives 'C'; a trailing backslash makes seven and gives nothing.
  if (name.size() != 6 || name.substr(0, 4) != "\\\\.\\" || name[5] != ':') return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(name[4]))) return std::nullopt;
  return Upper(name[4]);
}

std::optional<char> RootLetter(std::string_view root) {
  if (root.size() != 3 || root[1] != ':' || root[2] != '\\') return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(root[0]))) return std::nullopt;
  return Upper(root[0]);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace win32
