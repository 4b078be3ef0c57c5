// The shell's folder tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/base/control.h"

enum TShellObjectType { otFolders, otNonFolders, otHidden };
using TShellObjectTypes = TSet<TShellObjectType>;

// The shell's folders from its Root down ("rfDesktop": the desktop, with
// the home folder, the computer and the desktop folder's own folders under
// it). Branches are listed when they are first opened. A node's name can be
// edited in place (F2, or a click on the selected node), which renames its
// folder, unless ReadOnly. A right-click brings up the selected node's menu:
// Open (in the desktop's file manager), New Folder, Rename.
//
// AutoRefresh: a thread of the tree waits for changes of one folder, the
// Root's right after AutoRefresh was set and afterwards the selected
// folder's, and hands them to the window thread, which lists that branch
// anew, keeping the nodes that stay with their opened branches.
class TShellTreeView : public TWinControl {
 public:
  explicit TShellTreeView(TComponent* AOwner);
  ~TShellTreeView() override;

  TShellObjectTypes ObjectTypes() const { return objectTypes_; }
  void SetObjectTypes(TShellObjectTypes Types);
  const std::string& Root() const { return root_; }
  // Builds the tree anew from that root and selects it; throws Exception for
  // a root that is no shell folder.
  void SetRoot(std::string_view Root);
  bool UseShellImages() const { return useShellImages_; }
  void SetUseShellImages(bool Use);
  // Setting True (again) starts the watching afresh, on the Root.
  bool AutoRefresh() const { return autoRefresh_; }
  void SetAutoRefresh(bool AutoRefresh);
  int Indent() const { return indent_; }
  void SetIndent(int Indent);
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool Select) { rightClickSelect_ = Select; }
  // False: no lines and no expand button at the top level.
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool Show);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool ReadOnly);

  // The parsing name of the selected folder (its full path for a folder of
  // the file system); empty when no folder is selected.
  std::string Path() const;
  // Selects the folder, opening the branches on the way to it; throws
  // Exception when the tree holds no such folder.
  void SetPath(std::string_view Path);
  void ClearSelection();

  // The parsing names of the nodes listed under the node of `Path` (the
  // selected one when it has that name), or nothing when no node has it or
  // its branch was never listed.
  std::optional<std::vector<std::string>> ListedChildren(std::string_view Path) const;
  bool Expanded(std::string_view Path) const;
  // Opens or closes the branch of the node of `Path` as the user would.
  void SetExpanded(std::string_view Path, bool Expanded);
  // The folder the watching waits on: empty while AutoRefresh is off or the
  // watched node is no folder of the file system.
  std::string WatchedFolder() const;

  // The selection changed.
  TNotifyEvent OnChange;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;

 protected:
  void ColorChanged() override;

 private:
  class Tree;
  class RightClick;
  bool ListsNonFolders() const { return objectTypes_.Contains(otNonFolders); }
  bool ListsHidden() const { return objectTypes_.Contains(otHidden); }
  void Rebuild();
  std::unique_ptr<Tree> tree_;
  std::unique_ptr<RightClick> rightClick_;
  TShellObjectTypes objectTypes_{otFolders};
  std::string root_ = "rfDesktop";
  bool useShellImages_ = true;
  bool autoRefresh_ = false;
  int indent_ = 19;
  bool rightClickSelect_ = false;
  bool showRoot_ = true;
  bool readOnly_ = false;
};
