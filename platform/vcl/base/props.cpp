/*
 * Builds tagged property values and reads them back. Each factory sets the kind and fills the one
 * field that goes with it; the readers check the kind before they touch a field, so an empty
 * default is not mistaken for a value. AsBool rests on AsEnum, which in turn rests on
 * AsIdentifier.
 */
#include "platform/vcl/base/props.h"

#include <utility>

TPropertyValue TPropertyValue::Integer(std::int64_t v) {
  TPropertyValue p;
  p.kind_ = Kind::Integer;
  p.integer_ = v;
  return p;
}

TPropertyValue TPropertyValue::String(std::string v) {
  TPropertyValue p;
  p.kind_ = Kind::String;
  p.text_ = std::move(v);
  return p;
}

TPropertyValue TPropertyValue::Identifier(std::string v) {
  TPropertyValue p;
  p.kind_ = Kind::Identifier;
  p.text_ = std::move(v);
  return p;
}

TPropertyValue TPropertyValue::Set(std::vector<std::string> members) {
  TPropertyValue p;
  p.kind_ = Kind::Set;
  p.members_ = std::move(members);
  return p;
}

TPropertyValue TPropertyValue::List(std::vector<TPropertyValue> items) {
  TPropertyValue p;
  p.kind_ = Kind::List;
  p.items_ = std::move(items);
  return p;
}

void TPropertyValue::WrongKind(const char* wanted) const {
  throw EFormLoadError(std::string("expected ") + wanted);
}

int TPropertyValue::AsInt() const {
  if (kind_ != Kind::Integer) WrongKind("a whole number");
  if (integer_ < INT32_MIN || integer_ > UINT32_MAX) WrongKind("a 32-bit number");
  // Numbers above INT32_MAX keep their 32 bits and come out negative: 4294967295 gives -1.
  return static_cast<int>(static_cast<std::uint32_t>(integer_));
}

// The reference points into this value, so it must not outlive it.
const std::string& TPropertyValue::AsString() const {
  if (kind_ != Kind::String) WrongKind("a text in quotes");
  return text_;
}

const std::string& TPropertyValue::AsIdentifier() const {
  if (kind_ != Kind::Identifier) WrongKind("a name");
  return text_;
}

bool TPropertyValue::AsBool() const {
  return AsEnum({"False", "True"}) == 1;
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
  if (kind_ != Kind::Set) WrongKind("a set in brackets");
  return members_;
}

const std::vector<TPropertyValue>& TPropertyValue::AsList() const {
  if (kind_ != Kind::List) WrongKind("a list");
  return items_;
}

// The match is exact and the index counts from 0 in the caller's order: True against False, True
// gives 1, while true in small letters throws.
int TPropertyValue::AsEnum(std::initializer_list<std::string_view> names) const {
  const std::string& name = AsIdentifier();
  int index = 0;
  for (std::string_view n : names) {
    if (n == name) return index;
    ++index;
  }
  throw EFormLoadError("unknown value " + name);
}
