// tessaly_mediagen: writes one of the program's pictures or its clip.
//   tessaly_mediagen clip|icon|help|bullet <output file>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mediagen/avi_file.h"
#include "tools/mediagen/bitmap_files.h"
#include "tools/mediagen/pictures.h"

namespace {

using mediagen::ClipFrames, mediagen::IconPicture, mediagen::Picture;

// The clip's fixed facts.
constexpr std::size_t kClipFileSize = 90'112;
constexpr std::uint32_t kClipMicrosecondsPerFrame = 500'000;

// Draws and encodes wholly in memory. An unknown kind is an empty result, not an exception, so
// main can tell wrong usage from a failure.
std::optional<std::vector<std::uint8_t>> MakeMediaFile(std::string_view kind) {
  if (kind == "clip") {
    const ClipFrames clip = mediagen::MakeClipFrames();
    return EncodeAvi(clip.frames, clip.palette, {kClipMicrosecondsPerFrame, kClipFileSize});
  }
  if (kind == "icon") {
    const IconPicture icon = mediagen::MakeIcon();
    // Found in mediagen through the types of its arguments, though the call does not name the
    // namespace.
    return EncodeIco(icon.image, icon.palette, icon.transparent);
  }
  if (kind == "help") {
    const Picture help = mediagen::MakeHelpPicture();
    return EncodeBmp(help.image, help.palette, 8);
  }
  if (kind == "bullet") {
    const Picture bullet = mediagen::MakeBullet();
    return EncodeBmp(bullet.image, bullet.palette, 4);
  }
  return std::nullopt;
}

// Writes through a temporary name, so a failed run leaves no half-written file
// that the build would take for up to date.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // The partial file sits beside the target, so the rename stays within one directory.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so the check below also sees a failure there; left
    // to the destructor, it would go unnoticed. A failed open is caught by the same check.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string() + ": " + std::strerror(errno));
  }
  // Reached only after a complete write, so a failure before it leaves an earlier file at path as
  // it was.
  std::filesystem::rename(partial, path);
}

}  // namespace

// Exits with 2 for wrong arguments or an unknown kind, and 1 when drawing, encoding or writing
// throws.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s clip|icon|help|bullet <output file>\n", argv[0]);
    return 2;
  }
  try {
    const auto file = MakeMediaFile(argv[1]);
    if (!file) {
      std::fprintf(stderr, "%s: unknown kind '%s'\n", argv[0], argv[1]);
      return 2;
    }
    WriteFile(argv[2], *file);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
}
