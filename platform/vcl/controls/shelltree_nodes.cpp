/*
 * Fills a tree widget with shell folders and keeps it matched to the disk. Branches are filled
 * late: opening a node lists it once, and Relist later merges a fresh listing into the nodes
 * already there. Build, Relist and Rename change the widget inside Quietly, since its signals
 * would otherwise come back as user edits or selection changes. SelectionChanged points the
 * watcher at the selected node, and the watcher's Changed leads back to Relist. A name typed by
 * the user goes from itemChanged through Edited to Rename, which changes the disk first and the
 * node afterwards.
 */
#include "platform/vcl/controls/shelltree_nodes.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace vcl::shelltree;
using vcl::ShellFolder;
using vcl::ShellFolderKind;

namespace {

// A node counts as inside its own branch. A null item is inside none, so callers can pass
// Selected() or watched_ unchecked.
bool Within(const QTreeWidgetItem* item, const QTreeWidgetItem* branch) {
  for (; item != nullptr; item = item->parent())
    if (item == branch) return true;
  return false;
}

// A folder's path with or without a closing slash names the same node.
std::string WithoutClosingSlash(std::string_view path) {
  while (path.size() > 1 && path.front() == '/' && path.back() == '/') path.remove_suffix(1);
  // "/srv/data//" gives "/srv/data", a lone "/" stays, and a name that does not begin with a slash
  // is left as it is.
  return std::string(path);
}

}  // namespace

TShellTreeView::Tree::Tree(TShellTreeView& owner, QTreeWidget& widget) : owner_(owner), widget_(widget) {
  // kListed, not the child count, decides here: an empty folder that was listed once is not read
  // again on each opening.
  QObject::connect(&widget_, &QTreeWidget::itemExpanded, &context_, [this](QTreeWidgetItem* item) {
    if (!Listed(*item)) List(*item);
  });
  QObject::connect(&widget_, &QTreeWidget::itemSelectionChanged, &context_, [this] { SelectionChanged(); });
  QObject::connect(&widget_, &QTreeWidget::itemChanged, &context_,
                   [this](QTreeWidgetItem* item, int) { Edited(*item); });
}

void TShellTreeView::Tree::Build(const ShellFolder& root) {
  Quietly([&] {
    // clear() deletes the items, so the pointer to the watched one has to go first.
    watched_ = nullptr;
    widget_.clear();
    QTreeWidgetItem* top = MakeItem(root);
    widget_.addTopLevelItem(top);
    // Listed before it is opened, so that the itemExpanded handler finds kListed set and does not
    // read the folder a second time.
    List(*top);
    top->setExpanded(true);
    widget_.setCurrentItem(top);
  });
  // The signals of the steps above were swallowed, so the new selection is announced once, when
  // the tree is complete.
  SelectionChanged();
}

