/*
 * Hands out zero-filled memory at addresses that fit in 32 bits and records each block's start and
 * size in one map. VirtualAlloc first asks the current machine whether it may allocate, then maps;
 * VirtualFree releases through the same map. IsLowMemory consults that map to tell whether a range
 * lies wholly inside one live block.
 */
#include "platform/win32/low_memory.h"

#include <sys/mman.h>

#include <map>

#include "platform/win32/machine.h"
#include "platform/win32/win32.h"

namespace win32 {
namespace {

// Start address to size of every low block that is mapped now.
std::map<std::uintptr_t, std::size_t>& Blocks() {
  static std::map<std::uintptr_t, std::size_t> blocks;
  return blocks;
}

}  // namespace

void* MapLowMemory(std::size_t size) {
  if (size == 0) return nullptr;
  // MAP_32BIT keeps the block in the low 2 GB, so its address fits the 32-bit parameter of
  // IsLowMemory.
  void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  Blocks()[reinterpret_cast<std::uintptr_t>(at)] = size;
  return at;
}

bool UnmapLowMemory(void* at) {
  // Only the exact start of a block matches; a pointer into its middle is refused.
  const auto it = Blocks().find(reinterpret_cast<std::uintptr_t>(at));
  if (it == Blocks().end()) return false;
  munmap(at, it->second);
  Blocks().erase(it);
  return true;
}

bool IsLowMemory(std::uint32_t address, std::size_t size) {
  const auto& blocks = Blocks();
  // Finds the first block starting beyond the address, so the one before it is the only block that
  // can contain it.
  auto it = blocks.upper_bound(address);
  if (it == blocks.begin()) return false;
  --it;
  const std::uintptr_t offset = address - it->first;
  // Subtracts instead of adding offset and size, which could overflow. In a 0x1000-byte block at
  // offset 0xF00, size 0x100 fits and 0x101 does not.
  return offset <= it->second && size <= it->second - offset;
}

}  // namespace win32

LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
  // Only what the program asks for: fresh committed read-write memory anywhere.
  if (lpAddress != nullptr || dwSize == 0 || (flAllocationType & MEM_COMMIT) == 0 || flProtect != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* at = win32::CurrentMachine().MayAllocate(dwSize) ? win32::MapLowMemory(dwSize) : nullptr;
  if (at == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return at;
}

BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
  // MEM_RELEASE frees a whole block, so the size must be zero; the map knows the real one.
  if (dwFreeType != MEM_RELEASE || dwSize != 0 || !win32::UnmapLowMemory(lpAddress)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
