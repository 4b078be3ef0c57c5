// How controls look when drawn: disabled text, label backgrounds, where a
// right-to-left text stands, list items and the lines of a script of its own.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// The control's widget as it is drawn, its children included.
QImage Drawn(const TControl& control) { return control.Widget()->grab().toImage(); }

// What the parent draws over the control's box: the control and whatever lies on top of it.
QImage DrawnOver(const TControl& control) {
  const TRect r = control.BoundsRect();
  return control.Widget()->parentWidget()->grab(QRect(r.Left, r.Top, r.Width(), r.Height())).toImage();
}

// The sum runs from 0 for equal colours to 765 for black against white; (240, 10, 5) is 30 away
// from pure red.
int Distance(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// Pixels within `tolerance` (sum of the channels' differences) of `colour`,
// in `image` without a border of `inset` pixels.
int PixelsNear(const QImage& image, QColor colour, int tolerance, int inset = 0) {
  // An image no larger than twice the inset has no pixels left to look at and gives 0.
  int count = 0;
  for (int y = inset; y < image.height() - inset; ++y)
    for (int x = inset; x < image.width() - inset; ++x)
      if (Distance(image.pixel(x, y), colour) <= tolerance) ++count;
  return count;
}

// Ink: a pixel clearly darker than the light grounds the tests use.
bool Ink(QRgb p) { return qGray(p) < 128; }

// The first rows of each run of rows that hold ink, top to bottom.
std::vector<int> InkLineStarts(const QImage& image) {
  // Ink in rows 3 to 9 and 16 to 22 gives {3, 16}. At least one row without ink must part two
  // lines, or they count as one.
  std::vector<int> starts;
  bool previous = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = Ink(image.pixel(x, y));
    if (ink && !previous) starts.push_back(y);
    previous = ink;
  }
  return starts;
}

// The leftmost or the rightmost column that holds ink, -1 for none.
int InkColumn(const QImage& image, bool leftmost) {
  // Walks the columns inwards from the wanted side and stops at the first with ink.
  for (int i = 0; i < image.width(); ++i) {
    const int x = leftmost ? i : image.width() - 1 - i;
    for (int y = 0; y < image.height(); ++y)
      if (Ink(image.pixel(x, y))) return x;
  }
  return -1;
}
int LeftmostInk(const QImage& image) { return InkColumn(image, true); }
int RightmostInk(const QImage& image) { return InkColumn(image, false); }

// Gives each test a shown form and a way to put controls on it. The controls have no owner, so the
// fixture alone destroys them, and a test may drop its latest one with made.pop_back().
class Looks : public ::testing::Test {
 public:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
  void SetUp() override {
    form.reset(new TForm(nullptr));
    form->SetBounds(0, 0, 544, 431);
    form->Show();
  }
  // A control on the form, destroyed before it.
  template <class T>
  T& Add(int left, int top, int width, int height) {
    made.push_back(std::make_unique<T>(nullptr));
    // The vector holds base pointers, so the type is restored here. The reference survives later
    // calls of Add, as the vector moves the pointers and not the controls.
    auto& control = static_cast<T&>(*made.back());
    control.SetParent(form.get());
    control.SetBounds(left, top, width, height);
    return control;
  }

 protected:
  void TearDown() override {
    while (!made.empty()) made.pop_back();  // the last made first, before the form
  }
  // TForm's destructor is protected, hence the TFree deleter.
  std::unique_ptr<TForm, TFree> form;
  // Declared after the form, so it would also be destroyed before it without TearDown.
  std::vector<std::unique_ptr<TControl>> made;
};

struct DisabledCase {
  const char* control;
  // A function rather than a control, because the parameters exist before the fixture has made the
  // form to put it on.
  std::function<TControl&(Looks&)> make;
  TColor fontColour;
  friend void PrintTo(const DisabledCase& c, std::ostream* os) {
    *os << c.control << " in " << std::hex << c.fontColour;
  }
};

class DisabledLook : public Looks, public ::testing::WithParamInterface<DisabledCase> {};

