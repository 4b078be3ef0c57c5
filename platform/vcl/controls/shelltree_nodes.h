// Inside the class library: the folder tree's nodes, their listing, their
// renaming and their watching, over the control's widget.
#pragma once

#include <QMenu>
#include <QObject>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/folder_watcher.h"
#include "platform/vcl/controls/shell_folders.h"
#include "platform/vcl/controls/shelltree.h"

namespace vcl::shelltree {

// What a node knows of its folder, kept in the node's item.
constexpr int kParsingName = Qt::UserRole;
constexpr int kKind = Qt::UserRole + 1;
constexpr int kListed = Qt::UserRole + 2;
constexpr int kRenamable = Qt::UserRole + 3;
constexpr int kDrive = Qt::UserRole + 4;

inline ShellFolder FolderOf(const QTreeWidgetItem& item) {
  return {.kind = static_cast<ShellFolderKind>(item.data(0, kKind).toInt()),
          .parsingName = FromQString(item.data(0, kParsingName).toString()),
          .displayName = FromQString(item.text(0)),
          .renamable = item.data(0, kRenamable).toBool(),
          .drive = item.data(0, kDrive).toBool()};
}

inline std::string NameOf(const QTreeWidgetItem& item) { return FromQString(item.data(0, kParsingName).toString()); }

inline bool Listed(const QTreeWidgetItem& item) { return item.data(0, kListed).toBool(); }

}  // namespace vcl::shelltree

class TShellTreeView::Tree {
 public:
  using ShellFolder = vcl::ShellFolder;

  Tree(TShellTreeView& owner, QTreeWidget& widget);
  void Build(const ShellFolder& root);
  QTreeWidgetItem* Top() const { return widget_.topLevelItem(0); }
  QTreeWidgetItem* Selected() const;

  // The selected node when it has that name, else the first in the tree's order.
  QTreeWidgetItem* Find(std::string_view path) const;
  void Select(std::string_view path);

  // Starts the watching afresh, on the top node.
  void StartWatching();
  void StopWatching();
  std::string WatchedFolder() const { return watcher_ && watched_ != nullptr ? watcher_->Watched() : std::string(); }

  void Relist(QTreeWidgetItem& item);
  void Rename(QTreeWidgetItem& item, const std::string& newName);
  void SetEditable(bool editable);
  // The context menu of the selected node, at `at` in the viewport.
  void ShowMenu(QPoint at);
  void ApplyIcons();

 private:
  vcl::ShellListing Listing() const;
  QTreeWidgetItem* MakeItem(const ShellFolder& f);
  QIcon IconFor(const ShellFolder& f) const;
  static void ShowExpander(QTreeWidgetItem& item, bool show);
  void List(QTreeWidgetItem& item);
  void RemoveChild(QTreeWidgetItem& parent, int index);
  void Forget(QTreeWidgetItem* branch);
  void Watch(QTreeWidgetItem* item);

  // A change of the watched folder, on the window thread. A folder that went
  // away leaves it to the nearest folder above that is still there.
  void Changed();
  void SelectionChanged();
  void Edited(QTreeWidgetItem& item);
  void MakeFolderIn(QTreeWidgetItem& item);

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
  std::unique_ptr<QMenu> menu_;
  QTreeWidgetItem* watched_ = nullptr;
  bool quiet_ = false;
  bool selectionMoved_ = false;
};
