// The shell's folder tree on the real file system, in a home of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/testing/temporary_home.h"
#include "platform/vcl/vcl.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Drives a TShellTreeView, through its own calls and through its Qt widget, against real folders
// in a temporary home, and checks what it lists, selects, watches and changes on disk. Most tests
// make their folders first and then call Tree(), which puts a new tree on the fixture's shown
// form. Changes made on disk while the tree is up are awaited with Shows(), which keeps messages
// handled meanwhile. Node(), RightPress(), ContextMenu() and Action() play the user on the widget.
// The last test uses a form of its own, filled from a text description.
class ShellTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }

  void SetUp() override {
    desktop = home.Desktop().string();
    form.reset(new TForm(nullptr));
    form->SetBounds(0, 0, 400, 400);
    form->Show();
  }
  // The tree has no owner and is only parented to the form, so the fixture frees it, and does so
  // while its parent still exists. `home` is a member and goes later still, after both.
  void TearDown() override {
    tree.reset();
    form.reset();
  }

  // Called after a test has set up the disk, so the tree starts on those folders. A second call in
  // one test would destroy the first tree and leave earlier references dangling.
  TShellTreeView& Tree() {
    tree = std::make_unique<TShellTreeView>(nullptr);
    tree->SetParent(form.get());
    tree->SetBounds(8, 8, 300, 300);
    return *tree;
  }
  // Waits for the window thread to show what another program did.
  bool Shows(const std::function<bool()>& condition) {
    return vcl::testing::WaitFor(condition, [] { Application->ProcessMessages(); });
  }
  // Compares full paths, not shown names. A folder whose children are not listed counts as not
  // listing the child, so `!Lists(...)` alone does not prove that the folder itself is still
  // shown.
  static bool Lists(const TShellTreeView& t, const std::string& folder, const std::string& child) {
    const auto names = t.ListedChildren(folder);
    return names && std::find(names->begin(), names->end(), child) != names->end();
  }

  vcl::testing::TemporaryHome home;
  std::string desktop;
  std::unique_ptr<TForm, TFree> form;
  std::unique_ptr<TShellTreeView> tree;
};

TEST_F(ShellTree, StartsAtTheDesktopSelectedWithItsFoldersUnderIt) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha");
  const std::string beta = home.Folder(home.Desktop() / "beta");
  home.Folder(home.Desktop() / ".hidden");
  std::ofstream(home.Desktop() / "photo.jpg") << "x";
  TShellTreeView& t = Tree();
  EXPECT_EQ(t.Path(), desktop);
  EXPECT_TRUE(t.Expanded(desktop));
  // The home and the computer come ahead of the desktop's own folders. `.hidden` and `photo.jpg`
  // are absent because the default object types take in neither hidden folders nor files.
  EXPECT_EQ(t.ListedChildren(desktop), (Names{home.Home().string(), "computer:///", alpha, beta}));
  EXPECT_FALSE(t.ListedChildren("computer:///"));  // listed when first opened
  t.SetExpanded("computer:///", true);
  ASSERT_TRUE(t.ListedChildren("computer:///"));
  EXPECT_EQ(t.ListedChildren("computer:///")->front(), "/");
}

TEST_F(ShellTree, TheDesktopIsTheFolderThatTheUsersDesktopNames) {
  // The fixture read `desktop` in SetUp, before this call, so the expected path is built from
  // Home() instead.
  home.NameDesktop("Schreibtisch");
  EXPECT_EQ(Tree().Path(), (home.Home() / "Schreibtisch").string());
}

TEST_F(ShellTree, ObjectTypesSayWhatIsListed) {
  const std::string folder = home.Folder(home.Desktop() / "f");
  const std::string hidden = home.Folder(home.Desktop() / ".h");
  const std::string file = (home.Desktop() / "g.txt").string();
  std::ofstream(file) << "x";
  const std::string homePath = home.Home().string();
  struct Case {
    TShellObjectTypes types;
    Names listed;
  };
  const Case cases[] = {
      {{otFolders}, {homePath, "computer:///", folder}},
      {{otFolders, otHidden}, {homePath, "computer:///", hidden, folder}},
      {{otFolders, otNonFolders}, {homePath, "computer:///", folder, file}},
  };
  TShellTreeView& t = Tree();
  // One tree takes the sets in turn, so a set must replace the one before: the third row expects
  // `.h`, listed by the second, to be gone again.
  for (const Case& c : cases) {
    t.SetObjectTypes(c.types);
    EXPECT_EQ(t.ListedChildren(desktop), c.listed) << c.types.Bits();
  }
}

