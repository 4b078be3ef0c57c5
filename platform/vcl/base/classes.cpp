#include "platform/vcl/base/classes.h"

#include <algorithm>

#include "platform/vcl/base/props.h"

namespace {
// Lengths count too, so "Tag" and "Tags" differ. Only A to Z are folded; other bytes, such as
// those of accented letters, must match exactly.
bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}
}  // namespace

void* TObject::operator new(std::size_t Size) { return ::operator new(Size); }
void TObject::operator delete(void* Memory) { ::operator delete(Memory); }

void TObject::operator delete(TObject* Object, std::destroying_delete_t) {
  Object->BeforeDestruction();
  void* whole = dynamic_cast<void*>(Object);  // the start of the most derived object
  Object->~TObject();
  ::operator delete(whole);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Last made first: children, made after their parents, go before them.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    components_.pop_back();
    // With owner_ cleared, the child's destructor does not call RemoveComponent on the list being
    // emptied here.
    last->owner_ = nullptr;
    delete last;
  }
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::SetName(std::string_view Name) { name_ = Name; }

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) return nullptr;
  return components_[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  // Components without a name hold an empty name_, so an empty search would otherwise find the
  // first of them.
  if (Name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, Name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* Component) {
  // Leaving the old owner first keeps a component in one list only, so it is not deleted twice.
  if (Component->owner_ != nullptr) Component->owner_->RemoveComponent(Component);
  components_.push_back(Component);
  Component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* Component) {
  auto it = std::find(components_.begin(), components_.end(), Component);
  if (it == components_.end()) return;
  components_.erase(it);
  Component->owner_ = nullptr;
}

bool TComponent::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext&) {
  if (Name == "Tag") {
    tag_ = Value.AsInt();
    return true;
  }
  return false;
}

int TStrings::Add(std::string_view S) {
  Insert(Count(), S);
  return Count() - 1;
}

int TStrings::IndexOf(std::string_view S) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Get(i), S)) return i;
  return -1;
}

void TStrings::Assign(const TStrings& Source) {
  Clear();
  for (int i = 0; i < Source.Count(); ++i) Add(Source.Get(i));
}

void TStrings::IndexError(int Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

std::string TStringList::Get(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  return items_[static_cast<std::size_t>(Index)];
}

void TStringList::Put(int Index, std::string_view S) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  items_[static_cast<std::size_t>(Index)] = S;
}

void TStringList::Insert(int Index, std::string_view S) {
  // Index may equal Count() here, unlike in Get, Put and Delete, and then appends. Add relies on
  // it: with three items it inserts at 3 and answers 3.
  if (Index < 0 || Index > Count()) IndexError(Index);
  items_.insert(items_.begin() + Index, std::string(S));
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  items_.erase(items_.begin() + Index);
}
