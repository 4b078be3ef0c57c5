// The help tab: what a click on a link starts, and the links' colours as
// the pointer moves over the tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/dialoglan.h"
#include "platform/modal/modal.h"
#include "platform/testing/param_name.h"
#include "platform/vcl/forms/probe.h"
#include "platform/win32/described_machine.h"
#include "platform/win32/program_start.h"
#include "window/main.h"
#include "window/window_test_support.h"

namespace {

class HelpTab : public WindowTest {
 protected:
  void SetUp() override {
    Application->CreateForm(MainForm);
    Application->CreateForm(DialogLanguage);  // showing the window asks for the language
    form_ = MainForm;
    form_->Show();
    form_->PageControl->SetActivePage(form_->TabSheetHelp);
    vcl::probe::ProcessEvents();
  }
  void TearDown() override {
    delete DialogLanguage;
    delete MainForm;
    DialogLanguage = nullptr;
    MainForm = nullptr;
  }

  win32::DescribedMachine machine_{win32::DescribedMachine::WindowsXP()};
  win32::ScopedMachine installed_{machine_};
  // The design texts stay: the language dialog is cancelled.
  modal::ScopedAnswerer cancelLanguage_{[](const modal::Request&) { return static_cast<int>(mrCancel); }};
  TMainForm* form_ = nullptr;
};

struct LinkCase {
  bool mail;  // the mail link, else the web link
  const char* text;
  const char* commandLine;
  std::vector<std::string> arguments;  // what the desktop's opener gets
};

class HelpLink : public HelpTab, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HelpLink, AClickStartsExplorerOnTheLabelsTextAndLooksAtNoAnswer) {
  const LinkCase& c = GetParam();
  std::vector<win32::ProgramStart> started;
  win32::ScopedProgramStarter starter([&](const win32::ProgramStart& s) {
    started.push_back(s);
    return UINT{ERROR_FILE_NOT_FOUND};  // no explorer: nothing to tell the user
  });
  int asked = 0;
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    ++asked;
    return r.defaultAnswer;
  });
  TLabel& link = c.mail ? *form_->LabeleMail : *form_->LabelHTMLaddress;
  link.SetCaption(c.text);  // taken at the moment of the click
  vcl::probe::Click(link);
  ASSERT_EQ(started.size(), 1u) << c.text;
  EXPECT_EQ(started[0].commandLine, c.commandLine);
  EXPECT_EQ(started[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(started[0].program, "xdg-open");
  EXPECT_EQ(started[0].arguments, c.arguments);
  EXPECT_EQ(asked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, HelpLink,
    ::testing::Values(
        LinkCase{false,
                 "http://www.example.org/tessaly/",
                 "explorer http://www.example.org/tessaly/",
                 {"http://www.example.org/tessaly/"}},
        LinkCase{false, "", "explorer ", {}},
        LinkCase{false, "http://h/a b", "explorer http://h/a b", {"http://h/a", "b"}},  // blanks unquoted
        // Shell syntax stays text: no shell ever reads the line.
        LinkCase{false, "http://h/;touch x$(id)", "explorer http://h/;touch x$(id)", {"http://h/;touch", "x$(id)"}},
        LinkCase{true,
                 "tessaly@example.org",
                 "explorer mailto:\"tessaly@example.org?subject=Tessaly\"",
                 {"mailto:tessaly@example.org?subject=Tessaly"}},
        LinkCase{true, "", "explorer mailto:\"?subject=Tessaly\"", {"mailto:?subject=Tessaly"}}),
    [](const auto& info) {
      return testing_names::ParamName(std::string(info.param.mail ? "mail " : "web ") + info.param.text);
    });

TEST_F(HelpTab, ALinkTurnsBlueUnderThePointerAndNavyOnlyOverTheBareTab) {
  TTabSheet& tab = *form_->TabSheetHelp;
  struct Step {
    const char* over;
    TControl* control;
    int x, y;
    TColor mail, web;
  };
  const Step steps[] = {
      {"the mail link", &tab, 380, 300, clBlue, clNavy},
      {"Panel2's bare surface", &tab, 450, 210, clBlue, clNavy},
      {"the web link", &tab, 220, 320, clBlue, clBlue},  // both blue now
      {"another label", &tab, 220, 280, clBlue, clBlue},
      {"Panel1", &tab, 100, 265, clBlue, clBlue},
      {"Panel3's bevel", form_->Panel3, 0, 0, clBlue, clBlue},
      {"the tab's bare surface", &tab, 100, 275, clNavy, clNavy},
      {"the web link again", &tab, 220, 320, clNavy, clBlue},
  };
  EXPECT_EQ(form_->LabeleMail->Font().Color(), clNavy);
  EXPECT_EQ(form_->LabelHTMLaddress->Font().Color(), clNavy);
  for (const Step& s : steps) {
    vcl::probe::MoveMouse(*s.control, s.x, s.y);
    EXPECT_EQ(form_->LabeleMail->Font().Color(), s.mail) << s.over;
    EXPECT_EQ(form_->LabelHTMLaddress->Font().Color(), s.web) << s.over;
  }
}

TEST_F(HelpTab, ItsLabelsKeepTheirBoxesAndTheTabsFontReachesAllButThoseWithFontsOfTheirOwn) {
  TMainForm& f = *form_;
  for (TLabel* link : {f.LabeleMail, f.LabelHTMLaddress}) {
    EXPECT_FALSE(link->ParentFont());
    EXPECT_EQ(link->Cursor(), crHandPoint);
    EXPECT_EQ(link->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(link->Font().Height(), -11);
    EXPECT_TRUE(link->Font().Style().Empty());
  }
  f.TabSheetHelp->Font().SetCharset(GREEK_CHARSET);
  for (TLabel* follows : {f.LabelVer, f.LabelMediaTypes, f.LabelWindowsVersions, f.LabelQuestions})
    EXPECT_EQ(follows->Font().Charset(), GREEK_CHARSET) << follows->Name();
  for (TLabel* own : {f.LabeleMail, f.LabelHTMLaddress, f.LabelTSYis, f.LabelHowToUse, f.LabelSelectDrive,
                      f.LabelChooseDestDrive, f.LabelPressStart})
    EXPECT_EQ(own->Font().Charset(), DEFAULT_CHARSET) << own->Name();
  EXPECT_TRUE(f.LabelTSYis->Font().Style().Contains(fsBold));
  EXPECT_EQ(f.LabelPressStart->Font().Color(), clBlue);
  // Labels of a fixed box keep it whatever their text; a word-wrapping label
  // that sizes itself keeps its width and breaks its text into lines.
  for (TLabel* boxed :
       {f.LabelTSYis, f.LabelDesignedFor, f.LabelMemoryCardReader, f.LabelThisIsFreeware, f.LabelThanksTo})
    EXPECT_FALSE(boxed->AutoSize()) << boxed->Name();
  EXPECT_EQ(f.LabelTSYis->BoundsRect(), (TRect{8, 8, 8 + 505, 8 + 33}));
  EXPECT_EQ(f.LabelThanksTo->BoundsRect(), (TRect{212, 332, 212 + 309, 332 + 29}));
  EXPECT_EQ(f.LabelMediaTypes->Width(), 400);
  EXPECT_GT(f.LabelMediaTypes->Height(), f.LabelWindowsVersions->Height());
  // Panel2's sky blue stands behind its labels; the web link keeps the face colour.
  EXPECT_EQ(f.LabelMemoryCardReader->Color(), clSkyBlue);
  EXPECT_EQ(f.LabelHTMLaddress->Color(), clBtnFace);
}

}  // namespace
