// The language dialog: the preselection, the base and credit of each item,
// mouse and arrow keys, and how it closes.
#include "language/dialoglan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "language/language_test_support.h"
#include "platform/vcl/rtl/loadstr.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/rtl/sysutils.h"
#include "platform/win32/program_start.h"

namespace {

using langtest::LanguageFixture;
using vcl::probe::Key;

// The expected values are written out by hand rather than taken from LanguageBaseOfItem, so a slip
// in that table or a reordered list shows as a mismatch. The last field says whether the block has
// a translator credit; English, German and Norwegian have none.
struct Item {
  const char* text;
  int base;
  bool credit;
};

// The list as the user sees it, top to bottom, with the block each item names.
constexpr std::array<Item, 21> kItems{{
    {"Bahasa Indonesia", 1400, true}, {"Chinese (simplified)", 1600, true},
    {"Chinese (traditional)", 100, true}, {"Czech", 1800, true},
    {"Danish", 1200, true}, {"Dutch", 1100, true},
    {"English", 200, false}, {"French", 400, true},
    {"German", 300, false}, {"Greek", 2000, true},
    {"Hebrew", 1900, true}, {"Hungarian", 800, true},
    {"Icelandic", 1500, true}, {"Italian", 1000, true},
    {"Japanese", 600, true}, {"Norwegian", 900, false},
    {"Polish", 1700, true}, {"Portuguese (Brazil)", 700, true},
    {"Portuguese (Portugal)", 1300, true}, {"Spanish", 500, true},
    {"Swedish", 2100, true},
}};

class LanguageDialog : public LanguageFixture {};

TEST_F(LanguageDialog, OpensWithEnglishSelectedAndNoCreditAndOkAnswersEnglish) {
  TDialogLanguage& dialog = MakeDialog();
  // The function given to WhenShown plays the user while Execute is in its modal loop, and what it
  // returns ends the showing. It must therefore be set before Execute is called.
  WhenShown([](TDialogLanguage& d) {
    EXPECT_EQ(d.ListBox1->ItemIndex(), 6);
    EXPECT_EQ(d.ListBox1->Items()[d.ListBox1->ItemIndex()], "English");
    EXPECT_EQ(d.LabelTranslator->Caption(), "");
    EXPECT_EQ(d.FLanguageBase, 200);
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  // If Execute did not set the base itself, this value would survive, because selecting English
  // from code does not run ListBox1Click.
  dialog.FLanguageBase = 1900;  // left from an earlier showing
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(TimesShown(), 1);
  EXPECT_EQ(dialog.FLanguageBase, 200);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(LanguageDialog, EveryItemSelectsItsBlockAndShowsItsCredit) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    EXPECT_EQ(d.ListBox1->Items().Count(), static_cast<int>(kItems.size()));
    for (int i = 0; i < static_cast<int>(kItems.size()); ++i) {
      const Item& item = kItems[static_cast<std::size_t>(i)];
      SCOPED_TRACE(item.text);
      EXPECT_EQ(d.ListBox1->Items()[i], item.text);
      // From an item with a credit, so that an emptied line shows.
      vcl::probe::ClickItem(*d.ListBox1, i == 14 ? 13 : 14);
      vcl::probe::ClickItem(*d.ListBox1, i);
      EXPECT_EQ(d.FLanguageBase, item.base);
      // The offset is written as a number on purpose of comparison: English gives 229 and Swedish
      // 2129, whatever TranslatorCreditOffset says.
      const std::string credit = LoadStr(item.base + 29);
      // Checks the text resources against the table, since the caption comparison alone would also
      // pass if a credit were missing.
      EXPECT_EQ(credit.empty(), !item.credit);
      EXPECT_EQ(d.LabelTranslator->Caption(), credit);
    }
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 2100);  // the last one clicked
}

TEST_F(LanguageDialog, JapaneseShowsItsCreditAndGermanEmptiesIt) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    langtest::ClickItem(d, "Japanese");
    EXPECT_EQ(d.FLanguageBase, 600);
    // A literal text, unlike the LoadStr comparisons elsewhere, so this also notices a wrong text
    // stored under 629.
    EXPECT_EQ(d.LabelTranslator->Caption(), "Tessaly 翻訳チーム（日本）");
    langtest::ClickItem(d, "German");
    EXPECT_EQ(d.FLanguageBase, 300);
    // German's credit number is 329. It loads as empty text, and setting that caption is what
    // clears the Japanese line.
    EXPECT_EQ(d.LabelTranslator->Caption(), "");
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 300);
}

TEST_F(LanguageDialog, ArrowKeysChangeTheBaseAndTheCreditAtEachStep) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    d.ListBox1->SetFocus();
    // Moving by key has to run ListBox1Click just as the mouse does; otherwise base and credit
    // would stay behind the highlighted item.
    vcl::probe::PressKey(*d.ListBox1, Key::Down);  // from English
    EXPECT_EQ(d.ListBox1->Items()[d.ListBox1->ItemIndex()], "French");
    EXPECT_EQ(d.FLanguageBase, 400);
    EXPECT_EQ(d.LabelTranslator->Caption(), LoadStr(429));
    EXPECT_NE(d.LabelTranslator->Caption(), "");
    vcl::probe::PressKey(*d.ListBox1, Key::Down);
    EXPECT_EQ(d.FLanguageBase, 300);  // German
    EXPECT_EQ(d.LabelTranslator->Caption(), "");
    vcl::probe::PressKey(*d.ListBox1, Key::Down);
    EXPECT_EQ(d.FLanguageBase, 2000);  // Greek
    EXPECT_EQ(d.LabelTranslator->Caption(), LoadStr(2029));
    // Going back up to German shows that the base follows the selection in both directions.
    vcl::probe::PressKey(*d.ListBox1, Key::Up);
    EXPECT_EQ(d.FLanguageBase, 300);
    vcl::probe::PressKey(*d.ListBox1, Key::Enter);  // OK is the default button
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 300);
}

