// The language tests' fixture: the class library and the string table, a
// described machine for the main window, the language dialog, and the user's
// actions in the dialog, played while it is shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "language/dialoglan.h"
#include "platform/modal/modal.h"
#include "platform/vcl/forms/probe.h"
#include "platform/win32/described_machine.h"
#include "window/main.h"

namespace langtest {

// What the user does in the shown dialog; it answers the modal result.
using UserInDialog = std::function<TModalResult(TDialogLanguage&)>;

class LanguageFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  // The language dialog alone.
  TDialogLanguage& MakeDialog();
  // The main window, then the language dialog, as the program makes them.
  TMainForm& MakeWindow();
  // Shows the window and lets it handle its messages, its first activation
  // among them.
  void ShowWindow(TMainForm& form);

  // From now on every showing of the dialog is answered by `user`.
  void WhenShown(UserInDialog user);
  int TimesShown() const { return shown_; }

  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  win32::ScopedMachine installed_{machine_};

 private:
  UserInDialog user_;
  int shown_ = 0;
  std::unique_ptr<modal::ScopedAnswerer> answerer_;
};

// The user's actions, for WhenShown.
UserInDialog PickAndConfirm(std::string_view item);  // clicks the item, then OK
UserInDialog Cancel();                                 // clicks Cancel
// Clicks the list item of that text.
void ClickItem(TDialogLanguage& dialog, std::string_view item);

}  // namespace langtest
