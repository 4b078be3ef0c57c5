// What the form loader hands a component: the value of one design property,
// and the context that resolves handler and component names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/vcl/base/events.h"
#include "platform/vcl/rtl/exceptions.h"

class TComponent;

// A form description that cannot be read or does not fit its form's class.
class EFormLoadError : public Exception {
 public:
  using Exception::Exception;
};

class TPropertyValue {
 public:
  enum class Kind { Integer, String, Identifier, Set, List };

  static TPropertyValue Integer(std::int64_t v);
  static TPropertyValue String(std::string v);
  static TPropertyValue Identifier(std::string v);
  static TPropertyValue Set(std::vector<std::string> members);
  static TPropertyValue List(std::vector<TPropertyValue> items);

  Kind kind() const { return kind_; }
  // Each throws EFormLoadError when the value is of another kind.
  int AsInt() const;
  const std::string& AsString() const;
  const std::string& AsIdentifier() const;
  bool AsBool() const;  // True or False
  const std::vector<std::string>& AsSet() const;
  const std::vector<TPropertyValue>& AsList() const;
  // An identifier that must be one of `names`: its index.
  int AsEnum(std::initializer_list<std::string_view> names) const;

 private:
  [[noreturn]] void WrongKind(const char* wanted) const;
  Kind kind_ = Kind::Integer;
  std::int64_t integer_ = 0;
  std::string text_;
  std::vector<std::string> members_;
  std::vector<TPropertyValue> items_;
};

using THandler = std::variant<TNotifyEvent, TCloseEvent, TMouseMoveEvent>;

class TLoadContext {
 public:
  virtual ~TLoadContext() = default;
  // The form's handler of that name; throws EFormLoadError when the form has
  // none or it does not fit the event's type.
  virtual const THandler& Handler(std::string_view Name) = 0;
  // Runs `fixup` with the component of that name once the whole form is
  // made (a reference may name a component further down).
  virtual void WhenMade(std::string_view Name, std::function<void(TComponent&)> fixup) = 0;

  template <class Event>
  Event EventHandler(const TPropertyValue& value) {
    const THandler& h = Handler(value.AsIdentifier());
    if (const Event* e = std::get_if<Event>(&h)) return *e;
    throw EFormLoadError("handler " + value.AsIdentifier() + " does not fit this event");
  }
};
