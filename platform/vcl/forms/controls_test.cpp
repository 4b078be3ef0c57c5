/*
 * Checks the controls on a shown form: what they store, what their Qt widgets display and which
 * events they raise. Input goes through the probe, as if from the user, while direct calls stand
 * for the program's changes, and several tests depend on that difference. Text and positions are
 * read both from the control and from its widget, because the widget may catch up only when events
 * are processed.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// A shown form to put the controls on, so that the widgets take input.
class Controls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
  void SetUp() override {
    // A new form for each test. Controls declared in a test body are destroyed before it, since
    // the fixture's members outlive the body.
    form.reset(new TForm(nullptr));
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  std::unique_ptr<TForm, TFree> form;
};

TEST_F(Controls, SpinEditValueIsTheTextUnbounded) {
  TSpinEdit spin(nullptr);
  spin.SetParent(form.get());
  spin.SetBounds(10, 10, 57, 22);
  spin.SetMinValue(1);
  spin.SetMaxValue(1000);
  spin.SetValue(1);
  vcl::probe::ProcessEvents();

  struct Case {
    const char* typed;
    int value;           // what Value() answers while the text stands
    const char* after;   // the text once the focus has left
  };
  const Case cases[] = {
      {"5000", 5000, "1000"},  // beyond the maximum: not clamped until the focus leaves
      {"0", 0, "1"},
      {"abc", 1, "1"},        // no number: the minimum
      {"", 1, "1"},
      {"42", 42, "42"},
  };
  for (const Case& c : cases) {
    // Empties the edit first, so that the typed characters do not join the text left by the
    // previous case.
    spin.SetText("");
    vcl::probe::TypeText(spin, c.typed);
    EXPECT_EQ(spin.Text(), c.typed);
    EXPECT_EQ(spin.Value(), c.value) << c.typed;
    vcl::probe::LeaveFocus(spin);
    EXPECT_EQ(spin.Text(), c.after) << c.typed;
    // Text() is what the control stores and ShownText what its widget displays; clamping has to
    // reach both.
    EXPECT_EQ(vcl::probe::ShownText(spin), c.after) << c.typed;
  }
}

TEST_F(Controls, SpinEditSetValueBringsWithinBoundsUnlessTheyAreEqual) {
  TSpinEdit spin(nullptr);
  spin.SetMinValue(1);
  spin.SetMaxValue(4000);
  spin.SetValue(781401);
  // Above the maximum of 4000, so the maximum is taken; 0 below becomes the minimum of 1.
  EXPECT_EQ(spin.Value(), 4000);
  spin.SetValue(0);
  EXPECT_EQ(spin.Value(), 1);
  // New bounds alone change nothing shown.
  spin.SetMaxValue(1000);
  EXPECT_EQ(spin.Text(), "1");
  // 3584 would have fitted the former maximum of 4000, so the answer 1000 shows that the new bound
  // is in force.
  spin.SetValue(3584);
  EXPECT_EQ(spin.Value(), 1000);
  // Equal bounds bound nothing.
  spin.SetMinValue(0);
  spin.SetMaxValue(0);
  spin.SetValue(-7);
  EXPECT_EQ(spin.Text(), "-7");
}

TEST_F(Controls, ListBoxOnClickOnlyForTheUsersChanges) {
  TListBox list(nullptr);
  list.SetParent(form.get());
  list.SetBounds(8, 36, 105, 125);
  int clicks = 0;
  list.OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++clicks;
  };
  list.Items().Add("C:");
  list.Items().Add("D:");
  list.Items().Add("E:");
  vcl::probe::ProcessEvents();
  EXPECT_EQ(list.ItemIndex(), -1);
  // With nothing selected the index is -1, which the list refuses like any index out of range; 3
  // is one past the last of three items.
  EXPECT_THROW(list.Items().Get(list.ItemIndex()), EStringListError);
  EXPECT_THROW(list.Items()[3], EStringListError);

  list.SetItemIndex(1);  // the program's change
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(clicks, 0);

  vcl::probe::ClickItem(list, 2);  // the user's, with the mouse
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);

  list.SetFocus();
  // Up moves the selection from 2 to 1. The list needs the focus first, as keys go to the focused
  // control.
  vcl::probe::PressKey(list, vcl::probe::Key::Up);  // and with the keyboard
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(clicks, 2);

  list.Items().Add("F:");
  // Clearing the selection is the program's change too, so the count stays at 2.
  list.SetItemIndex(-1);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(Controls, CaptionAndPositionAreStoredAtOnceAndShownByTheNextFrame) {
  TLabel label(nullptr);
  label.SetParent(form.get());
  label.SetAutoSize(false);
  label.SetBounds(244, 108, 69, 13);
  TProgressBar bar(nullptr);
  bar.SetParent(form.get());
  vcl::probe::ProcessEvents();

  // A thousand and one changes with no events processed between them, as in a busy loop. The
  // stored values must be current at once; i / 10 is whole-number division and ends at 100.
  for (int i = 0; i <= 1000; ++i) {
    label.SetCaption(std::to_string(i));
    bar.SetPosition(i / 10);
  }
  EXPECT_EQ(label.Caption(), "1000");
  EXPECT_EQ(bar.Position(), 100);
  vcl::probe::ProcessEvents();
  EXPECT_EQ(vcl::probe::ShownText(label), "1000");
  EXPECT_EQ(vcl::probe::ShownPosition(bar), 100);

  bar.SetPosition(150);  // kept within its bounds
  EXPECT_EQ(bar.Position(), 100);
  bar.SetPosition(-5);
  EXPECT_EQ(bar.Position(), 0);
}

TEST_F(Controls, LabelHidesTheAccessKeyMarkAndSizesToItsText) {
  TLabel label(nullptr);
  label.SetParent(form.get());
  // A single & marks the access key and is not shown, while && stands for one &.
  label.SetCaption("&Drive && more:");
  vcl::probe::ProcessEvents();
  EXPECT_EQ(vcl::probe::ShownText(label), "Drive & more:");
  const int width = label.Width();
  label.SetCaption("&Drive && more: and a longer text");
  // No events are processed after the caption changes, so the label must have resized within
  // SetCaption.
  EXPECT_GT(label.Width(), width);
}

TEST_F(Controls, MouseMovesReachOnlyTheControlUnderThePointer) {
  TPanel panel(nullptr);
  panel.SetParent(form.get());
  panel.SetBounds(0, 0, 200, 100);
  TLabel label(nullptr);
  label.SetParent(&panel);
  label.SetBounds(10, 10, 50, 13);
  label.SetCaption("link");
  int panelMoves = 0, labelMoves = 0;
  panel.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++panelMoves; };
  label.OnMouseMove = [&](TObject* sender, TShiftState, int x, int y) {
    EXPECT_EQ(sender, &label);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 3);
    ++labelMoves;
  };
  vcl::probe::ProcessEvents();
  // The point is given in the panel's coordinates. The label starts at 10, 10, so its handler sees
  // 15 - 10 = 5 and 13 - 10 = 3.
  vcl::probe::MoveMouse(panel, 15, 13);  // over the label
  EXPECT_EQ(labelMoves, 1);
  EXPECT_EQ(panelMoves, 0);
  vcl::probe::MoveMouse(panel, 150, 50);  // over the bare panel
  // One move in all: the earlier one over the label was not passed on to the panel.
  EXPECT_EQ(panelMoves, 1);
}

}  // namespace

namespace {

std::string Bitmap(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  // Built from pointer and length, because the bytes of a bitmap contain zeros that would cut off
  // a C string.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST_F(Controls, TransparentImageHidesTheColourOfItsBottomLeftPixel) {
  // The bullet: a black dot on dark red.
  QImage bullet(7, 7, QImage::Format_RGB32);
  // The background is also the colour of the bottom left pixel, at (0, 6) because QImage counts
  // rows from the top. Every pixel of that colour turns transparent, the opposite corner included.
  bullet.fill(QColor(128, 0, 0));
  bullet.setPixel(3, 3, qRgb(0, 0, 0));
  TImage image(nullptr);
  image.SetParent(form.get());
  image.SetBounds(16, 124, 1, 1);
  image.SetAutoSize(true);
  image.SetTransparent(true);
  image.LoadPictureFromBytes(Bitmap(bullet));
  // AutoSize replaces the 1 by 1 size with the picture's 7 by 7: 16 + 7 = 23 and 124 + 7 = 131.
  EXPECT_EQ(image.BoundsRect(), (TRect{16, 124, 23, 131}));
  const QImage shown = static_cast<QLabel*>(image.Widget())->pixmap().toImage();
  EXPECT_EQ(qAlpha(shown.pixel(0, 6)), 0);
  EXPECT_EQ(qAlpha(shown.pixel(6, 0)), 0);
  EXPECT_EQ(shown.pixel(3, 3), qRgba(0, 0, 0, 255));
  EXPECT_THROW(image.LoadPictureFromBytes("not a bitmap"), Exception);
  EXPECT_THROW(image.LoadPicture("NO_SUCH_PICTURE"), Exception);
}

TEST_F(Controls, AClientAlignedImageFillsItsPanelInsideTheBevel) {
  TPanel panel(nullptr);
  panel.SetParent(form.get());
  panel.SetBounds(360, 86, 149, 105);
  TImage image(nullptr);
  image.SetParent(&panel);
  image.SetAlign(alClient);
  // The outer bevel takes one pixel on each side, so 149 by 105 leaves the edges 1, 1, 148, 104.
  // Without the bevel, and after the panel is resized, the image is laid out again at once.
  EXPECT_EQ(image.BoundsRect(), (TRect{1, 1, 148, 104}));
  panel.SetBevelOuter(bvNone);
  EXPECT_EQ(image.BoundsRect(), (TRect{0, 0, 149, 105}));
  panel.SetBounds(0, 0, 200, 50);
  EXPECT_EQ(image.BoundsRect(), (TRect{0, 0, 200, 50}));
  image.SetParent(nullptr);
}

}  // namespace
