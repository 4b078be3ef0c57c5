// The program's embedded clip, icon and pictures: Qt resource paths that any
// executable linking tessaly_media can open with QFile. Linking is enough:
// the resources register themselves before main.
#pragma once

#include <span>
#include <string_view>

struct TMediaResource {
  std::string_view Name;  // the resource's name, as the program asks for it
  std::string_view Path;  // where QFile finds it
};

inline constexpr std::string_view kClipResource = ":/AVI";             // RIFF AVI, 146 × 34, 17 frames
inline constexpr std::string_view kIconResource = ":/MAINICON";        // .ico, one 32 × 32 16-colour image
inline constexpr std::string_view kHelpPictureResource = ":/HELPPICTURE";  // BMP 139 × 95, 8 bits
inline constexpr std::string_view kBulletResource = ":/BULLET";        // BMP 7 × 7, 4 bits

// All four, by name.
std::span<const TMediaResource> MediaResources();
