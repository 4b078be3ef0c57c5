// Inside the class library: the named values that form descriptions use.
#pragma once

#include "platform/vcl/base/control.h"
#include "platform/vcl/base/props.h"

namespace vcl {
TColor ColorValue(const TPropertyValue& v);
TFontCharset CharsetValue(const TPropertyValue& v);
TFontStyles FontStyleValue(const TPropertyValue& v);
TModalResult ModalResultValue(const TPropertyValue& v);
}  // namespace vcl
