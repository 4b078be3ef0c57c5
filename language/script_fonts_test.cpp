// The fonts that a language's labels get really draw its script: every
// character of the label's text has a glyph in the fonts Qt picks for it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "language/language_test_support.h"
#include "platform/testing/param_name.h"

namespace {

struct Script {
  const char* item;
  QFontDatabase::WritingSystem writingSystem;
  // The Han script is drawn differently in each language: the face for the
  // language's own glyphs (the installed CJK family's region tag).
  const char* hanFaceTag;
};
void PrintTo(const Script& script, std::ostream* os) { *os << script.item; }

// The families that draw `text` in `font`, and whether any character fell
// back to the font's missing-glyph box.
struct Drawn {
  std::set<std::string> families;
  bool missingGlyph = false;
};
Drawn Draw(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  Drawn drawn;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    drawn.families.insert(run.rawFont().familyName().toStdString());
    for (quint32 glyph : run.glyphIndexes())
      if (glyph == 0) drawn.missingGlyph = true;
  }
  return drawn;
}

class ScriptFonts : public langtest::LanguageFixture, public ::testing::WithParamInterface<Script> {};

TEST_P(ScriptFonts, LabelsButtonsAndTabsDrawTheLanguagesScript) {
  TMainForm& form = MakeWindow();
  WhenShown(langtest::PickAndConfirm(GetParam().item));
  ShowWindow(form);
  ASSERT_EQ(TimesShown(), 1);
  // What is drawn, in the font of the widget that draws it: the tab captions
  // are the page control's.
  const std::pair<TControl*, TControl*> shown[] = {{form.LabelDesignedFor, form.LabelDesignedFor},
                                                   {form.LabelStatus, form.LabelStatus},
                                                   {form.ButtonStart, form.ButtonStart},
                                                   {form.TabSheetRecover, form.PageControl}};
  for (const auto& [control, drawer] : shown) {
    SCOPED_TRACE(control->Name());
    const QString text = QString::fromStdString(control->Caption()).remove('&');
    const Drawn drawn = Draw(text, drawer->Widget()->font());
    EXPECT_FALSE(drawn.missingGlyph) << control->Caption();
    bool script = false;
    for (const std::string& family : drawn.families) {
      const bool writes =
          QFontDatabase::writingSystems(QString::fromStdString(family)).contains(GetParam().writingSystem);
      script |= writes;
      if (writes && GetParam().hanFaceTag != nullptr && family.find("CJK") != std::string::npos) {
        EXPECT_NE(family.find(GetParam().hanFaceTag), std::string::npos) << family;
      }
    }
    EXPECT_TRUE(script) << ::testing::PrintToString(drawn.families);
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFonts,
                         ::testing::Values(Script{"Japanese", QFontDatabase::Japanese, "CJK JP"},
                                           Script{"Chinese (traditional)", QFontDatabase::TraditionalChinese,
                                                  "CJK TC"},
                                           Script{"Chinese (simplified)", QFontDatabase::SimplifiedChinese,
                                                  "CJK SC"},
                                           Script{"Hebrew", QFontDatabase::Hebrew, nullptr},
                                           Script{"Greek", QFontDatabase::Greek, nullptr}),
                         [](const auto& info) { return testing_names::ParamName(info.param.item); });

}  // namespace
