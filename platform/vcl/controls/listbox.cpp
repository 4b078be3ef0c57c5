/*
 * Presents a QListWidget as a list of strings with a single selection; the widget itself holds the
 * texts and the selection. Insertions, removals and selections made by the program raise a shared
 * flag while they run, and the selection handler fires OnClick only while that flag is down. Item
 * heights come from the font, are stored in each item and are renewed when the font changes.
 */
#include <QFontMetrics>
#include <QListWidget>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/stdctrls.h"

// The list box's items, kept by its widget.
class TListBox::ListItems : public TStrings {
 public:
  ListItems(TListBox& box, QListWidget& list) : box_(box), list_(list) {}
  int Count() const override { return list_.count(); }
  std::string Get(int Index) const override {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return vcl::FromQString(list_.item(Index)->text());
  }
  void Put(int Index, std::string_view S) override {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    list_.item(Index)->setText(vcl::ToQString(S));
  }
  // Index may equal Count(), which appends: with three items, 3 is accepted and 4 is an index
  // error. The widget owns the item once it is inserted.
  void Insert(int Index, std::string_view S) override {
    if (Index < 0 || Index > Count()) IndexError(Index);
    auto* item = new QListWidgetItem(vcl::ToQString(S));
    item->setSizeHint(QSize(0, box_.ItemHeight()));
    Guarded([&] { list_.insertItem(Index, item); });
  }
  void Delete(int Index) override {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    // takeItem ends the widget's ownership, so the item must be deleted here.
    Guarded([&] { delete list_.takeItem(Index); });
  }
  void Clear() override {
    Guarded([&] { list_.clear(); });
  }

 private:
  template <class F>
  void Guarded(F f) {
    // The earlier value is put back, not false, so a guarded change inside another one does not
    // lower the flag too soon.
    const bool was = box_.programChange_;
    box_.programChange_ = true;
    f();
    box_.programChange_ = was;
  }
  TListBox& box_;
  QListWidget& list_;
};

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, new QListWidget) {
  auto* list = static_cast<QListWidget*>(Widget());
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformItemSizes(true);
  items_ = std::make_unique<ListItems>(*this, *list);
  itemHeight_ = QFontMetrics(vcl::ToQFont(Font())).height();
  // A change of selection that the program did not make is the user's:
  // a click or an arrow key.
  QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
    if (!programChange_) vcl::Fire(OnClick, this);
  });
}

// Defined here because unique_ptr needs the complete ListItems to delete it, and the header only
// declares that class.
TListBox::~TListBox() = default;

TStrings& TListBox::Items() { return *items_; }
const TStrings& TListBox::Items() const { return *items_; }

// Asks for the selection, not the current row: a row can be current without being selected.
int TListBox::ItemIndex() const {
  const auto selected = static_cast<QListWidget*>(Widget())->selectedItems();
  if (selected.isEmpty()) return -1;
  return static_cast<QListWidget*>(Widget())->row(selected.first());
}

void TListBox::SetItemIndex(int Index) {
  auto* list = static_cast<QListWidget*>(Widget());
  programChange_ = true;
  // Any index outside the list, -1 included, deselects.
  if (Index < 0 || Index >= list->count()) {
    list->clearSelection();
    list->setCurrentRow(-1);
  } else {
    list->setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
  }
  programChange_ = false;
}

void TListBox::SetItemHeight(int /*Height*/) {
  // A standard list box's items are as high as its font's text, whatever
  // height was designed; the designed one counts for owner-drawn lists only.
}

void TListBox::FontChanged() {
  TWinControl::FontChanged();
  itemHeight_ = QFontMetrics(vcl::ToQFont(Font())).height();
  auto* list = static_cast<QListWidget*>(Widget());
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSizeHint(QSize(0, itemHeight_));
}

bool TListBox::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "Items") {
    // The new items replace the old ones, and a single string makes a list of one. ItemIndex is
    // applied at once to the items present, so Items has to come first: index 2 on an empty list
    // selects nothing.
    Items().Clear();
    if (Value.kind() == TPropertyValue::Kind::String) Items().Add(Value.AsString());
    else
      for (const TPropertyValue& item : Value.AsList()) Items().Add(item.AsString());
  } else if (Name == "ItemHeight") SetItemHeight(Value.AsInt());
  else if (Name == "Sorted") SetSorted(Value.AsBool());
  else if (Name == "ItemIndex") SetItemIndex(Value.AsInt());
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
