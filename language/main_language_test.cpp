// Applying a language to the main window at its first activation: texts,
// fonts and character sets on both tabs, and what stays as designed.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "language/language_test_support.h"
#include "platform/testing/param_name.h"
#include "platform/vcl/rtl/loadstr.h"
#include "window/dialogdir.h"
#include "window/main.h"

namespace {

using langtest::LanguageFixture;

// The components that take a text of the block, with its offset.
struct Treated {
  const char* name;
  int offset;
};
// Offsets 12 and 13 are absent because they belong to the two tab sheets, which keep their face
// and height and are checked separately. A string's number is the language's base plus the offset:
// Japanese has base 600, so ButtonStart takes string 627.
constexpr std::array<Treated, 27> kTreated{{
    {"LabelTSYis", 0},           {"LabelDesignedFor", 1},      {"LabelSystemRequirements", 2},
    {"LabelMemoryCardReader", 3}, {"LabelHowToUse", 4},         {"LabelSelectDrive", 5},
    {"LabelChooseDestDrive", 6}, {"LabelPressStart", 7},       {"LabelThisIsFreeware", 8},
    {"LabelCopyright", 9},       {"LabelQuestions", 10},       {"LabelThanksTo", 11},
    {"LabelDrive", 14},          {"LabelMedia", 15},           {"LabelBytesPerSec", 16},
    {"LabelCapacity", 17},       {"LabelStatus", 18},          {"LabelDestPath", 19},
    {"LabelPrefix", 20},         {"LabelRetries", 21},         {"LabelSecAtOnce", 22},
    {"LabelProgress", 23},       {"LabelImagesFound", 24},     {"LabelErrors", 25},
    {"LabelCurrSec", 26},        {"ButtonStart", 27},          {"ButtonCancel", 28},
}};
// Labels expected to be bold in the design. They stay bold in every tested language except those
// whose row has boldCleared set, the ones with base 100 or 600.
constexpr std::array<const char*, 5> kBoldAtDesign{"LabelTSYis", "LabelMedia", "LabelBytesPerSec", "LabelCapacity",
                                                   "LabelStatus"};
// Controls that no language touches but that follow their tab sheet's font.
constexpr std::array<const char*, 16> kFollowingTheirSheet{
    "LabelInfoMedia",   "LabelInfoBytesPerSec", "LabelInfoCapacity",    "LabelInfoStatus",
    "LabelInfoReadErrors", "LabelInfoImagesFound", "LabelInfoCurrentSector", "EditDestPath",
    "EditFilenamePrefix", "SpinEditRetryCount",  "SpinEditSecAtOnce",    "ListBoxDrives",
    "Button3",          "LabelVer",             "LabelWindowsVersions", "LabelMediaTypes"};
// Neither in the steps of ApplyLanguage nor following their sheet's font, so even the charset of
// the chosen language must not reach them.
constexpr std::array<const char*, 2> kLinks{"LabelHTMLaddress", "LabeleMail"};

// A missing component and one that is not a control both end in the throw, so a wrong name in the
// tables above fails the test with that name instead of dereferencing null.
TControl& Control(TMainForm& form, const char* name) {
  auto* control = dynamic_cast<TControl*>(form.FindComponent(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

// Everything a language may change on a control.
struct Look {
  std::string name, caption, face;
  int height;
  int charset;
  TColor color;
  bool bold;
  bool parentFont;
  // Compares every member, so a field added to Look joins the before-and-after comparison by
  // itself, provided LookOf fills it.
  bool operator==(const Look&) const = default;
};
// Takes the controls in component order and skips components that are not controls. Two results
// compare equal only if the order is the same too, which holds for one form whose components stay
// as they are.
std::vector<Look> LookOf(TMainForm& form) {
  std::vector<Look> looks;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(form.Components(i)))
      looks.push_back({c->Name(), c->Caption(), c->Font().Name(), c->Font().Height(), c->Font().Charset(),
                       c->Font().Color(), c->Font().Style().Contains(fsBold), c->ParentFont()});
  return looks;
}

class ApplyingALanguage : public LanguageFixture {};

TEST_F(ApplyingALanguage, CancelChangesNothingAndShowsThePagesAgain) {
  TMainForm& form = MakeWindow();
  // Taken before ShowWindow, because the first activation inside it already runs the language
  // dialog.
  const std::vector<Look> before = LookOf(form);
  bool pagesHiddenMeanwhile = false;
  WhenShown([&](TDialogLanguage& d) {
    // Looked at from inside the dialog, the only moment between the Hide and the Show of
    // ApplyLanguage. The result is kept in a flag and checked once the window is back.
    pagesHiddenMeanwhile = !form.PageControl->Visible() && !form.ButtonStart->Showing();
    // An item is picked before Cancel so that the test also proves that a selection without OK is
    // not applied.
    langtest::ClickItem(d, "Japanese");
    vcl::probe::Click(*d.CancelBtn);
    return d.ModalResult();
  });
  ShowWindow(form);
  EXPECT_EQ(TimesShown(), 1);
  EXPECT_TRUE(pagesHiddenMeanwhile);
  EXPECT_TRUE(form.PageControl->Visible());
  // FCharset is assigned only after the dialog was confirmed. Even a Latin language would leave
  // DEFAULT_CHARSET here, which is 1, so 0 shows that the branch was not entered.
  EXPECT_EQ(form.FCharset, 0);
  EXPECT_EQ(LookOf(form), before);
  EXPECT_EQ(form.LabelTSYis->Caption(), "Tessaly is a data recovery tool for digital images.");
  EXPECT_EQ(form.LabelChooseDestDrive->Caption(), "2. Choose destination drive for the images to be recovered");
}

TEST_F(ApplyingALanguage, TheLanguageIsAskedForAtTheFirstActivationOnly) {
  TMainForm& form = MakeWindow();
  int activations = 0;
  TNotifyEvent formActivate = form.OnActivate;
  ASSERT_TRUE(formActivate);
  // Wraps the handler saved above, so activations are counted while FormActivate still runs.
  // Replacing it without the inner call would keep the dialog from being shown at all.
  form.OnActivate = [&](TObject* sender) {
    ++activations;
    formActivate(sender);
  };
  WhenShown(langtest::PickAndConfirm("Japanese"));
  ShowWindow(form);
  ASSERT_EQ(TimesShown(), 1);
  ASSERT_EQ(form.ButtonStart->Caption(), "&開始");

  // Back from another window, as after the folder chooser or another program.
  Application->CreateForm(DialogSelectDir);
  TForm* other = DialogSelectDir;
  // The answer is now a different language: a second asking would turn the start button's caption
  // from "&開始" into "&Start" as well as raise the count, which runs on across WhenShown.
  WhenShown(langtest::PickAndConfirm("German"));
  for (int i = 0; i < 2; ++i) {
    other->Show();
    vcl::probe::ProcessEvents();
    other->Hide();
    form.Hide();
    ShowWindow(form);
  }
  // One activation from the first showing and at least one from each of the two rounds. Without
  // this check the test would also pass if the window had never been activated again. It is a
  // lower bound because closing the dialog can activate the window too.
  EXPECT_GE(activations, 3);
  EXPECT_EQ(TimesShown(), 1);
  EXPECT_EQ(form.ButtonStart->Caption(), "&開始");
  EXPECT_TRUE(form.PageControl->Visible());
}

struct Language {
  const char* item;
  int base;
  const char* face;
  int height;
  int charset;
  bool boldCleared;
  // The tab and button captions the user sees, where they are worth spelling out.
  const char* recoverTab;
  const char* helpTab;
  const char* start;
  const char* cancel;
};

// GoogleTest finds this by argument-dependent lookup and prints the item's name for a failing
// parameter instead of the bytes of the struct.
void PrintTo(const Language& language, std::ostream* os) { *os << language.item; }

class EachLanguage : public LanguageFixture, public ::testing::WithParamInterface<Language> {};

TEST_P(EachLanguage, TextsAndFontsOfBothTabs) {
  const Language& lang = GetParam();
  TMainForm& form = MakeWindow();
  // The answer must be in place before ShowWindow, since the dialog opens during that call.
  WhenShown(langtest::PickAndConfirm(lang.item));
  ShowWindow(form);
  ASSERT_EQ(TimesShown(), 1);
  EXPECT_EQ(form.FCharset, lang.charset);
  EXPECT_TRUE(form.PageControl->Visible());

  // The page control draws the tab captions: it takes the charset only.
  EXPECT_EQ(form.PageControl->Font().Charset(), lang.charset);
  EXPECT_EQ(form.PageControl->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form.PageControl->Font().Height(), -11);
  const std::array<std::pair<TTabSheet*, int>, 2> sheets{{{form.TabSheetRecover, 12}, {form.TabSheetHelp, 13}}};
  for (const auto& [sheet, offset] : sheets) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(sheet->Caption(), LoadStr(lang.base + offset));
    EXPECT_EQ(sheet->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(sheet->Font().Height(), -11);
    EXPECT_EQ(sheet->Font().Charset(), lang.charset);
    EXPECT_TRUE(sheet->Font().Style().Empty());
  }
  // Only recoverTab is tested, so a row must give all four captions or leave all four null; a null
  // among the others would be compared with a string.
  if (lang.recoverTab != nullptr) {
    EXPECT_EQ(form.TabSheetRecover->Caption(), lang.recoverTab);
    EXPECT_EQ(form.TabSheetHelp->Caption(), lang.helpTab);
    EXPECT_EQ(form.ButtonStart->Caption(), lang.start);
    EXPECT_EQ(form.ButtonCancel->Caption(), lang.cancel);
  }

  for (const Treated& t : kTreated) {
    SCOPED_TRACE(t.name);
    TControl& c = Control(form, t.name);
    EXPECT_EQ(c.Caption(), LoadStr(lang.base + t.offset));
    // The comparison above would also hold if both sides were empty.
    EXPECT_NE(c.Caption(), "");
    EXPECT_EQ(c.Font().Name(), lang.face);
    EXPECT_EQ(c.Font().Height(), lang.height);
    EXPECT_EQ(c.Font().Charset(), lang.charset);
    EXPECT_FALSE(c.ParentFont());
  }
  // For Japanese boldCleared is true, so bold must be gone; for German it is false and bold must
  // have survived the new face and height.
  for (const char* name : kBoldAtDesign)
    EXPECT_EQ(Control(form, name).Font().Style().Contains(fsBold), !lang.boldCleared) << name;
  EXPECT_EQ(form.LabelHowToUse->Font().Color(), clBlue);  // their own look but for the style
  EXPECT_TRUE(form.ButtonStart->Font().Style().Empty());

  for (const char* name : kFollowingTheirSheet) {
    SCOPED_TRACE(name);
    TControl& c = Control(form, name);
    // These take their charset through the sheet alone. Setting a font property on one of them
    // directly would detach it and fail here.
    EXPECT_TRUE(c.ParentFont());
    EXPECT_EQ(c.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(c.Font().Height(), -11);
    EXPECT_EQ(c.Font().Charset(), lang.charset);
  }
  for (const char* name : kLinks) {
    SCOPED_TRACE(name);
    TControl& c = Control(form, name);
    EXPECT_EQ(c.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(c.Font().Height(), -11);
    // Only the languages with a script charset put this to the test: under Hebrew the sheet has
    // HEBREW_CHARSET while the links keep DEFAULT_CHARSET.
    EXPECT_EQ(c.Font().Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(c.Font().Color(), clNavy);
  }
  EXPECT_EQ(form.LabelHTMLaddress->Caption(), "http://www.example.org/tessaly/");
  EXPECT_EQ(form.LabeleMail->Caption(), "tessaly@example.org");
  EXPECT_EQ(form.LabelVer->Caption(), "V1.47 - ");
  EXPECT_EQ(form.LabelWindowsVersions->Caption(), "Windows(R) 9X, ME, NT, 2000 or XP");
  EXPECT_EQ(form.Caption(), "Tessaly");
}

// Covers the five rows of ScriptFonts and three languages that fall through to LatinFont. Face,
// height and charset are written out here rather than taken from the program's table, so a changed
// row there fails. A language given its own font row needs a row here as well.
INSTANTIATE_TEST_SUITE_P(
    Languages, EachLanguage,
    ::testing::Values(
        Language{"English", 200, "MS Sans Serif", 13, DEFAULT_CHARSET, false, "Recover images", "Help", "&Start",
                 "&Cancel"},
        Language{"German", 300, "MS Sans Serif", 13, DEFAULT_CHARSET, false, "Bilder wiederherstellen", "Hilfe",
                 "&Start", "&Abbruch"},
        Language{"Italian", 1000, "MS Sans Serif", 13, DEFAULT_CHARSET, false, "Recupera immagini", "Guida",
                 "A&vvia", "&Annulla"},
        Language{"Japanese", 600, "Default", 13, SHIFTJIS_CHARSET, true, "画像復元", "ヘルプ", "&開始", "&中止"},
        Language{"Chinese (traditional)", 100, "Default", 19, CHINESEBIG5_CHARSET, true, nullptr, nullptr,
                 nullptr, nullptr},
        Language{"Chinese (simplified)", 1600, "Default", 19, GB2312_CHARSET, false, "恢复图像", "帮助",
                 "开始&S", "取消&C"},
        Language{"Hebrew", 1900, "Default", 19, HEBREW_CHARSET, false, nullptr, nullptr, nullptr, nullptr},
        Language{"Greek", 2000, "Default", 13, GREEK_CHARSET, false, "Ανάκτηση φωτογραφιών", "Βοήθεια",
                 "&Εκκίνηση", "&Άκυρο"}),
    [](const auto& info) { return testing_names::ParamName(info.param.item); });

TEST_F(ApplyingALanguage, EnglishTakesTheBlocksTextsOverTheDesignCaptions) {
  TMainForm& form = MakeWindow();
  WhenShown(langtest::PickAndConfirm("English"));
  ShowWindow(form);
  // Without the full stop that ends the design caption, so a match proves that the block's string
  // was loaded.
  EXPECT_EQ(form.LabelTSYis->Caption(), "Tessaly is a data recovery tool for digital images");
  EXPECT_EQ(form.LabelChooseDestDrive->Caption(), "2. Choose destination drive of the images to be recoverd");
  EXPECT_EQ(form.LabelCopyright->Caption(), "Copyright (c) the Tessaly developers");
}

TEST_F(ApplyingALanguage, OkWithoutTouchingTheListAppliesEnglish) {
  TMainForm& form = MakeWindow();
  // No item is clicked, so the outcome rests on the dialog's initial selection, which has to yield
  // base 200.
  WhenShown([](TDialogLanguage& d) {
    vcl::probe::Click(*d.OKBtn);
    return d.ModalResult();
  });
  ShowWindow(form);
  EXPECT_EQ(form.LabelTSYis->Caption(), LoadStr(200));
  EXPECT_EQ(form.LabelDrive->Font().Height(), 13);
  EXPECT_EQ(form.FCharset, DEFAULT_CHARSET);
}

}  // namespace
