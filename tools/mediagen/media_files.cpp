/*
 * Turns a kind's name into the bytes of a finished file: each branch draws a picture, then passes
 * its pixels and palette to the encoder. Names must match exactly. An unknown one gives nullopt,
 * while a drawing error such as a full palette leaves as an exception.
 */
#include "tools/mediagen/media_files.h"

#include "tools/mediagen/avi_file.h"
#include "tools/mediagen/bmp_file.h"
#include "tools/mediagen/ico_file.h"
#include "tools/mediagen/pictures.h"

namespace mediagen {

std::optional<std::vector<std::uint8_t>> MakeMediaFile(std::string_view kind) {
  if (kind == "clip") {
    const ClipFrames clip = MakeClipFrames();
    return EncodeAvi(clip.frames, clip.palette, {kClipMicrosecondsPerFrame, kClipFileSize});
  }
  if (kind == "icon") {
    const IconPicture icon = MakeIcon();
    return EncodeIco(icon.image, icon.palette, icon.transparent);
  }
  if (kind == "help") {
    const Picture help = MakeHelpPicture();
    return EncodeBmp(help.image, help.palette, 8);
  }
  if (kind == "bullet") {
    const Picture bullet = MakeBullet();
    return EncodeBmp(bullet.image, bullet.palette, 4);
  }
  return std::nullopt;
}

}  // namespace mediagen
