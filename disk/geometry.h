// The two family paths of GetDriveGeometry.
#pragma once

#include "disk/ldiskio.h"

bool GetDriveGeometryNT(std::uint8_t Drive, TDriveGeometry& Geo);
bool GetDriveGeometry9x(std::uint8_t Drive, TDriveGeometry& Geo);
