// The class library's base classes: objects, components with their owner,
// and lists of strings.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/rtl/exceptions.h"

class TPropertyValue;
class TLoadContext;

// Objects of the library live on the heap and are destroyed as the class
// library destroys them: BeforeDestruction runs first, while the object's
// own class is still whole, and only then the destructors. Every `delete` of
// an object (by the caller, its owner or a unique_ptr) goes that way.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Destroys the object, BeforeDestruction first; for classes whose
  // destructor is not public (TForm).
  void Free() { delete this; }

  // What every `new` and `delete` of an object uses; the plain delete only
  // gives back the memory of an object whose constructor failed.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Memory);
  static void operator delete(TObject* Object, std::destroying_delete_t);

 protected:
  // The last step while the whole object stands (a form runs OnDestroy here).
  virtual void BeforeDestruction() {}
};

// Frees what a unique_ptr holds: std::unique_ptr<TForm, TFree>.
struct TFree {
  void operator()(TObject* Object) const { Object->Free(); }
};

// A component belongs to its owner, which destroys it, last made first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view Name);
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int Index) const;
  // By name, letter case ignored; nullptr when the owner has none of that name.
  TComponent* FindComponent(std::string_view Name) const;
  // Takes Component over from its present owner.
  void InsertComponent(TComponent* Component);
  void RemoveComponent(TComponent* Component);

  int Tag() const { return tag_; }
  void SetTag(int Tag) { tag_ = Tag; }

  // A design property from a form description. Answers false for a name the
  // class does not have; throws for a value of the wrong kind.
  virtual bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context);
  // Once the whole form description has been read.
  virtual void Loaded() {}
  // While the form loader sets its properties: sizes that follow from other
  // properties (a label's text) are worked out once, in Loaded.
  bool Loading() const { return loading_; }
  void SetLoading(bool Loading) { loading_ = Loading; }

 private:
  TComponent* owner_ = nullptr;
  std::string name_;
  std::vector<TComponent*> components_;
  int tag_ = 0;
  bool loading_ = false;
};

// A list index out of range.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// A list of strings. Get and operator[] raise EStringListError out of range.
class TStrings : public TObject {
 public:
  virtual int Count() const = 0;
  virtual std::string Get(int Index) const = 0;
  virtual void Put(int Index, std::string_view S) = 0;
  virtual void Insert(int Index, std::string_view S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  int Add(std::string_view S);  // the new item's index
  std::string operator[](int Index) const { return Get(Index); }
  int IndexOf(std::string_view S) const;  // letter case ignored; -1 when absent
  void Assign(const TStrings& Source);

 protected:
  [[noreturn]] static void IndexError(int Index);
};

class TStringList : public TStrings {
 public:
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int Index) const override;
  void Put(int Index, std::string_view S) override;
  void Insert(int Index, std::string_view S) override;
  void Delete(int Index) override;
  void Clear() override { items_.clear(); }

 private:
  std::vector<std::string> items_;
};