QTreeWidgetItem* TShellTreeView::Tree::Selected() const {
  const auto selected = widget_.selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

QTreeWidgetItem* TShellTreeView::Tree::Find(std::string_view path) const {
  const QString name = vcl::ToQString(WithoutClosingSlash(path));
  if (QTreeWidgetItem* s = Selected(); s != nullptr && s->data(0, kParsingName).toString() == name) return s;
  // Looks only at nodes that exist already; a folder in a branch not yet listed is not found.
  // Select is the one that lists on its way.
  for (QTreeWidgetItemIterator it(&widget_); *it != nullptr; ++it)
    if ((*it)->data(0, kParsingName).toString() == name) return *it;
  return nullptr;
}

// Walks down from the top node, one level per turn, listing branches as needed. It ends at the
// node with the target's name, or with null when no child leads on; then it throws and the
// selection stays as it was, though branches opened on the way remain open.
void TShellTreeView::Tree::Select(std::string_view path) {
  const std::string target = WithoutClosingSlash(path);
  QTreeWidgetItem* item = Top();
  while (item != nullptr && NameOf(*item) != target) {
    if (!Listed(*item)) List(*item);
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
      // For "/home/u/docs" a child "/home/u" scores 8 and "/" scores 2, so the first is taken. The
      // null test lets the computer in with its score of 0 when nothing else holds the target.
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

void TShellTreeView::Tree::StartWatching() {
  // Made at the first start and kept; later starts only point it at the top node again.
  if (!watcher_) watcher_ = std::make_unique<vcl::FolderWatcher>([this] { Changed(); });
  Watch(Top());
}

void TShellTreeView::Tree::StopWatching() {
  // With watched_ null, a change that is reported late ends at once in Changed.
  watched_ = nullptr;
  if (watcher_) watcher_->Watch({});
}

// Merges the folder's present children into the node instead of refilling it, so items that stay
// keep their data and sub-branches. A branch that was never listed only gets its expand button
// updated.
void TShellTreeView::Tree::Relist(QTreeWidgetItem& item) {
  const ShellFolder folder = FolderOf(item);
  selectionMoved_ = false;
  Quietly([&] {
    if (!Listed(item)) {
      ShowExpander(item, vcl::HasShellChildren(folder, Listing()));
      return;
    }
    const std::vector<ShellFolder> now = vcl::ShellChildren(folder, Listing());
    // Backwards, because removing a child shifts the indexes of those after it.
    for (int i = item.childCount() - 1; i >= 0; --i) {
      const std::string name = NameOf(*item.child(i));
      if (std::none_of(now.begin(), now.end(), [&](const ShellFolder& f) { return f.parsingName == name; }))
        RemoveChild(item, i);
    }
    // After turn k the children 0 to k match the listing. With nodes A, C and a listing A, B, C,
    // turn 1 inserts a new B before C, and turn 2 finds C in place. A node found further down is
    // moved up, not made again.
    for (int k = 0; k < static_cast<int>(now.size()); ++k) {
      if (k < item.childCount() && NameOf(*item.child(k)) == now[static_cast<std::size_t>(k)].parsingName) continue;
      int existing = -1;
      for (int j = k + 1; j < item.childCount() && existing < 0; ++j)
        if (NameOf(*item.child(j)) == now[static_cast<std::size_t>(k)].parsingName) existing = j;
      item.insertChild(k, existing >= 0 ? item.takeChild(existing) : MakeItem(now[static_cast<std::size_t>(k)]));
    }
    ShowExpander(item, !now.empty());
  });
  // Raised after Quietly has ended, and once however many children were removed.
  if (selectionMoved_) SelectionChanged();
}

void TShellTreeView::Tree::Rename(QTreeWidgetItem& item, const std::string& newName) {
  const ShellFolder folder = FolderOf(item);
  namespace fs = std::filesystem;
  std::error_code ec;
  // A slash would make the rename a move into another folder, and "." and ".." name existing
  // folders.
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos)
    ec = std::make_error_code(std::errc::invalid_argument);
  const fs::path renamed = fs::path(folder.parsingName).parent_path() / newName;
  // The system would put the folder in the place of an empty one of that
  // name; the shell refuses instead.
  std::error_code absent;
  // symlink_status does not follow links, so a dangling link also counts as taken. Its error code
  // is kept apart from ec, since a missing target is the good case.
  if (!ec && fs::exists(fs::symlink_status(renamed, absent))) ec = std::make_error_code(std::errc::file_exists);
  if (!ec) fs::rename(folder.parsingName, renamed, ec);
  Quietly([&] {
    if (ec) {
      // The editor has already put the typed text into the node; a failed rename takes it back
      // from the unchanged parsing name.
      item.setText(0, vcl::ToQString(vcl::FileSystemFolder(folder.parsingName).displayName));
      return;
    }
    item.setText(0, vcl::ToQString(newName));
    item.setData(0, kParsingName, vcl::ToQString(renamed.string()));
    // What lies below has new names too: it is listed anew when opened.
    for (QTreeWidgetItem* child : item.takeChildren()) Forget(child);
    // Closed and marked unlisted together: listing waits for itemExpanded, which an open node
    // would not raise. The expand button is shown untested, and the next listing corrects it.
    item.setExpanded(false);
    item.setData(0, kListed, false);
    ShowExpander(item, true);
  });
  // Thrown only here, so that quiet_ has its former value again before the exception leaves.
  if (ec) throw Exception("Cannot rename " + folder.displayName + ": " + ec.message());
  // The watcher still waits on the old path and needs the new one.
  if (watched_ == &item) Watch(&item);
}

// Governs only F2 and clicks. The menu starts the editor through editItem, so ShowMenu and Edited
// check ReadOnly themselves.
void TShellTreeView::Tree::SetEditable(bool editable) {
  widget_.setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
}

void TShellTreeView::Tree::ApplyIcons() {
  for (QTreeWidgetItemIterator it(&widget_); *it != nullptr; ++it) (*it)->setIcon(0, IconFor(FolderOf(**it)));
}

vcl::ShellListing TShellTreeView::Tree::Listing() const {
  return {.nonFolders = owner_.ListsNonFolders(), .hidden = owner_.ListsHidden()};
}

// The item belongs to no widget yet, so filling it raises no itemChanged. Its children are only
// tested for, not listed, which keeps the cost of a listing to one level.
QTreeWidgetItem* TShellTreeView::Tree::MakeItem(const ShellFolder& f) {
  auto* item = new QTreeWidgetItem(QStringList{vcl::ToQString(f.displayName)});
  item->setData(0, kParsingName, vcl::ToQString(f.parsingName));
  item->setData(0, kKind, static_cast<int>(f.kind));
  item->setData(0, kListed, false);
  item->setData(0, kRenamable, f.renamable);
  item->setData(0, kDrive, f.drive);
  if (f.renamable) item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setIcon(0, IconFor(f));
  ShowExpander(*item, vcl::HasShellChildren(f, Listing()));
  return item;
}

QIcon TShellTreeView::Tree::IconFor(const ShellFolder& f) const {
  // The null icon also lets ApplyIcons clear the images of existing nodes.
  if (!owner_.UseShellImages()) return {};
  static const QFileIconProvider icons;
  if (f.kind == ShellFolderKind::Desktop) return icons.icon(QAbstractFileIconProvider::Desktop);
  if (f.kind == ShellFolderKind::Computer) return icons.icon(QAbstractFileIconProvider::Computer);
  if (f.drive) return icons.icon(QAbstractFileIconProvider::Drive);
  return icons.icon(QAbstractFileIconProvider::Folder);
}

void TShellTreeView::Tree::ShowExpander(QTreeWidgetItem& item, bool show) {
  // ShowIndicator shows the button even without child items, which an unlisted branch needs in
  // order to be opened at all.
  item.setChildIndicatorPolicy(show ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TShellTreeView::Tree::List(QTreeWidgetItem& item) {
  // Set first, because Relist does not fill a node that is still unlisted.
  item.setData(0, kListed, true);
  Relist(item);
}

void TShellTreeView::Tree::RemoveChild(QTreeWidgetItem& parent, int index) {
  QTreeWidgetItem* child = parent.child(index);
  // A selection inside the branch that goes moves to the folder above it.
  if (Within(Selected(), child)) {
    // Done while the child is still in the tree; once it is taken out, the widget would choose a
    // selection of its own.
    widget_.setCurrentItem(&parent);
    selectionMoved_ = true;
  }
  Forget(parent.takeChild(index));
}

void TShellTreeView::Tree::Forget(QTreeWidgetItem* branch) {
  if (Within(watched_, branch)) watched_ = branch->parent();
  delete branch;
}

void TShellTreeView::Tree::Watch(QTreeWidgetItem* item) {
  watched_ = item;
  const ShellFolder f = item != nullptr ? FolderOf(*item) : ShellFolder{};
  // For the computer the watcher gets an empty name, yet watched_ still points to its node.
  watcher_->Watch(item != nullptr && f.kind != ShellFolderKind::Computer ? f.parsingName : std::string(),
                  !owner_.ListsNonFolders());
}

void TShellTreeView::Tree::Changed() {
  QTreeWidgetItem* item = watched_;
  if (item == nullptr) return;
  while (item->parent() != nullptr && !vcl::ShellFolderExists(FolderOf(*item))) item = item->parent();
  // If the selected folder is gone, listing its nearest surviving ancestor removes the node and
  // moves the selection there, and SelectionChanged then watches that folder.
  Relist(*item);
}

void TShellTreeView::Tree::SelectionChanged() {
  if (quiet_) return;
  if (owner_.AutoRefresh() && watcher_) {
    // With nothing selected the former watch stays. The watch moves before OnChange, so a handler
    // already sees the new WatchedFolder.
    if (QTreeWidgetItem* s = Selected()) Watch(s);
  }
  vcl::Fire(owner_.OnChange, &owner_);
}

// itemChanged comes for any data of an item, such as an icon or the kListed mark, so the text is
// compared with the name on disk before anything is renamed.
void TShellTreeView::Tree::Edited(QTreeWidgetItem& item) {
  if (quiet_ || owner_.ReadOnly() || !item.data(0, kRenamable).toBool()) return;
  const std::string name = vcl::FromQString(item.text(0));
  if (name == vcl::FileSystemFolder(NameOf(item)).displayName) return;  // not the name that changed
  // Called from a Qt signal, through which no exception may pass.
  try {
    Rename(item, name);
  } catch (...) {
    vcl::HandleEventException();
  }
}

void TShellTreeView::Tree::ShowMenu(QPoint at) {
  QTreeWidgetItem* item = Selected();
  if (item == nullptr) return;
  const ShellFolder folder = FolderOf(*item);
  const bool fileSystem = folder.kind != ShellFolderKind::Computer;
  const bool writable = fileSystem && !owner_.ReadOnly();
  // Held in a member because popup returns at once, while the menu is still open.
  menu_ = std::make_unique<QMenu>(&widget_);
  QAction* open = menu_->addAction("Open");
  open->setEnabled(fileSystem);
  QObject::connect(open, &QAction::triggered, &context_, [path = folder.parsingName] {
    QDesktopServices::openUrl(QUrl::fromLocalFile(vcl::ToQString(path)));
  });
  QAction* make = menu_->addAction("New Folder");
  make->setEnabled(writable);
  // The node is looked up again when an action is chosen: a refresh while
  // the menu is up may have made it anew.
  QObject::connect(make, &QAction::triggered, &context_, [this, path = folder.parsingName] {
    try {
      if (QTreeWidgetItem* node = Find(path)) MakeFolderIn(*node);
    } catch (...) {
      vcl::HandleEventException();
    }
  });
  QAction* rename = menu_->addAction("Rename");
  rename->setEnabled(writable && folder.renamable);
  QObject::connect(rename, &QAction::triggered, &context_, [this, path = folder.parsingName] {
    if (QTreeWidgetItem* node = Find(path)) widget_.editItem(node);
  });
  menu_->popup(widget_.viewport()->mapToGlobal(at));
}

// A new folder, named as the shell names one, selected and open for its name.
void TShellTreeView::Tree::MakeFolderIn(QTreeWidgetItem& item) {
  namespace fs = std::filesystem;
  const fs::path parent = NameOf(item);
  fs::path made = parent / "New Folder";
  std::error_code ec;
  // Tries "New Folder", then "New Folder (2)", "New Folder (3)" and so on until a name is free.
  for (int n = 2; fs::exists(fs::symlink_status(made, ec)); ++n)
    made = parent / ("New Folder (" + std::to_string(n) + ")");
  if (!fs::create_directory(made, ec))
    throw Exception("Cannot make a folder in " + FolderOf(item).displayName + ": " + ec.message());
  if (!Listed(item))
    List(item);
  else
    Relist(item);
  item.setExpanded(true);
  for (int i = 0; i < item.childCount(); ++i)
    if (NameOf(*item.child(i)) == made.string()) {
      // Not quiet: OnChange fires and the watch moves to the new folder. When the listing leaves
      // the folder out, nothing is selected or edited.
      widget_.setCurrentItem(item.child(i));
      widget_.editItem(item.child(i));
    }
}
