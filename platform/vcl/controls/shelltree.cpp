#include "platform/vcl/controls/shelltree.h"

#include <QEvent>
#include <QFileIconProvider>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <utility>
#include <filesystem>
#include <system_error>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/folder_watcher.h"
#include "platform/vcl/controls/shell_folders.h"

namespace {

using vcl::ShellFolder;
using vcl::ShellFolderKind;

// What a node knows of its folder, kept in the node's item.
constexpr int kParsingName = Qt::UserRole;
constexpr int kKind = Qt::UserRole + 1;
constexpr int kListed = Qt::UserRole + 2;
constexpr int kRenamable = Qt::UserRole + 3;

ShellFolder FolderOf(const QTreeWidgetItem& item) {
  return {.kind = static_cast<ShellFolderKind>(item.data(0, kKind).toInt()),
          .parsingName = vcl::FromQString(item.data(0, kParsingName).toString()),
          .displayName = vcl::FromQString(item.text(0)),
          .renamable = item.data(0, kRenamable).toBool()};
}

std::string NameOf(const QTreeWidgetItem& item) { return vcl::FromQString(item.data(0, kParsingName).toString()); }

bool Within(const QTreeWidgetItem* item, const QTreeWidgetItem* branch) {
  for (; item != nullptr; item = item->parent())
    if (item == branch) return true;
  return false;
}

std::string WithoutClosingSlash(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

// The nodes, their listing and their watching, over the control's widget.
class TShellTreeView::Tree {
 public:
  Tree(TShellTreeView& owner, QTreeWidget& widget) : owner_(owner), widget_(widget) {
    QObject::connect(&widget_, &QTreeWidget::itemExpanded, &context_, [this](QTreeWidgetItem* item) {
      if (!item->data(0, kListed).toBool()) List(*item);
    });
    QObject::connect(&widget_, &QTreeWidget::itemSelectionChanged, &context_, [this] { SelectionChanged(); });
    QObject::connect(&widget_, &QTreeWidget::itemChanged, &context_,
                     [this](QTreeWidgetItem* item, int) { Edited(*item); });
  }

  void Build(const ShellFolder& root) {
    Quietly([&] {
      watched_ = nullptr;
      widget_.clear();
      QTreeWidgetItem* top = MakeItem(root);
      widget_.addTopLevelItem(top);
      List(*top);
      top->setExpanded(true);
      widget_.setCurrentItem(top);
    });
    SelectionChanged();
  }

  QTreeWidgetItem* Top() const { return widget_.topLevelItem(0); }

  QTreeWidgetItem* Selected() const {
    const auto selected = widget_.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
  }

  // The selected node when it has that name, else the first in the tree's order.
  QTreeWidgetItem* Find(std::string_view path) const {
    const QString name = vcl::ToQString(WithoutClosingSlash(path));
    if (QTreeWidgetItem* s = Selected(); s != nullptr && s->data(0, kParsingName).toString() == name) return s;
    for (QTreeWidgetItemIterator it(&widget_); *it != nullptr; ++it)
      if ((*it)->data(0, kParsingName).toString() == name) return *it;
    return nullptr;
  }

  void Select(std::string_view path) {
    const std::string target = WithoutClosingSlash(path);
    QTreeWidgetItem* item = Top();
    while (item != nullptr && NameOf(*item) != target) {
      if (!item->data(0, kListed).toBool()) List(*item);
      QTreeWidgetItem* best = nullptr;
      std::size_t bestLength = 0;
      for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        const ShellFolder f = FolderOf(*child);
        if (f.parsingName == target) {
          best = child;
          break;
        }
        // The deepest folder that holds the target leads there; the computer
        // holds every path, so it is the last way.
        const std::size_t length = f.kind == ShellFolderKind::Computer ? 0 : f.parsingName.size() + 1;
        if (vcl::ShellFolderHolds(f, target) && (best == nullptr || length > bestLength)) {
          best = child;
          bestLength = length;
        }
      }
      if (best != nullptr) item->setExpanded(true);
      item = best;
    }
    if (item == nullptr) throw Exception("The folder tree holds no folder " + std::string(path));
    widget_.setCurrentItem(item);
  }

  // Starts the watching afresh, on the top node.
  void StartWatching() {
    if (!watcher_) watcher_ = std::make_unique<vcl::FolderWatcher>([this] { Changed(); });
    Watch(Top());
  }
  void StopWatching() {
    watched_ = nullptr;
    if (watcher_) watcher_->Watch({});
  }
  std::string WatchedFolder() const { return watcher_ && watched_ != nullptr ? watcher_->Watched() : std::string(); }

  void Relist(QTreeWidgetItem& item) {
    const ShellFolder folder = FolderOf(item);
    selectionMoved_ = false;
    Quietly([&] {
      if (!item.data(0, kListed).toBool()) {
        ShowExpander(item, vcl::HasShellChildren(folder, Listing()));
        return;
      }
      const std::vector<ShellFolder> now = vcl::ShellChildren(folder, Listing());
      for (int i = item.childCount() - 1; i >= 0; --i) {
        const std::string name = NameOf(*item.child(i));
        if (std::none_of(now.begin(), now.end(), [&](const ShellFolder& f) { return f.parsingName == name; }))
          RemoveChild(item, i);
      }
      for (int k = 0; k < static_cast<int>(now.size()); ++k) {
        if (k < item.childCount() && NameOf(*item.child(k)) == now[static_cast<std::size_t>(k)].parsingName) continue;
        int existing = -1;
        for (int j = k + 1; j < item.childCount() && existing < 0; ++j)
          if (NameOf(*item.child(j)) == now[static_cast<std::size_t>(k)].parsingName) existing = j;
        item.insertChild(k, existing >= 0 ? item.takeChild(existing) : MakeItem(now[static_cast<std::size_t>(k)]));
      }
      ShowExpander(item, !now.empty());
    });
    if (selectionMoved_) SelectionChanged();
  }

  void Rename(QTreeWidgetItem& item, const std::string& newName) {
    const ShellFolder folder = FolderOf(item);
    namespace fs = std::filesystem;
    std::error_code ec;
    if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos)
      ec = std::make_error_code(std::errc::invalid_argument);
    const fs::path renamed = fs::path(folder.parsingName).parent_path() / newName;
    if (!ec) fs::rename(folder.parsingName, renamed, ec);
    Quietly([&] {
      if (ec) {
        item.setText(0, vcl::ToQString(vcl::FileSystemFolder(folder.parsingName).displayName));
        return;
      }
      item.setText(0, vcl::ToQString(newName));
      item.setData(0, kParsingName, vcl::ToQString(renamed.string()));
      // What lies below has new names too: it is listed anew when opened.
      for (QTreeWidgetItem* child : item.takeChildren()) Forget(child);
      item.setExpanded(false);
      item.setData(0, kListed, false);
      ShowExpander(item, true);
    });
    if (ec) throw Exception("Cannot rename " + folder.displayName + ": " + ec.message());
    if (watched_ == &item) Watch(&item);
  }

