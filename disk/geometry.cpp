#include "disk/geometry.h"

#include "disk/ldiskio_state.h"

bool GetDriveGeometry(std::uint8_t Drive, TDriveGeometry& Geo) {
  return DiskState().RunningOnNT ? GetDriveGeometryNT(Drive, Geo) : GetDriveGeometry9x(Drive, Geo);
}