TEST_F(ShellTree, PathSelectsAFolderByTheDeepestWayAndOpensTheBranchesOnIt) {
  const std::string onDesktop = home.Folder(home.Desktop() / "Alpha" / "one" / "two");
  const std::string inHome = home.Folder(home.Home() / "Pictures" / "2026");
  const vcl::testing::TemporaryHome elsewhere;  // outside this home: only the computer leads there
  const std::string outside = elsewhere.Folder(elsewhere.Home() / "card");
  TShellTreeView& t = Tree();
  // The three paths need three ways in: from the desktop's node, from the home's node and from the
  // computer's. The first also lies below the computer's "/", yet its branch under the desktop is
  // the one expected.
  for (const std::string& path : {onDesktop, inHome, outside}) {
    // A trailing slash is accepted and dropped: ".../one/two/" is answered as ".../one/two".
    t.SetPath(path + "/");
    EXPECT_EQ(t.Path(), path);
  }
  EXPECT_TRUE(t.Expanded((home.Desktop() / "Alpha" / "one").string()));
  EXPECT_TRUE(t.Expanded((home.Home() / "Pictures").string()));
  EXPECT_TRUE(t.Expanded("computer:///"));
  // A path that does not exist throws and leaves the selection where the last successful call put
  // it.
  EXPECT_THROW(t.SetPath((home.Home() / "missing").string()), Exception);
  EXPECT_EQ(t.Path(), outside);
  t.ClearSelection();
  EXPECT_EQ(t.Path(), "");
}

TEST_F(ShellTree, FollowsSubfoldersThatAnotherProgramMakesAndRemovesInTheSelectedFolder) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha");
  const std::string open = home.Folder(home.Desktop() / "Alpha" / "open" / "inner");
  TShellTreeView& t = Tree();
  t.SetAutoRefresh(true);
  EXPECT_EQ(t.WatchedFolder(), desktop);
  // Selecting a folder moves the watch to it; until then the root was watched.
  t.SetPath(alpha);
  t.SetExpanded(alpha, true);
  // Opened before the change on disk, so that the refresh has an opened branch it could lose.
  t.SetExpanded((home.Desktop() / "Alpha" / "open").string(), true);
  EXPECT_EQ(t.WatchedFolder(), alpha);

  const std::string made = home.Folder(home.Desktop() / "Alpha" / "made");
  ASSERT_TRUE(Shows([&] { return Lists(t, alpha, made); }));
  // The branch that stays keeps its opened state and its nodes.
  EXPECT_TRUE(t.Expanded((home.Desktop() / "Alpha" / "open").string()));
  EXPECT_EQ(t.ListedChildren((home.Desktop() / "Alpha" / "open").string()), Names{open});

  fs::remove(made);
  ASSERT_TRUE(Shows([&] { return !Lists(t, alpha, made); }));
  EXPECT_EQ(t.Path(), alpha);
}

TEST_F(ShellTree, SwitchingAutoRefreshOnAgainWatchesTheRootAfresh) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha");
  TShellTreeView& t = Tree();
  t.SetAutoRefresh(true);
  t.SetPath(alpha);
  // Already on, but the call still moves the watch from Alpha back to the root without touching
  // the selection.
  t.SetAutoRefresh(true);
  EXPECT_EQ(t.WatchedFolder(), desktop);
  EXPECT_EQ(t.Path(), alpha);  // the selection stays
  // Made directly in the root, not in the selected Alpha, so its appearance shows that the root is
  // really watched and not merely reported.
  const std::string made = home.Folder(home.Desktop() / "Made");
  ASSERT_TRUE(Shows([&] { return Lists(t, desktop, made); }));
  t.SetAutoRefresh(false);
  EXPECT_EQ(t.WatchedFolder(), "");
}

TEST_F(ShellTree, FilesThatAnotherProgramMakesShowWhenTheTreeListsFiles) {
  TShellTreeView& t = Tree();
  t.SetObjectTypes({otFolders, otNonFolders});
  t.SetAutoRefresh(true);
  const std::string file = (home.Desktop() / "photo.jpg").string();
  std::ofstream(file) << "x";
  ASSERT_TRUE(Shows([&] { return Lists(t, desktop, file); }));
}

