// The program's string table: the 21 language blocks of resources/strings/,
// compiled in. The program installs it for LoadStr at start-up:
//   InstallStringTable(StringTable());
#pragma once

#include <span>

#include "platform/vcl/rtl/loadstr.h"

// Every text of every block, ordered by id.
std::span<const StringTableEntry> StringTable();