  void SetEditable(bool editable) {
    widget_.setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                     : QAbstractItemView::NoEditTriggers);
  }

  void ApplyIcons() {
    for (QTreeWidgetItemIterator it(&widget_); *it != nullptr; ++it) (*it)->setIcon(0, IconFor(FolderOf(**it)));
  }

 private:
  vcl::ShellListing Listing() const {
    return {.nonFolders = owner_.ListsNonFolders(), .hidden = owner_.ListsHidden()};
  }

  QTreeWidgetItem* MakeItem(const ShellFolder& f) {
    auto* item = new QTreeWidgetItem(QStringList{vcl::ToQString(f.displayName)});
    item->setData(0, kParsingName, vcl::ToQString(f.parsingName));
    item->setData(0, kKind, static_cast<int>(f.kind));
    item->setData(0, kListed, false);
    item->setData(0, kRenamable, f.renamable);
    if (f.renamable) item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setIcon(0, IconFor(f));
    ShowExpander(*item, vcl::HasShellChildren(f, Listing()));
    return item;
  }

  QIcon IconFor(const ShellFolder& f) const {
    if (!owner_.UseShellImages()) return {};
    static const QFileIconProvider icons;
    if (f.kind == ShellFolderKind::Desktop) return icons.icon(QAbstractFileIconProvider::Desktop);
    if (f.kind == ShellFolderKind::Computer) return icons.icon(QAbstractFileIconProvider::Computer);
    if (!f.renamable) return icons.icon(QAbstractFileIconProvider::Drive);
    return icons.icon(QAbstractFileIconProvider::Folder);
  }

  static void ShowExpander(QTreeWidgetItem& item, bool show) {
    item.setChildIndicatorPolicy(show ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  }

  void List(QTreeWidgetItem& item) {
    item.setData(0, kListed, true);
    Relist(item);
  }

  void RemoveChild(QTreeWidgetItem& parent, int index) {
    QTreeWidgetItem* child = parent.child(index);
    // A selection inside the branch that goes moves to the folder above it.
    if (Within(Selected(), child)) {
      widget_.setCurrentItem(&parent);
      selectionMoved_ = true;
    }
    Forget(parent.takeChild(index));
  }

  void Forget(QTreeWidgetItem* branch) {
    if (Within(watched_, branch)) watched_ = branch->parent();
    delete branch;
  }

  void Watch(QTreeWidgetItem* item) {
    watched_ = item;
    const ShellFolder f = item != nullptr ? FolderOf(*item) : ShellFolder{};
    watcher_->Watch(item != nullptr && f.kind != ShellFolderKind::Computer ? f.parsingName : std::string());
  }

  // A change of the watched folder, on the window thread. A folder that went
  // away leaves it to the nearest folder above that is still there.
  void Changed() {
    QTreeWidgetItem* item = watched_;
    if (item == nullptr) return;
    while (item->parent() != nullptr && !vcl::ShellFolderExists(FolderOf(*item))) item = item->parent();
    Relist(*item);
  }

  void SelectionChanged() {
    if (quiet_) return;
    if (owner_.AutoRefresh() && watcher_) {
      if (QTreeWidgetItem* s = Selected()) Watch(s);
    }
    vcl::Fire(owner_.OnChange, &owner_);
  }

  void Edited(QTreeWidgetItem& item) {
    if (quiet_ || owner_.ReadOnly() || !item.data(0, kRenamable).toBool()) return;
    const std::string name = vcl::FromQString(item.text(0));
    if (name == vcl::FileSystemFolder(NameOf(item)).displayName) return;  // not the name that changed
    try {
      Rename(item, name);
    } catch (...) {
      vcl::HandleEventException();
    }
  }

  // The tree's own changes raise no events.
  template <class F>
  void Quietly(F f) {
    const bool was = quiet_;
    quiet_ = true;
    f();
    quiet_ = was;
  }

  TShellTreeView& owner_;
  QTreeWidget& widget_;
  QObject context_;  // the tree's signal connections end with it
  std::unique_ptr<vcl::FolderWatcher> watcher_;
  QTreeWidgetItem* watched_ = nullptr;
  bool quiet_ = false;
  bool selectionMoved_ = false;
};