TEST_F(ShellTree, ASelectedFolderThatIsRemovedLeavesTheSelectionToTheFolderAbove) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha");
  TShellTreeView& t = Tree();
  t.SetAutoRefresh(true);
  t.SetPath(alpha);
  // The folder removed is the watched one itself, so both the selection and the watch have to move
  // up to the desktop.
  fs::remove(alpha);
  ASSERT_TRUE(Shows([&] { return !Lists(t, desktop, alpha); }));
  EXPECT_EQ(t.Path(), desktop);
  EXPECT_EQ(t.WatchedFolder(), desktop);
}

// Finds nodes at any depth by their exact shown text and takes the first match. It throws when
// there is none, since it answers a reference. A refresh or rename may replace nodes, so tests
// look a node up again instead of keeping it.
QTreeWidgetItem& Node(TShellTreeView& t, const char* shownName) {
  auto items = static_cast<QTreeWidget*>(t.Widget())->findItems(shownName, Qt::MatchExactly | Qt::MatchRecursive);
  if (items.isEmpty()) throw std::runtime_error(std::string("no node ") + shownName);
  return *items.first();
}

TEST_F(ShellTree, EditingANodesNameRenamesItsFolder) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha" / "inner");
  home.Folder(home.Desktop() / "Taken");
  std::vector<std::string> boxes;
  // Answers each modal request with its default while in scope, so an error box cannot hold up the
  // test, and keeps the texts for counting.
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    boxes.push_back(r.text);
    return r.defaultAnswer;
  });
  TShellTreeView& t = Tree();
  t.SetPath((home.Desktop() / "Alpha").string());
  Node(t, "Alpha").setText(0, "Gamma");  // what the in-place editor commits
  EXPECT_TRUE(fs::is_directory(home.Desktop() / "Gamma" / "inner"));
  EXPECT_FALSE(fs::exists(home.Desktop() / "Alpha"));
  EXPECT_EQ(t.Path(), (home.Desktop() / "Gamma").string());
  EXPECT_TRUE(boxes.empty());

  // A name already in use, one with a path separator and an empty one: each must leave the folder
  // alone and put the old text back in the node.
  for (const char* bad : {"Taken", "a/b", ""}) {
    Node(t, "Gamma").setText(0, bad);
    EXPECT_TRUE(fs::is_directory(home.Desktop() / "Gamma")) << bad;
    EXPECT_EQ(Node(t, "Gamma").text(0), "Gamma") << bad;
  }
  EXPECT_EQ(boxes.size(), 3u);  // the standard error box, once each
  t.SetReadOnly(true);
  EXPECT_EQ(static_cast<QTreeWidget*>(t.Widget())->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// visualItemRect answers viewport coordinates, so the event goes to the viewport, not to the tree
// widget. The item needs a laid-out place, hence the ProcessEvents() in the tests beforehand.
// sendEvent returns after delivery, so the selection can be checked at once.
void RightPress(TShellTreeView& t, QTreeWidgetItem& item) {
  auto* widget = static_cast<QTreeWidget*>(t.Widget());
  const QPoint at = widget->visualItemRect(&item).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget->viewport(), &press);
}

TEST_F(ShellTree, ARightClickSelectsOnlyWithRightClickSelect) {
  home.Folder(home.Desktop() / "Alpha");
  TShellTreeView& t = Tree();
  vcl::probe::ProcessEvents();
  RightPress(t, Node(t, "Alpha"));
  EXPECT_EQ(t.Path(), desktop);
  t.SetRightClickSelect(true);
  RightPress(t, Node(t, "Alpha"));
  EXPECT_EQ(t.Path(), (home.Desktop() / "Alpha").string());
}

// A right-click as the window system reports it: the press, then the request for the menu.
QMenu& ContextMenu(TShellTreeView& t, QTreeWidgetItem& item) {
  RightPress(t, item);
  auto* widget = static_cast<QTreeWidget*>(t.Widget());
  const QPoint at = widget->visualItemRect(&item).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->viewport()->mapToGlobal(at));
  QApplication::sendEvent(widget->viewport(), &event);
  // Looked for as soon as the event returns, so the tree must open its menu as a child of the
  // widget without waiting there for a choice.
  auto* menu = widget->findChild<QMenu*>();
  if (menu == nullptr) throw std::runtime_error("no context menu");
  return *menu;
}

