// The program's media files, by kind, as the build writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mediagen {

// The clip's fixed facts.
inline constexpr std::size_t kClipFileSize = 90'112;
inline constexpr std::uint32_t kClipMicrosecondsPerFrame = 500'000;

// The bytes of the file of `kind` ("clip", "icon", "help" or "bullet"), or
// nothing for another kind.
std::optional<std::vector<std::uint8_t>> MakeMediaFile(std::string_view kind);

}  // namespace mediagen
