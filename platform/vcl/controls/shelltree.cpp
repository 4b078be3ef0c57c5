/*
 * Shows folders as a tree in a QTreeWidget. The nodes, their menu and the watching of folders are
 * left to tree_; the view holds the settings and passes changes on. A new root or new object types
 * go through Rebuild, which resolves the root's text and builds the tree anew, while icons, indent
 * and editing are changed in place. RightClick filters the viewport's events, so that right-button
 * presses are dealt with here and not by Qt. tree_ has to exist before Rebuild runs.
 */
#include "platform/vcl/controls/shelltree.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>
#include <utility>

#include "platform/vcl/base/props.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/controls/shelltree_nodes.h"

using namespace vcl::shelltree;

// RightClickSelect: a right-click first selects the node under the pointer;
// without it, a right-click leaves the selection alone. Then the selected
// node's context menu comes up.
class TShellTreeView::RightClick : public QObject {
 public:
  explicit RightClick(TShellTreeView& owner) : owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      owner_.tree_->ShowMenu(static_cast<QContextMenuEvent*>(event)->pos());
      return true;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton) return false;
    // The press is swallowed even then, or the tree widget would select the node by itself.
    if (!owner_.RightClickSelect()) return true;
    auto* widget = static_cast<QTreeWidget*>(owner_.Widget());
    // The position is relative to the viewport, as the filter sits there and as itemAt expects. A
    // press on empty space keeps the selection.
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
  // The filter reaches into tree_ through its owner, so it is taken off before tree_ goes.
  Widget()->removeEventFilter(rightClick_.get());
  static_cast<QTreeWidget*>(Widget())->viewport()->removeEventFilter(rightClick_.get());
  // The watching ends before the widget goes.
  tree_.reset();
}

void TShellTreeView::Rebuild() {
  const std::optional<vcl::ShellFolder> root = vcl::ShellFolderForRoot(root_);
  // Thrown before Build, so an unknown root leaves the present nodes alone.
  if (!root) throw Exception("The folder tree has no root " + root_);
  tree_->Build(*root);
  if (autoRefresh_) tree_->StartWatching();
}

void TShellTreeView::SetObjectTypes(TShellObjectTypes Types) {
  objectTypes_ = Types;
  Rebuild();
}

void TShellTreeView::SetRoot(std::string_view Root) {
  // Rebuild reads root_, so the new text has to be stored first and is put back if the rebuild
  // throws.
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
  if (AutoRefresh)
    tree_->StartWatching();
  else
    tree_->StopWatching();
}

void TShellTreeView::SetIndent(int Indent) {
  indent_ = Indent;
  static_cast<QTreeWidget*>(Widget())->setIndentation(Indent);
}

void TShellTreeView::SetShowRoot(bool Show) {
  showRoot_ = Show;
  // Switches the expanding marks of the top-level items; the items themselves stay.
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
  // Qt keeps the selection and the current item apart, so both are cleared.
  widget->clearSelection();
  widget->setCurrentItem(nullptr);
}

// nullopt means that the folder has no node or has not been listed; a folder listed and found
// empty gives an empty vector.
std::optional<std::vector<std::string>> TShellTreeView::ListedChildren(std::string_view Path) const {
  const QTreeWidgetItem* item = tree_->Find(Path);
  if (item == nullptr || !Listed(*item)) return std::nullopt;
  std::vector<std::string> names;
  for (int i = 0; i < item->childCount(); ++i) names.push_back(NameOf(*item->child(i)));
  return names;
}

bool TShellTreeView::Expanded(std::string_view Path) const {
  const QTreeWidgetItem* item = tree_->Find(Path);
  return item != nullptr && item->isExpanded();
}

// Throws for a folder without a node, where Expanded just answers false.
void TShellTreeView::SetExpanded(std::string_view Path, bool Expanded) {
  QTreeWidgetItem* item = tree_->Find(Path);
  if (item == nullptr) throw Exception("The folder tree holds no folder " + std::string(Path));
  item->setExpanded(Expanded);
}

std::string TShellTreeView::WatchedFolder() const { return tree_->WatchedFolder(); }

void TShellTreeView::ColorChanged() {
  TWinControl::ColorChanged();
  QPalette p = Widget()->palette();
  // Item views paint their background with the Base role, not Window.
  p.setColor(QPalette::Base, vcl::ToQColor(Color()));
  Widget()->setPalette(p);
}

bool TShellTreeView::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "ObjectTypes") {
    // The set is gathered whole first, so an unknown name throws before anything changes, and the
    // tree is rebuilt once.
    TShellObjectTypes types;
    for (const std::string& m : Value.AsSet()) {
      if (m == "otFolders")
        types.Include(otFolders);
      else if (m == "otNonFolders")
        types.Include(otNonFolders);
      else if (m == "otHidden")
        types.Include(otHidden);
      else
        throw EFormLoadError("unknown object type " + m);
    }
    SetObjectTypes(types);
  } else if (Name == "Root") {
    // A path comes as a string; a name such as rfDesktop may come as an identifier.
    SetRoot(Value.kind() == TPropertyValue::Kind::String ? Value.AsString() : Value.AsIdentifier());
  } else if (Name == "UseShellImages")
    SetUseShellImages(Value.AsBool());
  else if (Name == "AutoRefresh")
    SetAutoRefresh(Value.AsBool());
  else if (Name == "Indent")
    SetIndent(Value.AsInt());
  else if (Name == "RightClickSelect")
    SetRightClickSelect(Value.AsBool());
  else if (Name == "ShowRoot")
    SetShowRoot(Value.AsBool());
  else if (Name == "ReadOnly")
    SetReadOnly(Value.AsBool());
  else if (Name == "OnChange")
    OnChange = Context.EventHandler<TNotifyEvent>(Value);
  else
    return TWinControl::SetProperty(Name, Value, Context);
  return true;
}