QAction& Action(QMenu& menu, const char* text) {
  for (QAction* a : menu.actions())
    if (a->text() == text) return *a;
  throw std::runtime_error(std::string("no action ") + text);
}

TEST_F(ShellTree, TheContextMenuMakesANewFolderAndOffersWhatTheNodeAllows) {
  const std::string alpha = home.Folder(home.Desktop() / "Alpha");
  // Takes the default name in advance, so the new folder has to become "New Folder (2)".
  home.Folder(home.Desktop() / "Alpha" / "New Folder");
  TShellTreeView& t = Tree();
  t.SetRightClickSelect(true);
  vcl::probe::ProcessEvents();
  QMenu& menu = ContextMenu(t, Node(t, "Alpha"));
  EXPECT_TRUE(Action(menu, "Rename").isEnabled());
  Action(menu, "New Folder").trigger();
  const std::string made = (home.Desktop() / "Alpha" / "New Folder (2)").string();
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(t.Path(), made);  // selected, its name open for editing
  auto* editor = t.Widget()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "New Folder (2)");

  // The computer's node stands for no folder on disk, so nothing can be made in it or renamed.
  QMenu& computer = ContextMenu(t, Node(t, "Computer"));
  EXPECT_FALSE(Action(computer, "New Folder").isEnabled());
  EXPECT_FALSE(Action(computer, "Rename").isEnabled());
  t.SetReadOnly(true);
  // Read-only blocks the entries that change the disk, while "Open" stays available.
  QMenu& readOnly = ContextMenu(t, Node(t, "Alpha"));
  EXPECT_FALSE(Action(readOnly, "New Folder").isEnabled());
  EXPECT_FALSE(Action(readOnly, "Rename").isEnabled());
  EXPECT_TRUE(Action(readOnly, "Open").isEnabled());
}

// `ClassName` and the field name `Tree1` match the names in the description below; Bind() ties
// that component to the field, which stays null until a description is loaded.
class TTreeForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TTreeForm";
  using TForm::TForm;
  TShellTreeView* Tree1 = nullptr;
  static void Bind(TFormBinder<TTreeForm>& b) { VCL_COMPONENT(b, Tree1); }
};

TEST_F(ShellTree, AFormDescriptionSetsItsProperties) {
  const std::unique_ptr<TTreeForm, TFree> owned(new TTreeForm(nullptr));
  TTreeForm& f = *owned;
  TFormBinder<TTreeForm> binder(f);
  TTreeForm::Bind(binder);
  // Bounds, UseShellImages and TabOrder have no expectation of their own below; the load just has
  // to accept them.
  vcl::LoadFormFromText(f, "TTreeForm", R"(object TreeForm: TTreeForm
  object Tree1: TShellTreeView
    Bounds = 8, 28, 313, 197
    ObjectTypes = [otFolders, otHidden]
    Root = "rfMyComputer"
    UseShellImages = False
    AutoRefresh = False
    Indent = 19
    ParentColor = False
    RightClickSelect = True
    ShowRoot = False
    TabOrder = 2
  end
end
)",
                        binder.Bindings());
  ASSERT_NE(f.Tree1, nullptr);
  // The root named "rfMyComputer" becomes the computer's node, which is also the starting
  // selection.
  EXPECT_EQ(f.Tree1->Path(), "computer:///");
  EXPECT_EQ(f.Tree1->ObjectTypes(), (TShellObjectTypes{otFolders, otHidden}));
  EXPECT_EQ(f.Tree1->Indent(), 19);
  EXPECT_FALSE(f.Tree1->ShowRoot());
  EXPECT_TRUE(f.Tree1->RightClickSelect());
  EXPECT_FALSE(f.Tree1->AutoRefresh());
  EXPECT_EQ(f.Tree1->Color(), clWindow);  // its own window colour, not the form's face
  EXPECT_THROW(
      vcl::LoadFormFromText(f, "TTreeForm",
                            "object T: TTreeForm\n  object Tree1: TShellTreeView\n    Root = \"nowhere\"\n  end\nend\n",
                            binder.Bindings()),
      Exception);
}

}  // namespace