// Checks the palette first, then the pixels drawn. The font's colour must show while the control
// is enabled and be gone once it is disabled, with grey in its place.
TEST_P(DisabledLook, GreyTextWhateverTheFontColour) {
  TControl& control = GetParam().make(*this);
  control.Font().SetHeight(-13);
  control.Font().SetColor(GetParam().fontColour);
  vcl::probe::ProcessEvents();
  const QColor font = vcl::ToQColor(GetParam().fontColour);
  const QColor grey = vcl::ToQColor(clGrayText);

  const QPalette& palette = control.Widget()->palette();
  // Different widgets take their text colour from different roles, so all three must agree.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    EXPECT_EQ(palette.color(QPalette::Active, role), font) << role;
    EXPECT_EQ(palette.color(QPalette::Disabled, role), grey) << role;
  }

  const QImage enabled = Drawn(control);
  // The tolerance counts the blended edges of the letters as text, and the inset of 3 keeps the
  // control's frame out.
  EXPECT_GT(PixelsNear(enabled, font, 90, 3), 5);
  control.SetEnabled(false);
  vcl::probe::ProcessEvents();
  const QImage disabled = Drawn(control);
  EXPECT_EQ(PixelsNear(disabled, font, 90, 3), 0);
  EXPECT_GT(PixelsNear(disabled, grey, 45, 3), 5);
}

TControl& MakeButton(Looks& t) {
  auto& b = t.Add<TBitBtn>(12, 312, 97, 29);
  b.SetCaption("&Start");
  return b;
}
TControl& MakeList(Looks& t) {
  auto& l = t.Add<TListBox>(8, 36, 105, 125);
  l.Items().Add("C:");
  l.Items().Add("D:");
  return l;
}
TControl& MakeEdit(Looks& t) {
  auto& e = t.Add<TEdit>(340, 88, 165, 21);
  e.SetText("image");
  return e;
}
TControl& MakeSpin(Looks& t) {
  auto& s = t.Add<TSpinEdit>(448, 124, 57, 22);
  // Set before the value, so that 88 lies within the range.
  s.SetMaxValue(100);
  s.SetValue(88);
  return s;
}

INSTANTIATE_TEST_SUITE_P(Controls, DisabledLook,
                         ::testing::Values(DisabledCase{"button", MakeButton, clWindowText},
                                           DisabledCase{"button", MakeButton, clBlue},
                                           DisabledCase{"list", MakeList, clWindowText},
                                           DisabledCase{"list", MakeList, clRed},
                                           DisabledCase{"edit", MakeEdit, clWindowText},
                                           DisabledCase{"spin", MakeSpin, clBlue}),
                         [](const auto& info) {
                           // Test names must be unique and the controls repeat, so the index is
                           // added: button0, button1, list2 and so on.
                           return std::string(info.param.control) + std::to_string(info.index);
                         });

TEST_F(Looks, AValueLabelCoversTheLongCaptionBeforeIt) {
  auto& caption = Add<TLabel>(8, 256, 0, 0);
  caption.SetCaption("Φωτογραφίες που βρέθηκαν: ΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦΦ");
  auto& value = Add<TLabel>(120, 256, 49, 13);
  value.SetAutoSize(false);
  value.SetColor(clBtnFace);
  value.SetParentColor(false);
  vcl::probe::ProcessEvents();
  // The long caption must reach past the value's right edge at 169, or the checks below would
  // prove nothing.
  ASSERT_GT(caption.Left() + caption.Width(), value.Left() + value.Width());

  EXPECT_TRUE(value.Widget()->autoFillBackground());
  EXPECT_EQ(value.Widget()->palette().color(QPalette::Window), vcl::ToQColor(clBtnFace));
  const QImage over = DrawnOver(value);
  // With tolerance 0, each pixel of the box must have the label's own colour, so not a trace of
  // the caption shows through.
  EXPECT_EQ(PixelsNear(over, vcl::ToQColor(clBtnFace), 0), over.width() * over.height());

  // The number it shows then stands alone in the box.
  value.SetCaption("1234");
  vcl::probe::ProcessEvents();
  // Ink of the caption would run across the whole box of 49 pixels; four digits end before column
  // 40.
  EXPECT_LT(RightmostInk(DrawnOver(value)), 40);
}

TEST_F(Looks, ALabelIsDrawnBelowTheWindowedControlsBesideIt) {
  auto& edit = Add<TEdit>(20, 20, 100, 21);
  // Made after the edit and covering its whole box. Qt puts a later sibling on top, so the order
  // must come from the library.
  auto& label = Add<TLabel>(0, 0, 200, 60);
  label.SetAutoSize(false);
  label.SetColor(clRed);
  vcl::probe::ProcessEvents();
  const QImage over = DrawnOver(edit);
  EXPECT_EQ(PixelsNear(over, QColor(255, 0, 0), 30, 2), 0);  // but for the frame's rounded corners
  // Shows that the label is drawn at all; otherwise the check above would pass with no red
  // anywhere.
  EXPECT_GT(PixelsNear(DrawnOver(label), QColor(255, 0, 0), 30), 0);
}

