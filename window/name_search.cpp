/*
 * Forms numbered output names and probes the disk for each until one is free or the caller's
 * running offset passes its limit.
 */
#include "window/name_search.h"

#include "platform/vcl/rtl/fileio.h"

bool SearchFileName(std::string_view DestPath, std::string_view Prefix, std::int32_t ImagesFound,
                    std::string_view Kind, std::int32_t& NameOffset, std::string& FileName) {
  for (;;) {
    FileName.assign(DestPath);
    FileName.append(Prefix);
    // Summed in 64 bits to avoid overflow.
    FileName.append(std::to_string(static_cast<std::int64_t>(NameOffset) + ImagesFound));
    FileName.push_back('.');
    FileName.append(Kind);
    if (!FileExists(FileName)) return false;
    ++NameOffset;
    if (NameOffset > NameOffsetLimit) return true;
  }
}
