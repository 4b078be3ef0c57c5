// Reads the text of a form description into its tree of objects.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/base/props.h"

namespace vcl {

struct FormProperty {
  std::string name;  // "Caption", "Font.Height"
  TPropertyValue value;
  int line = 0;
};

struct FormObject {
  std::string name;
  std::string className;
  int line = 0;
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
};

// Throws EFormLoadError naming the line of the first fault.
FormObject ReadFormDescription(std::string_view text);

}  // namespace vcl
