// The 9x requests carry the addresses of their packets in 32-bit
// registers, so the packets live in one block below 4 GiB, mapped at the
// first request and kept for the run. Null when that block cannot be had.
#pragma once

#include "platform/win32/vxd.h"

DEVICEPARAMS* DeviceParamsBlock();
DISKIO* DiskIoPacket();
