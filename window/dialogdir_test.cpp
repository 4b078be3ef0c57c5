// The destination folder chooser behind "...", in a home of the test's own.
#include "window/dialogdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/modal/modal.h"
#include "platform/testing/param_name.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/testing/temporary_home.h"
#include "platform/win32/described_machine.h"
#include "window/main.h"
#include "window/window_test_support.h"

namespace {

// The user presses OK.
TModalResult Confirm(TDialogSelectDir& d) {
  d.OKBtn->Click();
  // Choose passes this value on as the answer to the modal showing, so it ends the chooser just as
  // the click did.
  return d.ModalResult();
}

// Creates both windows for each test and drives the chooser through the main window's button, so
// that Execute and the handler that fills the edit are tested together.
class Chooser : public WindowTest {
 protected:
  void SetUp() override {
    Application->CreateForm(MainForm);
    Application->CreateForm(DialogSelectDir);
    desktop_ = home_.Desktop().string();
  }
  void TearDown() override {
    delete DialogSelectDir;
    delete MainForm;
    // The pointers are globals that outlive the fixture; clearing them keeps the next test from
    // seeing deleted windows.
    DialogSelectDir = nullptr;
    MainForm = nullptr;
  }

  // Presses "..." while `user` acts in the shown chooser and answers its modal result.
  void Choose(std::function<TModalResult(TDialogSelectDir&)> user) {
    // One answerer serves two kinds of request: the chooser itself goes to `user`, while message
    // boxes are recorded in boxes_ and given their default answer.
    modal::ScopedAnswerer answerer([&](const modal::Request& r) {
      if (r.origin != modal::Origin::Form) {
        boxes_.push_back(r.text);
        return r.defaultAnswer;
      }
      EXPECT_EQ(r.form, DialogSelectDir);
      EXPECT_EQ(r.caption, "Choose directory...");
      ++showings_;
      return user(*static_cast<TDialogSelectDir*>(r.form));
    });
    MainForm->Button3->Click();
  }
  vcl::testing::TemporaryHome home_;  // before the chooser reads the desktop
  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  // Declared after machine_, which it refers to, so it is destroyed first.
  win32::ScopedMachine installed_{machine_};
  std::string desktop_;
  int showings_ = 0;
  std::vector<std::string> boxes_;
};

// Nothing is selected before OK, so the result is the path at which the tree starts.
TEST_F(Chooser, OkAtTheFirstShowingGivesTheDesktopFolder) {
  Choose([&](TDialogSelectDir& d) {
    EXPECT_EQ(d.ShellTreeView1->WatchedFolder(), desktop_);  // watching from the first showing
    return Confirm(d);
  });
  EXPECT_EQ(showings_, 1);
  EXPECT_EQ(DialogSelectDir->FSelectedDir, desktop_);
  EXPECT_EQ(MainForm->EditDestPath->Text(), desktop_);
  EXPECT_FALSE(DialogSelectDir->Visible());
}

// The ways of closing the chooser, as the user takes them.
struct Closing {
  const char* way;
  std::function<void(TDialogSelectDir&)> act;
  TModalResult result;
};

class ChooserClosing : public Chooser, public ::testing::WithParamInterface<Closing> {};

TEST_P(ChooserClosing, OnlyCancelLeavesTheEditAndTheLastChoiceAlone) {
  const std::string first = home_.Folder(home_.Desktop() / "First");
  const std::string second = home_.Folder(home_.Desktop() / "Second");
  Choose([&](TDialogSelectDir& d) {
    d.ShellTreeView1->SetPath(first);
    return Confirm(d);
  });
  // A text that differs from both folders, so that an untouched edit can be told from one refilled
  // with the previous choice.
  MainForm->EditDestPath->SetText("/typed/by/hand");
  Choose([&](TDialogSelectDir& d) {
    // The second folder is selected even when the chooser is then cancelled. Execute must return
    // before it copies the path, leaving `first` in FSelectedDir.
    d.ShellTreeView1->SetPath(second);
    GetParam().act(d);
    EXPECT_EQ(d.ModalResult(), GetParam().result) << GetParam().way;
    return d.ModalResult();
  });
  const bool taken = GetParam().result == mrOk;
  EXPECT_EQ(DialogSelectDir->FSelectedDir, taken ? second : first) << GetParam().way;
  EXPECT_EQ(MainForm->EditDestPath->Text(), taken ? second : "/typed/by/hand") << GetParam().way;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChooserClosing,
    ::testing::Values(
        Closing{"OK", [](TDialogSelectDir& d) { d.OKBtn->Click(); }, mrOk},
        Closing{"Enter", [](TDialogSelectDir& d) { vcl::probe::PressKey(*d.ShellTreeView1, vcl::probe::Key::Enter); },
                mrOk},
        Closing{"Cancel", [](TDialogSelectDir& d) { d.CancelBtn->Click(); }, mrCancel},
        Closing{"Escape", [](TDialogSelectDir& d) { vcl::probe::PressKey(*d.ShellTreeView1, vcl::probe::Key::Escape); },
                mrCancel},
        Closing{"close box", [](TDialogSelectDir& d) { vcl::probe::CloseBox(d); }, mrCancel}),
    [](const auto& info) { return testing_names::ParamName(info.param.way); });

TEST_F(Chooser, WhateverTheTreeAnswersGoesIntoTheEditUnchecked) {
  struct Case {
    const char* what;
    std::function<void(TShellTreeView&)> select;
    std::string path;
  };
  const Case cases[] = {
      {"no folder selected", [](TShellTreeView& t) { t.ClearSelection(); }, ""},
      {"the computer", [](TShellTreeView& t) { t.SetPath("computer:///"); }, "computer:///"},
      {"the root of the file system", [](TShellTreeView& t) { t.SetPath("/"); }, "/"},
  };
  for (const Case& c : cases) {
    // Reset for each case, so that even the empty path of the first one shows up as a change.
    MainForm->EditDestPath->SetText("/before");
    Choose([&](TDialogSelectDir& d) {
      c.select(*d.ShellTreeView1);
      return Confirm(d);
    });
    EXPECT_EQ(DialogSelectDir->FSelectedDir, c.path) << c.what;
    EXPECT_EQ(MainForm->EditDestPath->Text(), c.path) << c.what;
  }
}

// Selection, expanded folders and window position survive between showings, but the watch does
// not: Execute turns AutoRefresh on again, which starts it at the root. The second showing thus
// has `deep` selected while the desktop is watched.
TEST_F(Chooser, ASecondUseComesUpWhereTheFirstLeftItAndWatchesTheRootAfresh) {
  const std::string deep = home_.Folder(home_.Desktop() / "Cards" / "2026" / "June");
  Choose([&](TDialogSelectDir& d) {
    d.SetBounds(10, 20, d.Width(), d.Height());  // the user moves it
    d.ShellTreeView1->SetPath(deep);
    EXPECT_EQ(d.ShellTreeView1->WatchedFolder(), deep);
    return Confirm(d);
  });
  MainForm->EditDestPath->SetText(desktop_);  // does not move the selection
  Choose([&](TDialogSelectDir& d) {
    EXPECT_EQ(d.Left(), 10);
    EXPECT_EQ(d.Top(), 20);
    EXPECT_EQ(d.ShellTreeView1->Path(), deep);
    EXPECT_TRUE(d.ShellTreeView1->Expanded((home_.Desktop() / "Cards" / "2026").string()));
    EXPECT_EQ(d.ShellTreeView1->WatchedFolder(), desktop_);
    d.CancelBtn->Click();
    return d.ModalResult();
  });
  EXPECT_EQ(showings_, 2);
}

TEST_F(Chooser, AFolderThatAnotherProgramMakesInTheSelectedOneShowsWhileTheChooserIsUp) {
  const std::string cards = home_.Folder(home_.Desktop() / "Cards");
  bool shown = false;
  Choose([&](TDialogSelectDir& d) {
    d.ShellTreeView1->SetPath(cards);
    // The folder is expanded so that its children are listed and the new one can appear among
    // them.
    d.ShellTreeView1->SetExpanded(cards, true);
    const std::string made = home_.Folder(home_.Desktop() / "Cards" / "Made");
    // The change arrives through messages, so the wait keeps processing them between checks. The
    // result is kept outside the callback and tested once the chooser has closed.
    shown = vcl::testing::WaitFor(
        [&] {
          const auto names = d.ShellTreeView1->ListedChildren(cards);
          return names && std::find(names->begin(), names->end(), made) != names->end();
        },
        [] { Application->ProcessMessages(); });
    return Confirm(d);
  });
  EXPECT_TRUE(shown);
}

TEST_F(Chooser, AnErrorWhileTheChooserIsUpEndsTheClickInTheErrorBox) {
  MainForm->EditDestPath->SetText("/before");
  // The exception leaves ShowModal inside Execute, before FSelectedDir or the edit is written. It
  // ends in a message box, which the same answerer records, with a full stop added to the text.
  Choose([](TDialogSelectDir&) -> TModalResult { throw Exception("no window for the chooser"); });
  EXPECT_EQ(MainForm->EditDestPath->Text(), "/before");
  EXPECT_EQ(boxes_, std::vector<std::string>{"no window for the chooser."});
  EXPECT_FALSE(DialogSelectDir->Visible());
}

}  // namespace