// RightClickSelect: a right-click first selects the node under the pointer;
// without it, a right-click leaves the selection alone.
class TShellTreeView::RightClick : public QObject {
 public:
  explicit RightClick(TShellTreeView& owner) : owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton) return false;
    if (!owner_.RightClickSelect()) return true;
    auto* widget = static_cast<QTreeWidget*>(owner_.Widget());
    if (QTreeWidgetItem* item = widget->itemAt(press->position().toPoint())) widget->setCurrentItem(item);
    return true;
  }

 private:
  TShellTreeView& owner_;
};

TShellTreeView::TShellTreeView(TComponent* AOwner) : TWinControl(AOwner, new QTreeWidget) {
  auto* widget = static_cast<QTreeWidget*>(Widget());
  widget->setHeaderHidden(true);
  widget->setColumnCount(1);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  widget->setIndentation(indent_);
  tree_ = std::make_unique<Tree>(*this, *widget);
  tree_->SetEditable(!readOnly_);
  rightClick_ = std::make_unique<RightClick>(*this);
  widget->viewport()->installEventFilter(rightClick_.get());
  SetColor(clWindow);
  Rebuild();
}

TShellTreeView::~TShellTreeView() {
  Widget()->removeEventFilter(rightClick_.get());
  static_cast<QTreeWidget*>(Widget())->viewport()->removeEventFilter(rightClick_.get());
  // The watching ends before the widget goes.
  tree_.reset();
}

void TShellTreeView::Rebuild() {
  const std::optional<vcl::ShellFolder> root = vcl::ShellFolderForRoot(root_);
  if (!root) throw Exception("The folder tree has no root " + root_);
  tree_->Build(*root);
  if (autoRefresh_) tree_->StartWatching();
}

