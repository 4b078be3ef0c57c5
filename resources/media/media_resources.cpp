/*
 * Pairs resource names with paths in one static table, so returned spans stay valid.
 */
#include "resources/media/media_resources.h"

std::span<const TMediaResource> MediaResources() {
  static constexpr TMediaResource kAll[] = {
      {"AVI", kClipResource},
      {"MAINICON", kIconResource},
      {"HELPPICTURE", kHelpPictureResource},
      {"BULLET", kBulletResource},
  };
  return kAll;
}
