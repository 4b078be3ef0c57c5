/*
 * Checks that a block from GetMem lies below 4 GiB and can be written to its last byte, and that a
 * refusing gate raises EOutOfMemory.
 */
#include "platform/vcl/rtl/memory.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/vcl/rtl/exceptions.h"

namespace {

TEST(GetMem, GivesWritableMemoryThatA32BitAddressCarries) {
  TMemBlock block(2048000);
  const auto address = reinterpret_cast<std::uintptr_t>(block.get());
  EXPECT_LT(address + 2048000, std::uintptr_t{1} << 32);
  static_cast<std::uint8_t*>(block.get())[2047999] = 7;
}

TEST(GetMem, RaisesOutOfMemoryWhenTheBlockCannotBeHad) {
  SetGetMemGate([](std::size_t) { return false; });
  EXPECT_THROW(GetMem(16), EOutOfMemory);
  // The gate outlives the test that set it, so it is taken off here.
  SetGetMemGate(nullptr);
  FreeMem(nullptr);  // releasing nothing is allowed
}

}  // namespace
