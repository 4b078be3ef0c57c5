// The run-time library's GetMem and FreeMem.
#pragma once

#include <cstddef>
#include <functional>

// A block of `Size` bytes below 4 GiB (so that any disk request can carry
// its address); throws EOutOfMemory when it cannot be had.
void* GetMem(std::size_t Size);
void FreeMem(void* P);

// A block taken with GetMem, released with FreeMem when it goes.
class TMemBlock {
 public:
  explicit TMemBlock(std::size_t Size) : at_(GetMem(Size)) {}
  ~TMemBlock() { FreeMem(at_); }
  TMemBlock(const TMemBlock&) = delete;
  TMemBlock& operator=(const TMemBlock&) = delete;
  void* get() const { return at_; }

 private:
  void* at_;
};

// Tests: while set, GetMem asks it whether a block of that size may be had.
void SetGetMemGate(std::function<bool(std::size_t)> MayAllocate);
