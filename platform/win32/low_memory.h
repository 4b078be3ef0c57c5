// Memory below 4 GiB for the 9x requests' 32-bit addresses: the blocks are
// shared with the run-time library's GetMem, so the stand-in devices accept
// the program's own buffers as well as VirtualAlloc's.
#pragma once

#include "platform/lowmem/low_memory.h"

namespace win32 {
using lowmem::IsLowMemory;
using lowmem::LowBlock;
using lowmem::MapLowMemory;
using lowmem::UnmapLowMemory;
}  // namespace win32
