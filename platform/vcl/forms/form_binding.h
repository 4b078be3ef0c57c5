// How a form class names its component fields and handlers for its form
// description:
//
//   class TExampleForm : public TForm {
//    public:
//     static constexpr std::string_view ClassName = "TExampleForm";
//     using TForm::TForm;
//     TButton* ButtonOk = nullptr;
//     void FormCreate(TObject* Sender);
//     static void Bind(TFormBinder<TExampleForm>& b) {
//       VCL_COMPONENT(b, ButtonOk);
//       VCL_HANDLER(b, FormCreate);
//     }
//   };
//
// The member pointers let the compiler check each field's and handler's
// type; the loader checks the names against the description: a field without
// its component, a component without its field, a class that does not fit
// the field, and an event naming a handler the form has not bound are load
// errors.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/vcl/base/classes.h"
#include "platform/vcl/base/props.h"

class TForm;

// What the loader needs of a form's bindings, without its class.
struct TFormBindings {
  // Stores the component in its field; answers false when its class does not fit.
  std::map<std::string, std::function<bool(TComponent&)>, std::less<>> fields;
  std::map<std::string, THandler, std::less<>> handlers;
};

template <class Form>
class TFormBinder {
 public:
  using FormType = Form;
  explicit TFormBinder(Form& form) : form_(form) {}

  template <std::derived_from<TComponent> C>
  void Component(std::string_view name, C* Form::*field) {
    Form* form = &form_;
    bindings_.fields[std::string(name)] = [form, field](TComponent& c) {
      C* typed = dynamic_cast<C*>(&c);
      form->*field = typed;
      return typed != nullptr;
    };
  }
  void Handler(std::string_view name, void (Form::*h)(TObject*)) {
    Form* form = &form_;
    bindings_.handlers[std::string(name)] = TNotifyEvent([form, h](TObject* s) { (form->*h)(s); });
  }
  void Handler(std::string_view name, void (Form::*h)(TObject*, TCloseAction&)) {
    Form* form = &form_;
    bindings_.handlers[std::string(name)] =
        TCloseEvent([form, h](TObject* s, TCloseAction& a) { (form->*h)(s, a); });
  }
  void Handler(std::string_view name, void (Form::*h)(TObject*, TShiftState, int, int)) {
    Form* form = &form_;
    bindings_.handlers[std::string(name)] =
        TMouseMoveEvent([form, h](TObject* s, TShiftState sh, int x, int y) { (form->*h)(s, sh, x, y); });
  }

  const TFormBindings& Bindings() const { return bindings_; }

 private:
  Form& form_;
  TFormBindings bindings_;
};

// Binds the field or handler of the same name as in the description.
#define VCL_COMPONENT(binder, field) \
  (binder).Component(#field, &std::remove_reference_t<decltype(binder)>::FormType::field)
#define VCL_HANDLER(binder, handler) \
  (binder).Handler(#handler, &std::remove_reference_t<decltype(binder)>::FormType::handler)

// A form class that can be made from its description.
template <class T>
concept DescribedForm = std::derived_from<T, TForm> && requires(TFormBinder<T>& b) {
  { T::ClassName } -> std::convertible_to<std::string_view>;
  T::Bind(b);
};

namespace vcl {

// Makes the components of `form` from the description of `className` (the
// form description resource named by its upper-cased class name), sets their
// properties and binds the fields and events. Throws EFormLoadError.
void LoadForm(TForm& form, std::string_view className, const TFormBindings& bindings);

// The same from a description's text (tests; forms made in code).
void LoadFormFromText(TForm& form, std::string_view className, std::string_view text,
                      const TFormBindings& bindings);

// Makes a description known under `resourceName` before any Qt resource of
// that name (tests give their forms' descriptions so).
void RegisterFormDescription(std::string_view resourceName, std::string text);

}  // namespace vcl