TEST_F(Looks, ARightToLeftTextStandsWhereTheDesignPutsIt) {
  struct Case {
    bool wordWrap;
    TAlignment alignment;
    bool atLeft;
  };
  // Left-justified Hebrew must stand at the left, with and without word wrap, and not be mirrored
  // to the right for its direction.
  for (const Case c : {Case{false, taLeftJustify, true}, Case{true, taLeftJustify, true},
                       Case{false, taRightJustify, false}}) {
    auto& label = Add<TLabel>(10, 10, 300, 40);
    label.SetAutoSize(false);
    label.SetWordWrap(c.wordWrap);
    label.SetAlignment(c.alignment);
    label.Font().SetCharset(HEBREW_CHARSET);
    label.Font().SetHeight(19);
    label.SetCaption("סקטור נוכחי:");
    vcl::probe::ProcessEvents();
    const QImage drawn = Drawn(label);
    if (c.atLeft) {
      EXPECT_LT(LeftmostInk(drawn), 4) << c.wordWrap;
      // The box is 300 wide: ink that starts before column 4 and ends before 200 belongs to a text
      // at the left edge, not one spread over the box.
      EXPECT_LT(RightmostInk(drawn), 200) << c.wordWrap;
    } else {
      EXPECT_GT(RightmostInk(drawn), 295);
    }
    // Destroys the label, so that the next case's label does not lie on top of it.
    made.pop_back();
  }
}

TEST_F(Looks, ListItemsAreAsHighAsTheFontBeforeAndAfterAZoom) {
  auto& list = Add<TListBox>(8, 36, 105, 125);
  list.SetItemHeight(13);
  list.SetParentFont(false);
  list.Font().SetHeight(-11);
  for (const char* drive : {"C:", "D:", "E:"}) list.Items().Add(drive);
  auto* widget = static_cast<QListWidget*>(list.Widget());
  // The first round scales 544 to 544, which ChangeScale leaves alone, and so checks the list
  // before a zoom; the last one zooms back.
  for (const int width : {544, 1024, 544}) {
    // Must come before SetWidth, as it divides by the old width; the other way round both factors
    // would be equal and nothing would be zoomed.
    form->ChangeScale(width, form->Width());
    form->SetWidth(width);
    vcl::probe::ProcessEvents();
    const int textHeight = QFontMetrics(vcl::ToQFont(list.Font())).height();
    EXPECT_EQ(list.ItemHeight(), textHeight) << width;
    if (width > 544) {
      EXPECT_GT(textHeight, 13);  // the zoom made the font larger
    }
    for (int i = 0; i < widget->count(); ++i) {
      const QRect row = widget->visualItemRect(widget->item(i));
      EXPECT_EQ(row.height(), textHeight) << width << " item " << i;
      if (i > 0) {
        // QRect's bottom is the last row inside it, so rows that touch pass (0 to 12, then from
        // 13) and overlapping ones fail.
        EXPECT_GT(row.top(), widget->visualItemRect(widget->item(i - 1)).bottom()) << width << " item " << i;
      }
    }
  }
}

TEST_F(Looks, AJapaneseLineFitsTheCellOfItsFont) {
  const QString text = QString::fromUtf8("セクタあたりのバイト数:");
  for (const int cell : {13, 19}) {
    auto& label = Add<TLabel>(124, 60, 0, 0);
    label.Font().SetName(DefaultFontName);
    label.Font().SetCharset(SHIFTJIS_CHARSET);
    // A positive height is that of the whole cell, while a negative one, as in the tests above, is
    // that of the characters.
    label.Font().SetHeight(cell);
    label.SetCaption((text + "\n" + text).toStdString());
    vcl::probe::ProcessEvents();

    // The line as laid out, with every face that draws a character of it.
    QTextLayout layout(text, label.Widget()->font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    EXPECT_LE(line.height(), cell) << cell;
    // Up to two pixels less are allowed: 11 to 13 for a cell of 13, 17 to 19 for one of 19.
    EXPECT_GE(line.height(), cell - 2) << cell;

    // As drawn: two lines one cell apart, within the label's two cells.
    EXPECT_LE(label.Height(), 2 * cell) << cell;
    const std::vector<int> starts = InkLineStarts(Drawn(label));
    // An ASSERT, because the next line reads starts[1].
    ASSERT_EQ(starts.size(), 2u) << cell;
    EXPECT_LE(starts[1] - starts[0], cell) << cell;
    made.pop_back();
  }
}

}  // namespace
