/*
 * Maps class names to the factories that make components for form descriptions. The built-in
 * controls are in the table from its first use; RegisterComponentClass adds to it and
 * FindComponentClass looks names up, with upper and lower case kept apart.
 */
#include "platform/vcl/forms/class_registry.h"

#include <map>
#include <string>

#include "platform/vcl/controls/buttons.h"
#include "platform/vcl/controls/comctrls.h"
#include "platform/vcl/controls/extctrls.h"
#include "platform/vcl/controls/shelltree.h"
#include "platform/vcl/controls/spin.h"
#include "platform/vcl/controls/stdctrls.h"

namespace vcl {
namespace {

template <class T>
ComponentFactory Make() {
  // The owner takes the new component over (the class library's ownership).
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// The table is built on the first call, so other files can register classes from their static
// initialisers. std::less<> lets a string_view be looked up without making a string.
std::map<std::string, ComponentFactory, std::less<>>& Registry() {
  // A new control joins form descriptions with one line here.
  static std::map<std::string, ComponentFactory, std::less<>> registry = {
      {"TLabel", Make<TLabel>()},         {"TButton", Make<TButton>()},
      {"TBitBtn", Make<TBitBtn>()},       {"TEdit", Make<TEdit>()},
      {"TListBox", Make<TListBox>()},     {"TSpinEdit", Make<TSpinEdit>()},
      {"TProgressBar", Make<TProgressBar>()}, {"TAnimate", Make<TAnimate>()},
      {"TPageControl", Make<TPageControl>()}, {"TTabSheet", Make<TTabSheet>()},
      {"TPanel", Make<TPanel>()},         {"TImage", Make<TImage>()},
      {"TBevel", Make<TBevel>()},
      {"TShellTreeView", Make<TShellTreeView>()},
  };
  return registry;
}

}  // namespace

// Registering a name again replaces its factory.
void RegisterComponentClass(std::string_view className, ComponentFactory factory) {
  Registry()[std::string(className)] = std::move(factory);
}

// The pointer stays good while other classes are added, because map entries do not move.
const ComponentFactory* FindComponentClass(std::string_view className) {
  auto& r = Registry();
  auto it = r.find(className);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace vcl
