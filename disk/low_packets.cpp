/*
 * Hands out the same two packets on every call, so the contents of one request last only until the
 * next is filled in.
 */
#include "disk/low_packets.h"

#include "platform/win32/low_memory.h"

namespace {

struct Packets {
  DEVICEPARAMS deviceParams;
  DISKIO diskIo;
};

Packets* Block() {
  static win32::LowBlock block(sizeof(Packets));
  return static_cast<Packets*>(block.get());
}

}  // namespace

DEVICEPARAMS* DeviceParamsBlock() { return Block() != nullptr ? &Block()->deviceParams : nullptr; }
DISKIO* DiskIoPacket() { return Block() != nullptr ? &Block()->diskIo : nullptr; }
