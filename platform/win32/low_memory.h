// Memory below 4 GiB, where a 32-bit address of the 9x requests reaches it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win32 {

// Maps `size` bytes below 4 GiB, zero-filled; null when that fails.
void* MapLowMemory(std::size_t size);
// Unmaps what MapLowMemory gave; false for any other address.
bool UnmapLowMemory(void* at);
// Whether [address, address + size) lies inside one block that MapLowMemory gave:
// the stand-in devices only touch memory that a 32-bit address can really carry.
bool IsLowMemory(std::uint32_t address, std::size_t size);

// One block of low memory, owned.
class LowBlock {
 public:
  explicit LowBlock(std::size_t size) : at_(MapLowMemory(size)) {}
  ~LowBlock() {
    if (at_ != nullptr) UnmapLowMemory(at_);
  }
  LowBlock(const LowBlock&) = delete;
  LowBlock& operator=(const LowBlock&) = delete;
  void* get() const { return at_; }

 private:
  void* at_;
};

}  // namespace win32