TEST_F(LanguageDialog, CancelAnswersFalseAndKeepsTheBaseLastSelected) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    langtest::ClickItem(d, "French");
    vcl::probe::Click(*d.CancelBtn);
    return d.ModalResult();
  });
  EXPECT_FALSE(dialog.Execute());
  // Cancelling undoes nothing: the click on French already stored 400. A caller has to go by the
  // answer of Execute before it uses FLanguageBase.
  EXPECT_EQ(dialog.FLanguageBase, 400);
}

TEST_F(LanguageDialog, EscapeAndTheCloseBoxCancel) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    // The key goes to the list, not to the Cancel button, so the form has to pass Escape on.
    d.ListBox1->SetFocus();
    vcl::probe::PressKey(*d.ListBox1, Key::Escape);
    return d.ModalResult();
  });
  EXPECT_FALSE(dialog.Execute());
  // The second showing reuses the same dialog and needs its own user function, this time leaving
  // by the close box.
  WhenShown([](TDialogLanguage& d) {
    vcl::probe::CloseBox(d);
    return d.ModalResult();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(TimesShown(), 2);
}

TEST_F(LanguageDialog, ShowingAgainSelectsEnglishButKeepsTheCreditShown) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown(langtest::PickAndConfirm("Japanese"));
  ASSERT_TRUE(dialog.Execute());
  WhenShown([](TDialogLanguage& d) {
    EXPECT_EQ(d.ListBox1->Items()[d.ListBox1->ItemIndex()], "English");
    EXPECT_EQ(d.FLanguageBase, 200);
    // 629 is 600 + 29, the Japanese credit from the first showing. Execute resets the selection
    // and the base but not this line, so the credit and the base of 200 disagree until the user
    // picks an item.
    EXPECT_EQ(d.LabelTranslator->Caption(), LoadStr(629));
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 200);
}

TEST_F(LanguageDialog, NoSelectionKeepsTheBaseAndReloadsItsCredit) {
  TDialogLanguage& dialog = MakeDialog();
  WhenShown([](TDialogLanguage& d) {
    langtest::ClickItem(d, "Hebrew");
    // Set from code, so no click handler runs and the base stays at Hebrew's 1900.
    d.ListBox1->SetItemIndex(-1);
    d.LabelTranslator->SetCaption("stale");
    // Called directly with index -1. The range check skips the table, and the credit is loaded
    // again from the base already held, 1900 + 29, replacing the "stale" marker.
    d.ListBox1Click(d.ListBox1);
    EXPECT_EQ(d.FLanguageBase, 1900);
    EXPECT_EQ(d.LabelTranslator->Caption(), LoadStr(1929));
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 1900);
}

TEST_F(LanguageDialog, NewStartsTheEditorOnTheGuideBesideTheProgramAndStaysOpen) {
  TDialogLanguage& dialog = MakeDialog();
  std::vector<win32::ProgramStart> started;
  // A failed start, as without any editor: nothing is shown, the dialog goes on.
  win32::ScopedProgramStarter starter([&](const win32::ProgramStart& start) {
    started.push_back(start);
    // WinExec reports success with values above 31; 2 means that the file was not found.
    return UINT{2};
  });
  WhenShown([](TDialogLanguage& d) {
    langtest::ClickItem(d, "Polish");
    vcl::probe::Click(*d.Button1);
    // The second click shows that a failed start leaves the button working, and that each click
    // starts the editor anew.
    vcl::probe::Click(*d.Button1);
    EXPECT_TRUE(d.Visible());
    // Had the button set a modal result, the dialog would close and the selection could not be
    // confirmed afterwards.
    EXPECT_EQ(d.ModalResult(), mrNone);
    EXPECT_EQ(d.ListBox1->Items()[d.ListBox1->ItemIndex()], "Polish");
    EXPECT_EQ(d.FLanguageBase, 1700);
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FLanguageBase, 1700);
  ASSERT_EQ(started.size(), 2u);
  const std::string folder = ExtractFilePath(ParamStr(0));
  // With an empty folder the comparisons below would pass for a bare file name and prove nothing
  // about the path.
  ASSERT_FALSE(folder.empty());
  for (const win32::ProgramStart& start : started) {
    EXPECT_EQ(start.commandLine, "notepad.exe " + folder + "TRANSL.TXT");
    EXPECT_EQ(start.show, SW_SHOWNORMAL);
    // The editor is given the guide's whole path, blanks in the folder and all.
    EXPECT_EQ(start.arguments, std::vector<std::string>{folder + "TRANSL.TXT"});
  }
}

}  // namespace
