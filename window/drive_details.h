// The texts of a drive's details on the recovery tab.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win32.h"

// "Removable", "Fixed", "CD-ROM", "RAMdisk" by the drive type; empty otherwise.
std::string MediaText(UINT DriveType);

// The capacity in KB, MB or GB with two decimals and the user's separator.
std::string CapacityText(std::uint64_t TotalSectors, std::uint32_t BytesPerSector);