void TShellTreeView::SetObjectTypes(TShellObjectTypes Types) {
  objectTypes_ = Types;
  Rebuild();
}

void TShellTreeView::SetRoot(std::string_view Root) {
  const std::string previous = std::exchange(root_, std::string(Root));
  try {
    Rebuild();
  } catch (...) {
    root_ = previous;
    throw;
  }
}

void TShellTreeView::SetUseShellImages(bool Use) {
  useShellImages_ = Use;
  tree_->ApplyIcons();
}

void TShellTreeView::SetAutoRefresh(bool AutoRefresh) {
  autoRefresh_ = AutoRefresh;
  if (AutoRefresh) tree_->StartWatching();
  else tree_->StopWatching();
}

void TShellTreeView::SetIndent(int Indent) {
  indent_ = Indent;
  static_cast<QTreeWidget*>(Widget())->setIndentation(Indent);
}

void TShellTreeView::SetShowRoot(bool Show) {
  showRoot_ = Show;
  static_cast<QTreeWidget*>(Widget())->setRootIsDecorated(Show);
}

void TShellTreeView::SetReadOnly(bool ReadOnly) {
  readOnly_ = ReadOnly;
  tree_->SetEditable(!ReadOnly);
}

std::string TShellTreeView::Path() const {
  const QTreeWidgetItem* selected = tree_->Selected();
  return selected != nullptr ? NameOf(*selected) : std::string();
}

void TShellTreeView::SetPath(std::string_view Path) { tree_->Select(Path); }

void TShellTreeView::ClearSelection() {
  auto* widget = static_cast<QTreeWidget*>(Widget());
  widget->clearSelection();
  widget->setCurrentItem(nullptr);
}

std::optional<std::vector<std::string>> TShellTreeView::ListedChildren(std::string_view Path) const {
  const QTreeWidgetItem* item = tree_->Find(Path);
  if (item == nullptr || !item->data(0, kListed).toBool()) return std::nullopt;
  std::vector<std::string> names;
  for (int i = 0; i < item->childCount(); ++i) names.push_back(NameOf(*item->child(i)));
  return names;
}

bool TShellTreeView::Expanded(std::string_view Path) const {
  const QTreeWidgetItem* item = tree_->Find(Path);
  return item != nullptr && item->isExpanded();
}

void TShellTreeView::SetExpanded(std::string_view Path, bool Expanded) {
  QTreeWidgetItem* item = tree_->Find(Path);
  if (item == nullptr) throw Exception("The folder tree holds no folder " + std::string(Path));
  item->setExpanded(Expanded);
}

void TShellTreeView::RenameNode(std::string_view Path, std::string_view NewName) {
  QTreeWidgetItem* item = tree_->Find(Path);
  if (item == nullptr || !item->data(0, kRenamable).toBool() || readOnly_)
    throw Exception("The folder " + std::string(Path) + " cannot be renamed here");
  tree_->Rename(*item, std::string(NewName));
}

std::string TShellTreeView::WatchedFolder() const { return tree_->WatchedFolder(); }

void TShellTreeView::ColorChanged() {
  TWinControl::ColorChanged();
  QPalette p = Widget()->palette();
  p.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(p);
}

bool TShellTreeView::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "ObjectTypes") {
    TShellObjectTypes types;
    for (const std::string& m : Value.AsSet()) {
      if (m == "otFolders") types.Include(otFolders);
      else if (m == "otNonFolders") types.Include(otNonFolders);
      else if (m == "otHidden") types.Include(otHidden);
      else throw EFormLoadError("unknown object type " + m);
    }
    SetObjectTypes(types);
  } else if (Name == "Root") {
    SetRoot(Value.kind() == TPropertyValue::Kind::String ? Value.AsString() : Value.AsIdentifier());
  } else if (Name == "UseShellImages") SetUseShellImages(Value.AsBool());
  else if (Name == "AutoRefresh") SetAutoRefresh(Value.AsBool());
  else if (Name == "Indent") SetIndent(Value.AsInt());
  else if (Name == "RightClickSelect") SetRightClickSelect(Value.AsBool());
  else if (Name == "ShowRoot") SetShowRoot(Value.AsBool());
  else if (Name == "ReadOnly") SetReadOnly(Value.AsBool());
  else if (Name == "OnChange") OnChange = Context.EventHandler<TNotifyEvent>(Value);
  else return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
