// The component classes that form descriptions may name.
#pragma once

#include <functional>
#include <string_view>

class TComponent;

namespace vcl {

using ComponentFactory = std::function<TComponent*(TComponent* owner)>;

// Makes a class known to form descriptions under its name.
void RegisterComponentClass(std::string_view className, ComponentFactory factory);
// nullptr for a class no one registered.
const ComponentFactory* FindComponentClass(std::string_view className);

}  // namespace vcl
