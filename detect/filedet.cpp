/*
 * Instantiates the shared start steps for a plain byte pointer, with no logic of its own.
 */
#include "detect/filedet.h"

#include "detect/filedet_steps.h"

bool DetectFileType(const std::uint8_t* Sector, std::string& Ext) noexcept {
  return filedet_detail::DetectFileTypeAt(Sector, Ext);
}
