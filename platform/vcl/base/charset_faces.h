// Inside the class library only: the face that draws a character set's
// script where the font's own face has no glyphs for it.
#pragma once

#include <QString>

#include "platform/vcl/base/graphics.h"

namespace vcl {

// Qt falls back by script alone, and one script, Han, is written in four
// languages whose glyphs differ: without the character set's own face a
// traditional Chinese text would be drawn with Japanese glyphs, as the
// system's font mapper never does. Answers an installed face for the Han
// character sets (Japanese, Korean, both Chinese), an empty text for every
// other set, whose scripts Qt's own fallback draws right.
QString FaceForCharset(TFontCharset Charset);

}  // namespace vcl
