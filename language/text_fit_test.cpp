// Every language's texts at the window's design size: each caption, label and
// button text fits its box, in width and in lines, and no text runs under a
// control drawn over it. The 19-pixel fonts of both Chinese languages and
// Hebrew outgrow some boxes by the font table itself; those places are
// listed, so that any other overflow fails.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <cctype>
#include <ostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "language/language_test_support.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/forms/probe.h"
#include "window/main.h"

namespace {

using langtest::LanguageFixture;

// The caption as shown: "&" marks an access key, "&&" is one "&".
QString WithoutAccessKey(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') shown += caption[i];
    else if (i + 1 < caption.size()) shown += caption[++i];
  }
  return vcl::ToQString(shown);
}

QRect Box(const TControl& c) { return QRect(c.Left(), c.Top(), c.Width(), c.Height()); }

// The lines of a label's text as the label lays them out in its box, each
// as wide as its text.
std::vector<QRect> TextLines(const TLabel& label) {
  auto* widget = static_cast<QLabel*>(label.Widget());
  if (!label.WordWrap()) {
    // A blank at the end puts no ink under what follows ("V1.47 - ").
    QString text = widget->text();
    while (text.endsWith(' ')) text.chop(1);
    const QFontMetrics fm(widget->font());
    return {QRect(label.Left(), label.Top(), fm.horizontalAdvance(text), widget->sizeHint().height())};
  }
  QTextLayout layout(widget->text(), widget->font());
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  std::vector<QRect> lines;
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(label.Width());
    lines.emplace_back(label.Left(), label.Top() + qRound(y), qCeil(line.naturalTextWidth()), qCeil(line.height()));
    y += line.height();
  }
  layout.endLayout();
  return lines;
}

// What does not fit on one parent, each as "control: how".
void CheckChildren(const TWinControl& parent, std::vector<std::string>& problems) {
  const QRect client(0, 0, parent.ClientWidth(), parent.ClientHeight());
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl& c = *parent.Controls(i);
    if (!c.Visible()) continue;
    const std::string name = c.Name();
    if (auto* label = dynamic_cast<const TLabel*>(&c)) {
      if (label->Caption().empty()) continue;
      std::vector<QRect> lines = TextLines(*label);
      QRect text;
      for (const QRect& line : lines) text |= line;
      if (text.width() > c.Width()) problems.push_back(name + ": wider than its box");
      if (label->WordWrap() && static_cast<QLabel*>(c.Widget())->heightForWidth(c.Width()) > c.Height())
        problems.push_back(name + ": more lines than its box holds");
      // What the box cuts off is not drawn, and so lies under nothing.
      for (QRect& line : lines) line &= Box(c);
      if (!client.contains(text & Box(c))) problems.push_back(name + ": beyond " + parent.Name());
      // Drawn over it: every windowed sibling, and the labels made after it.
      for (int j = 0; j < parent.ControlCount(); ++j) {
        const TControl& other = *parent.Controls(j);
        const bool above = dynamic_cast<const TWinControl*>(&other) != nullptr || j > i;
        if (j == i || !above || !other.Visible()) continue;
        for (const QRect& line : lines)
          if (line.intersects(Box(other))) {
            problems.push_back(name + ": under " + other.Name());
            break;
          }
      }
    } else if (dynamic_cast<const TButton*>(&c) != nullptr) {
      const QFontMetrics fm(c.Widget()->font());
      const QString text = WithoutAccessKey(c.Caption());
      // Room for the button's frame on both sides.
      if (fm.horizontalAdvance(text) > c.Width() - 6) problems.push_back(name + ": wider than its box");
      if (fm.height() > c.Height() - 4) problems.push_back(name + ": taller than its box");
    }
    if (auto* w = dynamic_cast<const TWinControl*>(&c)) CheckChildren(*w, problems);
  }
}

struct FitCase {
  const char* language;
  // The places where the 19-pixel font of the language's row outgrows the design.
  std::set<std::string> outgrown;
  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.language; }
};

class TextFit : public LanguageFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(TextFit, EveryTextFitsItsBoxAtTheDesignSize) {
  TMainForm& form = MakeWindow();
  WhenShown(langtest::PickAndConfirm(GetParam().language));
  ShowWindow(form);
  vcl::probe::ProcessEvents();  // the texts the language gave are shown
  ASSERT_EQ(form.Width(), 544);
  std::vector<std::string> problems;
  CheckChildren(*form.TabSheetRecover, problems);
  CheckChildren(*form.TabSheetHelp, problems);
  const std::set<std::string> found(problems.begin(), problems.end());
  EXPECT_EQ(found, GetParam().outgrown) << GetParam().language;
}

FitCase Fits(const char* language) { return {language, {}}; }

INSTANTIATE_TEST_SUITE_P(
    Languages, TextFit,
    ::testing::Values(Fits("Bahasa Indonesia"), Fits("Czech"), Fits("Danish"), Fits("Dutch"), Fits("English"),
                      Fits("French"), Fits("German"), Fits("Greek"), Fits("Hungarian"), Fits("Icelandic"),
                      Fits("Italian"), Fits("Japanese"), Fits("Norwegian"), Fits("Polish"),
                      Fits("Portuguese (Brazil)"), Fits("Portuguese (Portugal)"), Fits("Spanish"), Fits("Swedish"),
                      Fits("Chinese (traditional)"), Fits("Chinese (simplified)"),
                      // Lines of 19 pixels: a box of 29 or 33 pixels holds one, of 45 two; the
                      // second line's top shows and meets the label below. "Bytes per
                      // sector:", "Current sector:" and the thanks line are English in
                      // this block, and at 19 pixels the captions before the numbers are
                      // a few pixels longer than the room before the number.
                      FitCase{"Hebrew",
                              {"LabelBytesPerSec: more lines than its box holds",
                               "LabelBytesPerSec: under LabelCapacity",
                               "LabelCurrSec: under LabelInfoCurrentSector",
                               "LabelDesignedFor: more lines than its box holds",
                               "LabelDesignedFor: under LabelMediaTypes",
                               "LabelImagesFound: under LabelInfoImagesFound",
                               "LabelMemoryCardReader: more lines than its box holds",
                               "LabelMemoryCardReader: under LabelWindowsVersions",
                               "LabelRetries: more lines than its box holds",
                               "LabelRetries: under LabelSecAtOnce",
                               "LabelSecAtOnce: more lines than its box holds",
                               "LabelThanksTo: more lines than its box holds"}}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.language))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });

}  // namespace
