/*
 * Hands out blocks of low memory, and throws EOutOfMemory when the mapping fails or an installed
 * gate refuses the size. Setting an empty function removes the gate; freeing null does nothing.
 */
#include "platform/vcl/rtl/memory.h"

#include <utility>

#include "platform/lowmem/low_memory.h"
#include "platform/vcl/rtl/exceptions.h"

namespace {
std::function<bool(std::size_t)>& Gate() {
  static std::function<bool(std::size_t)> gate;
  return gate;
}
}  // namespace

void* GetMem(std::size_t Size) {
  void* at = (!Gate() || Gate()(Size)) ? lowmem::MapLowMemory(Size) : nullptr;
  if (at == nullptr) throw EOutOfMemory();
  return at;
}

void FreeMem(void* P) {
  if (P != nullptr) lowmem::UnmapLowMemory(P);
}

void SetGetMemGate(std::function<bool(std::size_t)> MayAllocate) { Gate() = std::move(MayAllocate); }
