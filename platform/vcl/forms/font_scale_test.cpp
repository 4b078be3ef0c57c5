/*
 * Checks fonts and the scaling of a form's contents when its width changes. Each resize calls
 * FormResize, which scales by the ratio of the new width to the last one, so rounding can carry
 * over from one zoom to the next. The expected numbers come from scaling the edges of the design
 * in the description and rounding to whole pixels. Sizes are set both by the program and through
 * the window, and the two ways must agree.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/vcl/base/muldiv.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// The texts that set any font property here decide who follows whom: LabelMedia has a style of its
// own, while TabSheetRecover, LabelInfoStatus, Panel2 and LabelOnPanel set none and take their
// parent's font.
constexpr std::string_view kZoomDescription = R"(object ZoomForm: TZoomForm
  Caption = "Zoom"
  Width = 544
  Height = 431
  Font.Name = "MS Sans Serif"
  Font.Height = -11
  Font.Charset = DEFAULT_CHARSET
  OnResize = FormResize
  object PageControl: TPageControl
    Bounds = 4, 8, 529, 389
    Font.Name = "MS Sans Serif"
    Font.Height = -11
    object TabSheetRecover: TTabSheet
      Caption = "Recover images"
      object LabelMedia: TLabel
        Left = 124
        Top = 40
        Caption = "Media:"
        Font.Style = [fsBold]
      end
      object LabelInfoStatus: TLabel
        Bounds = 244, 108, 69, 13
        AutoSize = False
      end
      object Panel2: TPanel
        Bounds = 2, 3, 515, 258
        object LabelOnPanel: TLabel
          Left = 8
          Top = 8
          Caption = "On the panel"
        end
      end
    end
  end
end
)";

class TZoomForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TZoomForm";
  using TForm::TForm;
  TPageControl* PageControl = nullptr;
  TTabSheet* TabSheetRecover = nullptr;
  TLabel* LabelMedia = nullptr;
  TLabel* LabelInfoStatus = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* LabelOnPanel = nullptr;
  // Has to equal the Width in the description, 544, or the first zoom would start from a wrong
  // ratio.
  int lastWidth = 544;
  int resizes = 0;

  // The zoom the program makes on every resize.
  void FormResize(TObject*) {
    ++resizes;
    // The old width must still be in lastWidth here; updating it first would make the ratio 1 and
    // nothing would scale. A change of height alone gives 544 / 544 and so leaves everything in
    // place.
    ChangeScale(Width(), lastWidth);
    lastWidth = Width();
  }

  static void Bind(TFormBinder<TZoomForm>& b) {
    VCL_COMPONENT(b, PageControl);
    VCL_COMPONENT(b, TabSheetRecover);
    VCL_COMPONENT(b, LabelMedia);
    VCL_COMPONENT(b, LabelInfoStatus);
    VCL_COMPONENT(b, Panel2);
    VCL_COMPONENT(b, LabelOnPanel);
    VCL_HANDLER(b, FormResize);
  }
};

class Zoom : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vcl::probe::StartForTests();
    vcl::RegisterFormDescription("TZOOMFORM", std::string(kZoomDescription));
  }
  // A new form for each test, because a zoom changes the bounds and fonts that the next one starts
  // from.
  void SetUp() override { Application->CreateForm(form); }
  void TearDown() override { delete form; }
  TZoomForm* form = nullptr;
};

// At 96 pixels and 72 points per inch, size 10 is 13.33 pixels, giving height -13, and height -11
// is 8.25 points, giving size 8. The signs are opposite: height 19 is 14.25 points and reads as
// size -14, which gives 18.67, so 19 again.
TEST(Font, HeightAndSizeAt96PixelsPerInch) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  font.SetSize(10);
  EXPECT_EQ(font.Height(), -13);
  font.SetHeight(19);  // a cell height: its size counts negative
  EXPECT_EQ(font.Size(), -14);
  font.SetSize(-14);
  EXPECT_EQ(font.Height(), 19);
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(vcl::MulDiv(533, 680, 544), 666);  // 666.25
  EXPECT_EQ(vcl::MulDiv(5, 1, 2), 3);
  EXPECT_EQ(vcl::MulDiv(-5, 1, 2), -3);
  EXPECT_EQ(vcl::MulDiv(3, 1, 2), 2);
  // Division by zero answers -1 instead of failing.
  EXPECT_EQ(vcl::MulDiv(1, 1, 0), -1);
  // The product, 4 * 10^18, is far beyond 32 bits, so it has to be held in a wider type before the
  // division.
  EXPECT_EQ(vcl::MulDiv(2000000000, 2000000000, 2000000000), 2000000000);
}

TEST_F(Zoom, ControlsFollowTheirParentsFontUntilTheirOwnIsSet) {
  // The tab sheet and the status label follow their parents; the bold label has its own font.
  EXPECT_TRUE(form->TabSheetRecover->ParentFont());
  EXPECT_TRUE(form->LabelInfoStatus->ParentFont());
  EXPECT_FALSE(form->LabelMedia->ParentFont());

  // Changing one property gives the sheet a font of its own and ends its following of the page
  // control. The change also passes down to the controls that still follow the sheet.
  form->TabSheetRecover->Font().SetCharset(SHIFTJIS_CHARSET);
  EXPECT_FALSE(form->TabSheetRecover->ParentFont());
  EXPECT_EQ(form->LabelInfoStatus->Font().Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(form->LabelOnPanel->Font().Charset(), SHIFTJIS_CHARSET);  // through the panel
  EXPECT_EQ(form->LabelInfoStatus->Font().Height(), -11);
  EXPECT_EQ(form->LabelMedia->Font().Charset(), DEFAULT_CHARSET);

  // The label's own font: changes of the sheet no longer reach it.
  form->LabelInfoStatus->Font().SetName("Default");
  form->TabSheetRecover->Font().SetHeight(19);
  EXPECT_EQ(form->LabelInfoStatus->Font().Height(), -11);
  EXPECT_EQ(form->LabelInfoStatus->Font().Name(), "Default");
  EXPECT_EQ(form->LabelOnPanel->Font().Height(), 19);

  // Following the parent again takes the parent's font as it is now.
  form->LabelInfoStatus->SetParentFont(true);
  EXPECT_EQ(form->LabelInfoStatus->Font().Height(), 19);
  EXPECT_EQ(form->LabelInfoStatus->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(form->LabelInfoStatus->Font().Charset(), SHIFTJIS_CHARSET);
}

TEST_F(Zoom, WideningAndNarrowingScalesEdgesAndOwnFonts) {
  // The ratio is 680 / 544 = 1.25. Edges are scaled, not sizes: the right edge 533 becomes 666.25,
  // so 666, and less the left edge 5 this leaves a width of 661. The font's size goes from 8 to
  // 10.
  form->SetWidth(680);
  EXPECT_EQ(form->resizes, 1);
  const TRect wide = form->PageControl->BoundsRect();
  EXPECT_EQ(wide.Left, 5);
  EXPECT_EQ(wide.Top, 10);
  EXPECT_EQ(wide.Width(), 661);
  EXPECT_EQ(wide.Height(), 486);
  EXPECT_EQ(form->Font().Size(), 10);
  EXPECT_EQ(form->PageControl->Font().Size(), 10);
  EXPECT_EQ(form->LabelMedia->Font().Size(), 10);
  EXPECT_EQ(form->Width(), 680);   // the window keeps the size the user gave it
  EXPECT_EQ(form->Height(), 431);
  EXPECT_EQ(form->LabelInfoStatus->Left(), 305);   // 244 * 680 / 544
  EXPECT_EQ(form->LabelInfoStatus->Width(), 86);   // 391 (313 * 1.25 rounded) less the left

  form->SetWidth(544);
  const TRect back = form->PageControl->BoundsRect();
  // The ratio is now 0.8, and rounding gives back the design: 666 * 0.8 = 532.8 becomes 533, and
  // 496 * 0.8 = 396.8 becomes 397.
  EXPECT_EQ(back, (TRect{4, 8, 533, 397}));
  EXPECT_EQ(form->Font().Size(), 8);
  EXPECT_EQ(form->Font().Height(), -11);
  EXPECT_EQ(form->LabelInfoStatus->BoundsRect(), (TRect{244, 108, 313, 121}));
}

TEST_F(Zoom, AHeightChangeAloneMovesNothing) {
  form->SetHeight(500);
  EXPECT_EQ(form->resizes, 1);
  EXPECT_EQ(form->PageControl->BoundsRect(), (TRect{4, 8, 533, 397}));
  EXPECT_EQ(form->Font().Size(), 8);
}

TEST_F(Zoom, ShownCentredOnTheScreen) {
  form->SetPosition(poScreenCenter);
  form->Show();
  // The available geometry leaves out areas the desktop reserves, such as a task bar, so the
  // centre may differ from that of the whole screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form->Left(), screen.left() + (screen.width() - 544) / 2);
  EXPECT_EQ(form->Top(), screen.top() + (screen.height() - 431) / 2);
  EXPECT_EQ(form->Width(), 544);
  EXPECT_EQ(form->ClientWidth(), form->Widget()->width());
  form->Hide();
}

TEST_F(Zoom, ContentTallerThanTheClientAreaScrolls) {
  form->Show();
  vcl::probe::ProcessEvents();
  EXPECT_FALSE(form->VertScrollBarVisible());
  EXPECT_FALSE(form->HorzScrollBarVisible());

  // The user widens the window: the content grows taller than the window.
  const auto frame = TForm::FrameOf(form->BorderStyle());
  // The probe sizes the client area while Width() includes the frame, so the frame is taken off to
  // arrive at an outer width of 680.
  vcl::probe::ResizeClient(*form, 680 - frame.left - frame.right, 431 - frame.top - frame.bottom);
  EXPECT_EQ(form->Width(), 680);
  EXPECT_EQ(form->resizes, 1);
  EXPECT_EQ(form->PageControl->Height(), 486);
  // The page control now ends at 10 + 486 = 496, below a window whose outer height is still 431.
  EXPECT_TRUE(form->VertScrollBarVisible());
  // The whole content can be reached.
  auto* area = static_cast<QScrollArea*>(form->Widget());
  // The range ends where the content's bottom edge meets the bottom of the viewport.
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 10 + 486 - area->viewport()->height());
  area->verticalScrollBar()->setValue(40);
  EXPECT_EQ(form->VertScrollPosition(), 40);

  // The next zoom scrolls the content back to its top left.
  vcl::probe::ResizeClient(*form, 700 - frame.left - frame.right, 431 - frame.top - frame.bottom);
  EXPECT_EQ(form->resizes, 2);
  EXPECT_EQ(form->VertScrollPosition(), 0);

  // Back to the design width: everything fits again.
  vcl::probe::ResizeClient(*form, 680 - frame.left - frame.right, 431 - frame.top - frame.bottom);
  // Returns through 680, the way it came, so that each ratio undoes one of the earlier zooms.
  vcl::probe::ResizeClient(*form, 544 - frame.left - frame.right, 431 - frame.top - frame.bottom);
  EXPECT_FALSE(form->VertScrollBarVisible());
  EXPECT_FALSE(form->HorzScrollBarVisible());
  form->Hide();
}

TEST_F(Zoom, NarrowedToAlmostNothingAndWidenedBackTheDesignReturns) {
  const auto frame = TForm::FrameOf(form->BorderStyle());
  const std::function<void(int, int)> ways[] = {
      [this](int width, int height) { form->SetBounds(form->Left(), form->Top(), width, height); },
      [&](int width, int height) {
        vcl::probe::ResizeClient(*form, width - frame.left - frame.right, height - frame.top - frame.bottom);
      },
  };
  form->Show();
  for (const auto& resize : ways) {
    // The count runs on through both ways of sizing, so each round compares with its own start.
    const int resizes = form->resizes;
    resize(1, 1);
    // The system's minimum tracking size holds, whoever sizes the window.
    EXPECT_EQ(form->Width(), 136);
    EXPECT_EQ(form->Height(), 39);
    EXPECT_GE(form->Widget()->width(), 136 - frame.left - frame.right);
    // One resize only, made with the width already raised to 136; a first pass at width 1 would
    // have crushed the layout.
    EXPECT_EQ(form->resizes, resizes + 1);
    // The size falls to 8 * 136 / 544 = 2. A size of zero could not be scaled up again by any
    // ratio.
    EXPECT_GT(form->Font().Size(), 0);

    resize(544, 431);
    EXPECT_EQ(form->Width(), 544);
    EXPECT_EQ(form->Height(), 431);
    // The fonts come back to the design; each edge within half a step of
    // the narrow zoom (544 / 136 = 4 pixels) of its design place.
    EXPECT_EQ(form->Font().Height(), -11);
    EXPECT_EQ(form->LabelMedia->Font().Height(), -11);
    EXPECT_EQ(form->LabelOnPanel->Font().Height(), -11);
    // An edge rounded at a quarter of the design is up to half a pixel off, which the return
    // multiplies by 4 to at most 2. For example 533 / 4 = 133.25 becomes 133 and comes back as
    // 532.
    const auto near = [](const TRect& a, const TRect& b) {
      return std::abs(a.Left - b.Left) <= 2 && std::abs(a.Top - b.Top) <= 2 && std::abs(a.Right - b.Right) <= 2 &&
             std::abs(a.Bottom - b.Bottom) <= 2;
    };
    EXPECT_PRED2(near, form->PageControl->BoundsRect(), (TRect{4, 8, 533, 397}));
    EXPECT_PRED2(near, form->LabelInfoStatus->BoundsRect(), (TRect{244, 108, 313, 121}));
    EXPECT_PRED2(near, form->Panel2->BoundsRect(), (TRect{2, 3, 517, 261}));
    // Zooming up again and back is exact, as it was before.
    const TRect before = form->PageControl->BoundsRect();
    // Compared with the bounds after the narrow zoom, not with the design. Rounding at 1.25 is off
    // by at most 0.5, which shrinks to 0.4 on the way back and so rounds to the same pixel.
    resize(680, 431);
    resize(544, 431);
    EXPECT_EQ(form->PageControl->BoundsRect(), before);
  }
  form->Hide();
}

// A control whose class fixes its height, as an edit with a fixed line does.
class TFixedHeightBox : public TWinControl {
 public:
  // MakeWidget is static because it is called for the base class's argument, before any part of
  // this object exists.
  explicit TFixedHeightBox(TComponent* owner) : TWinControl(owner, MakeWidget()) {
    SetControlStyle({csFixedHeight});
  }
  static QWidget* MakeWidget();
};

TEST_F(Zoom, AControlWhoseClassFixesItsHeightKeepsIt) {
  TFixedHeightBox box(nullptr);
  box.SetParent(form);
  box.SetBounds(100, 100, 40, 21);
  form->ChangeScale(2, 1);
  // The left, top and right edges double, but the bottom is the new top plus the fixed height, 200
  // + 21 = 221, where scaling would have given 242.
  EXPECT_EQ(box.BoundsRect(), (TRect{200, 200, 280, 221}));
  // Taken off the form while both exist: the box ends with the test body, the form later in
  // TearDown.
  box.SetParent(nullptr);
}

}  // namespace

#include <QWidget>
QWidget* TFixedHeightBox::MakeWidget() { return new QWidget; }
