/*
 * Starts the class library once per suite and plays the user in modal dialogs. WhenShown stores a
 * function; when the program shows the language dialog, the answerer counts the showing, lets
 * waiting messages run and calls that function, whose value becomes the modal result. Tests make
 * the dialog and call WhenShown before it is shown, otherwise they fail.
 */
#include "language/language_test_support.h"

#include "platform/vcl/rtl/loadstr.h"
#include "resources/strings/string_table.h"

namespace langtest {
namespace {
std::unique_ptr<vcl::VclStartup> startup;
}

void LanguageFixture::SetUpTestSuite() {
  // Static, so that the arguments stay valid as long as startup does.
  static int argc = 1;
  static char name[] = "language_test";
  static char* argv[] = {name, nullptr};
  startup = std::make_unique<vcl::VclStartup>(argc, argv);
  InstallStringTable(StringTable());
}

void LanguageFixture::TearDownTestSuite() { startup.reset(); }

void LanguageFixture::SetUp() {
  machine_.AddDrive({.letter = 'C', .type = DRIVE_FIXED});
  answerer_ = std::make_unique<modal::ScopedAnswerer>([this](const modal::Request& r) {
    // Any other modal request fails the test but gets its escape answer, so the run goes on.
    if (r.origin != modal::Origin::Form || r.form != DialogLanguage) {
      ADD_FAILURE() << "unexpected modal request: " << r.caption;
      return r.escapeAnswer;
    }
    ++shown_;
    if (!user_) {
      ADD_FAILURE() << "the language dialog came up unasked for";
      return static_cast<int>(mrCancel);
    }
    vcl::probe::ProcessEvents();
    return static_cast<int>(user_(*DialogLanguage));
  });
}

TDialogLanguage& LanguageFixture::MakeDialog() {
  Application->CreateForm(DialogLanguage);
  return *DialogLanguage;
}

TMainForm& LanguageFixture::MakeWindow() {
  Application->CreateForm(MainForm);
  Application->CreateForm(DialogLanguage);
  return *MainForm;
}

void LanguageFixture::ShowWindow(TMainForm& form) {
  form.Show();
  vcl::probe::ProcessEvents();
}

void LanguageFixture::WhenShown(UserInDialog user) { user_ = std::move(user); }

void ClickItem(TDialogLanguage& dialog, std::string_view item) {
  const int index = dialog.ListBox1->Items().IndexOf(item);
  ASSERT_GE(index, 0) << item;
  vcl::probe::ClickItem(*dialog.ListBox1, index);
}

UserInDialog PickAndConfirm(std::string_view item) {
  // Keeps only a view: the text must outlive the function.
  return [item](TDialogLanguage& dialog) {
    ClickItem(dialog, item);
    vcl::probe::Click(*dialog.OKBtn);
    return dialog.ModalResult();
  };
}

UserInDialog Cancel() {
  return [](TDialogLanguage& dialog) {
    vcl::probe::Click(*dialog.CancelBtn);
    return dialog.ModalResult();
  };
}

}  // namespace langtest
