// Memory below 4 GiB, where the 32-bit buffer addresses of the 9x disk
// requests can reach it. Both the Windows stand-in's VirtualAlloc and the
// run-time library's GetMem hand it out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lowmem {

// Maps `size` bytes below 4 GiB, zero-filled; null when that fails.
void* MapLowMemory(std::size_t size);
// Unmaps what MapLowMemory gave; false for any other address.
bool UnmapLowMemory(void* at);
// Whether [address, address + size) lies inside one block that MapLowMemory
// gave: the stand-in devices only touch memory a 32-bit address really carries.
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

}  // namespace lowmem
