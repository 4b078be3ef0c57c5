// A label read from a form description sizes itself once the whole
// description is read, whatever the order of its properties.
#include <gtest/gtest.h>

#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// The two wrapped labels differ only in where Caption stands. A label that fitted itself as soon
// as it read its caption would lose the 84 by 45 box in the first one, where AutoSize = False
// comes later. LabelSized never mentions AutoSize, so it shows what the default does.
constexpr std::string_view kLabelsDescription = R"(object LabelsForm: TLabelsForm
  ClientWidth = 300
  ClientHeight = 200
  object LabelWrappedCaptionFirst: TLabel
    Bounds = 8, 8, 84, 45
    Caption = "A caption that is far wider than its box"
    AutoSize = False
    WordWrap = True
  end
  object LabelWrappedCaptionLast: TLabel
    Bounds = 8, 60, 84, 45
    AutoSize = False
    WordWrap = True
    Caption = "A caption that is far wider than its box"
  end
  object LabelSized: TLabel
    Bounds = 8, 120, 200, 40
    Caption = "Fits"
  end
end
)";

class TLabelsForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TLabelsForm";
  using TForm::TForm;
  TLabel* LabelWrappedCaptionFirst = nullptr;
  TLabel* LabelWrappedCaptionLast = nullptr;
  TLabel* LabelSized = nullptr;
  static void Bind(TFormBinder<TLabelsForm>& b) {
    VCL_COMPONENT(b, LabelWrappedCaptionFirst);
    VCL_COMPONENT(b, LabelWrappedCaptionLast);
    VCL_COMPONENT(b, LabelSized);
  }
};

struct Box {
  int width, height;
  // Lets EXPECT_EQ compare width and height in one step.
  bool operator==(const Box&) const = default;
};
Box BoxOf(const TControl& c) { return {c.Width(), c.Height()}; }

TEST(LabelLoad, AFixedBoxHoldsWhereverTheCaptionStandsAndAutoSizeActsAtTheEnd) {
  vcl::probe::StartForTests();
  // The key is the class name in upper case, the form in which CreateForm looks a description up.
  vcl::RegisterFormDescription("TLABELSFORM", std::string(kLabelsDescription));
  TLabelsForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(BoxOf(*form->LabelWrappedCaptionFirst), (Box{84, 45}));
  EXPECT_EQ(BoxOf(*form->LabelWrappedCaptionLast), (Box{84, 45}));

  // Its own size, not the designed 200 by 40; and it follows a new caption.
  const Box fitted = BoxOf(*form->LabelSized);
  EXPECT_LT(fitted.width, 200);
  EXPECT_LT(fitted.height, 40);
  // A label shrunk to nothing would also pass the two upper bounds, so the width must be above
  // zero.
  EXPECT_GT(fitted.width, 0);
  form->LabelSized->SetCaption("Fits, and now it is a good deal longer");
  // The text grew but no size was set, so only fitting after loading can widen the label.
  EXPECT_GT(form->LabelSized->Width(), fitted.width);
  delete form;
}

}  // namespace
