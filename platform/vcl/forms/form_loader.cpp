/*
 * Builds a form's components from its text description. The text comes from the registered
 * descriptions or else from a Qt resource, is parsed into a tree of FormObject, and goes to a
 * Loader that serves one load. The Loader walks the tree, makes the components and sets their
 * properties; references to other components wait until the whole tree exists. Only then are the
 * form's fields bound and the Loaded calls made. Load errors raised here carry the upper-cased
 * class name, and a line where one is known.
 */
#include <QFile>
#include <map>
#include <set>
#include <string>

#include "platform/vcl/forms/class_registry.h"
#include "platform/vcl/forms/form_reader.h"
#include "platform/vcl/forms/forms.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/rtl/sysutils.h"

namespace vcl {
namespace {

std::map<std::string, std::string, std::less<>>& RegisteredDescriptions() {
  static std::map<std::string, std::string, std::less<>> texts;
  return texts;
}

class Loader : public TLoadContext {
 public:
  Loader(TForm& form, std::string_view source, const TFormBindings& bindings)
      : form_(form), source_(source), bindings_(bindings) {}

  // The steps depend on each other: fixups need every component made, and the Loaded calls come
  // last so that they see resolved references and bound fields.
  void Load(const FormObject& root, std::string_view className) {
    if (root.className != className)
      Fail(root.line, "describes " + root.className + ", not " + std::string(className));
    form_.SetName(root.name);
    SetProperties(form_, root);
    for (const FormObject& child : root.children) Make(child, &form_);
    // A property may name a component described further down, as ActivePage = PageSecond does in
    // the test form, so names are looked up only after the tree is complete.
    for (auto& [name, fixup, line] : fixups_) {
      TComponent* c = form_.FindComponent(name);
      if (c == nullptr) Fail(line, "no component named " + name);
      Guard(line, [&] { fixup(*c); });
    }
    BindFields();
    // Components are in order of creation, parents before children. Each leaves the loading state
    // just before its own Loaded, so later ones are still loading at that moment.
    for (TComponent* c : made_) {
      c->SetLoading(false);
      c->Loaded();
    }
    form_.Loaded();
  }

  // The error has no line of its own; the Guard around SetProperty adds it. The returned reference
  // points into the form's bindings.
  const THandler& Handler(std::string_view name) override {
    auto it = bindings_.handlers.find(name);
    if (it == bindings_.handlers.end()) throw EFormLoadError("the form has no handler " + std::string(name));
    return it->second;
  }

  // Keeps the line of the property being set now, so that a name that fails to resolve later is
  // still reported where it was written.
  void WhenMade(std::string_view name, std::function<void(TComponent&)> fixup) override {
    fixups_.push_back({std::string(name), std::move(fixup), line_});
  }

 private:
  struct Fixup {
    std::string name;
    std::function<void(TComponent&)> run;
    int line;
  };

  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EFormLoadError(source_ + " line " + std::to_string(line) + ": " + what);
  }

  template <class F>
  void Guard(int line, F f) {
    try {
      f();
    } catch (const EFormLoadError& e) {
      Fail(line, e.Message());
    } catch (const std::exception& e) {
      Fail(line, e.what());
    }
  }

  void SetProperties(TComponent& c, const FormObject& object) {
    for (const FormProperty& p : object.properties) {
      line_ = p.line;
      Guard(p.line, [&] {
        if (!c.SetProperty(p.name, p.value, *this)) Fail(p.line, object.className + " has no property " + p.name);
      });
    }
  }

  // Works depth first: a component has its parent and all its own properties before its first
  // child is made. The name is checked before the factory runs; FindComponent ignores case, as the
  // test shows, so names differing only in case clash too.
  void Make(const FormObject& object, TWinControl* parent) {
    const ComponentFactory* factory = FindComponentClass(object.className);
    if (factory == nullptr) Fail(object.line, "unknown class " + object.className);
    if (form_.FindComponent(object.name) != nullptr) Fail(object.line, "a second component named " + object.name);
    TComponent* c = (*factory)(&form_);
    c->SetLoading(true);
    made_.push_back(c);
    c->SetName(object.name);
    lines_[c] = object.line;
    // The parent first, so that the control starts with its parent's font.
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetParent(parent);
    SetProperties(*c, object);
    // Null for a component that cannot hold others, which is an error only when the description
    // nests something in it.
    auto* container = dynamic_cast<TWinControl*>(c);
    for (const FormObject& child : object.children) {
      if (container == nullptr) Fail(child.line, object.name + " cannot hold controls");
      Make(child, container);
    }
  }

  // Checks both directions: each bound field needs a component of a fitting class, and each
  // component made needs a field. The second check compares exact spelling, so a field that
  // differs from its component only in case is refused there.
  void BindFields() {
    std::set<std::string, std::less<>> bound;
    for (const auto& [name, assign] : bindings_.fields) {
      TComponent* c = form_.FindComponent(name);
      if (c == nullptr) throw EFormLoadError(source_ + ": the field " + name + " has no component");
      if (!assign(*c)) Fail(lines_[c], "the field " + name + " does not take this class");
      bound.insert(name);
    }
    for (TComponent* c : made_)
      if (!bound.contains(c->Name())) Fail(lines_[c], "the component " + c->Name() + " has no field in the form class");
  }

  TForm& form_;
  std::string source_;
  const TFormBindings& bindings_;
  std::vector<TComponent*> made_;
  std::map<const TComponent*, int> lines_;
  std::vector<Fixup> fixups_;
  int line_ = 0;
};

}  // namespace

// The name is stored as given, but LoadForm looks up the upper-cased class name, so it must be
// passed in upper case. Registering a name again replaces its text.
void RegisterFormDescription(std::string_view resourceName, std::string text) {
  RegisteredDescriptions()[std::string(resourceName)] = std::move(text);
}

void LoadFormFromText(TForm& form, std::string_view className, std::string_view text,
                      const TFormBindings& bindings) {
  const std::string source = UpperCase(className);
  FormObject root;
  try {
    root = ReadFormDescription(text);
  } catch (const EFormLoadError& e) {
    throw EFormLoadError(source + " " + e.Message());
  }
  Loader(form, source, bindings).Load(root, className);
}

void LoadForm(TForm& form, std::string_view className, const TFormBindings& bindings) {
  const std::string resource = UpperCase(className);
  auto& registered = RegisteredDescriptions();
  if (auto it = registered.find(resource); it != registered.end()) {
    LoadFormFromText(form, className, it->second, bindings);
    return;
  }
  QFile file(":/forms/" + ToQString(resource));
  if (!file.open(QIODevice::ReadOnly)) throw EFormLoadError("no form description " + resource);
  const QByteArray bytes = file.readAll();
  LoadFormFromText(form, className, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   bindings);
}

}  // namespace vcl
