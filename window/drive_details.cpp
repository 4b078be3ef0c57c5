#include "window/drive_details.h"

#include <cmath>

#include "platform/vcl/rtl/format.h"

std::string MediaText(UINT DriveType) {
  switch (DriveType) {
    case DRIVE_REMOVABLE: return "Removable";
    case DRIVE_FIXED: return "Fixed";
    case DRIVE_CDROM: return "CD-ROM";
    case DRIVE_RAMDISK: return "RAMdisk";
    default: return "";
  }
}

std::string CapacityText(std::uint64_t TotalSectors, std::uint32_t BytesPerSector) {
  // In extended precision (a 64-bit mantissa) the division by 1024 and the
  // product are exact for any size below 2^64 bytes, so KB is the size in
  // bytes / 1024, an exact half going to the even neighbour
  // (the rounding mode the program runs in and never changes).
  const long double exact = static_cast<long double>(TotalSectors) / 1024.0L * BytesPerSector;
  const long double kb = std::nearbyintl(exact);
  if (kb < 1024.0L) return Format("%f KB", {static_cast<double>(kb)});
  if (kb < 1048576.0L) return Format("%f MB", {static_cast<double>(kb / 1024.0L)});
  return Format("%f GB", {static_cast<double>(kb / 1048576.0L)});
}
