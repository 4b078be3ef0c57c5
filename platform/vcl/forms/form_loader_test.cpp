/*
 * Checks that forms created through Application->CreateForm match their text descriptions, that
 * faulty descriptions are refused with a useful message, and that the Tab key follows the
 * described order. Descriptions registered here stay in a table shared by the whole process. Each
 * test that needs one therefore registers its text under the upper-cased class name just before
 * creating the form, replacing what an earlier test left there.
 */
#include <gtest/gtest.h>

#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// A small form, described as the program's forms are.
constexpr std::string_view kExampleDescription = R"(# An example form
object ExampleForm: TExampleForm
  Caption = "Example"
  Width = 300
  Height = 200
  Color = clBtnFace
  Font.Name = "MS Sans Serif"
  Font.Height = -11
  Font.Charset = DEFAULT_CHARSET
  OnCreate = FormCreate
  object Pages: TPageControl
    Bounds = 4, 8, 280, 150
    ActivePage = PageSecond
    object PageFirst: TTabSheet
      Caption = "First"
      object LabelName: TLabel
        Left = 8
        Top = 12
        Caption = "&Name:"
        Font.Style = [fsBold]
      end
      object LabelInfoStatus: TLabel
        Bounds = 244, 108, 69, 13
        Caption = "a text wider than its box"
        AutoSize = False
      end
      object ListBoxDrives: TListBox
        Bounds = 8, 36, 105, 60
        Items = "A:", "C:"
        OnClick = ListBoxDrivesClick
      end
    end
    object PageSecond: TTabSheet
      Caption = "Second \"quoted\""
    end
  end
  object ButtonOk: TButton
    Bounds = 120, 160, 75, 25
    Caption = "OK"
    Default = True
    ModalResult = mrOk
    OnClick = ButtonOkClick
  end
end
)";

// Has one field for each component in the description above, because the loader refuses a missing
// partner on either side. Adding an object to the text means adding a field and its binding here.
class TExampleForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TExampleForm";
  using TForm::TForm;

  TPageControl* Pages = nullptr;
  TTabSheet* PageFirst = nullptr;
  TTabSheet* PageSecond = nullptr;
  TLabel* LabelName = nullptr;
  TLabel* LabelInfoStatus = nullptr;
  TListBox* ListBoxDrives = nullptr;
  TButton* ButtonOk = nullptr;
  // The handlers only count their calls, so a test can tell a handler that ran once from one that
  // ran twice or not at all.
  int created = 0;
  int okClicks = 0;
  int driveClicks = 0;

  void FormCreate(TObject*) { ++created; }
  void ButtonOkClick(TObject*) { ++okClicks; }
  void ListBoxDrivesClick(TObject*) { ++driveClicks; }

  static void Bind(TFormBinder<TExampleForm>& b) {
    VCL_COMPONENT(b, Pages);
    VCL_COMPONENT(b, PageFirst);
    VCL_COMPONENT(b, PageSecond);
    VCL_COMPONENT(b, LabelName);
    VCL_COMPONENT(b, LabelInfoStatus);
    VCL_COMPONENT(b, ListBoxDrives);
    VCL_COMPONENT(b, ButtonOk);
    VCL_HANDLER(b, FormCreate);
    VCL_HANDLER(b, ButtonOkClick);
    VCL_HANDLER(b, ListBoxDrivesClick);
  }
};

class FormLoader : public ::testing::Test {
 protected:
  // Runs once per suite before its first test, so the environment is up before any form is made.
  // FormLoaderErrors inherits it.
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
};

// Follows one form through its whole life: creation, properties, nesting, late references, label
// sizes, lookup by name and a click.
TEST_F(FormLoader, MakesTheFormFromItsDescriptionAndRunsOnCreate) {
  vcl::RegisterFormDescription("TEXAMPLEFORM", std::string(kExampleDescription));
  TExampleForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  // OnCreate must have run exactly once by the time CreateForm returns.
  EXPECT_EQ(form->created, 1);
  EXPECT_EQ(form->Name(), "ExampleForm");
  EXPECT_EQ(form->Caption(), "Example");
  EXPECT_EQ(form->Width(), 300);
  ASSERT_NE(form->ButtonOk, nullptr);
  EXPECT_EQ(form->ButtonOk->Owner(), form);
  EXPECT_EQ(form->LabelName->Parent(), form->PageFirst);
  EXPECT_EQ(form->PageSecond->Caption(), "Second \"quoted\"");
  EXPECT_EQ(vcl::probe::ShownText(*form->PageSecond), "Second \"quoted\"");
  // A caption changed after loading must reach the screen too, not only the one from the
  // description.
  form->PageFirst->SetCaption("Recover images");
  EXPECT_EQ(vcl::probe::ShownText(*form->PageFirst), "Recover images");
  // The description names PageSecond before the object itself appears, so this passes only if the
  // reference is resolved after the pages are made.
  EXPECT_EQ(form->Pages->ActivePage(), form->PageSecond);
  EXPECT_EQ(form->ListBoxDrives->Items().Count(), 2);
  EXPECT_EQ(form->ListBoxDrives->Items()[1], "C:");
  EXPECT_TRUE(form->LabelName->Font().Style().Contains(fsBold));
  // A fixed box stays as described, whatever the order of its properties;
  // a label that sizes itself takes its text's size.
  EXPECT_EQ(form->LabelInfoStatus->BoundsRect(), (TRect{244, 108, 313, 121}));
  // The description gives LabelName no width or height, so these sizes can only come from its
  // text. The bounds are loose because the exact size depends on the font.
  EXPECT_GT(form->LabelName->Width(), 10);
  EXPECT_GT(form->LabelName->Height(), 8);
  // Component names are found without regard to case.
  EXPECT_EQ(form->FindComponent("buttonok"), form->ButtonOk);

  // The click must both run the handler and pass the button's ModalResult on to the form, even
  // though the form is not shown modally.
  vcl::probe::Click(*form->ButtonOk);
  EXPECT_EQ(form->okClicks, 1);
  EXPECT_EQ(form->ModalResult(), mrOk);
  delete form;
}

// One faulty description and the error expected from it. The field what also becomes the test's
// name, so it must be unique in the list; message is searched for as a substring, so it may leave
// out the start of the error.
struct BadDescription {
  const char* what;
  std::string text;
  const char* message;  // a part of the error's text
};

std::string WithButton(std::string_view buttonLines) {
  return "object ExampleForm: TExampleForm\n" + std::string(buttonLines) + "end\n";
}

class FormLoaderErrors : public FormLoader, public ::testing::WithParamInterface<BadDescription> {};

// A minimal form class: one button field and one handler.
class TOneButtonForm : public TForm {
 public:
  // Gives the name of the other form class on purpose of matching: the lookup then finds
  // TEXAMPLEFORM, and the root's class in the test texts agrees with it.
  static constexpr std::string_view ClassName = "TExampleForm";
  using TForm::TForm;
  TButton* ButtonOk = nullptr;
  void ButtonOkClick(TObject*) {}
  // Bound so that OnClick = FormClose finds a handler by name but fails on its signature, which
  // differs from that of a click handler.
  void FormClose(TObject*, TCloseAction&) {}
  static void Bind(TFormBinder<TOneButtonForm>& b) {
    VCL_COMPONENT(b, ButtonOk);
    VCL_HANDLER(b, ButtonOkClick);
    VCL_HANDLER(b, FormClose);
  }
};

// FAIL returns from the test when the form loads after all. An exception of another type is not
// caught here and so fails the test as well.
TEST_P(FormLoaderErrors, IsALoadErrorWithItsLine) {
  vcl::RegisterFormDescription("TEXAMPLEFORM", GetParam().text);
  TOneButtonForm* form = nullptr;
  try {
    Application->CreateForm(form);
    FAIL() << "loaded " << GetParam().what;
  } catch (const EFormLoadError& e) {
    EXPECT_NE(e.Message().find(GetParam().message), std::string::npos) << e.Message();
  }
  // A failed load must not leave the caller with a pointer to a half-made form.
  EXPECT_EQ(form, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, FormLoaderErrors,
    ::testing::Values(
        BadDescription{"an unknown class", WithButton("  object ButtonOk: TButon\n  end\n"), "line 2: unknown class TButon"},
        BadDescription{"an unknown property", WithButton("  object ButtonOk: TButton\n    Captoin = \"x\"\n  end\n"),
                       "line 3: TButton has no property Captoin"},
        BadDescription{"an unknown handler",
                       WithButton("  object ButtonOk: TButton\n    OnClick = ButtonOkClik\n  end\n"),
                       "line 3: the form has no handler ButtonOkClik"},
        BadDescription{"a handler of the wrong kind",
                       WithButton("  object ButtonOk: TButton\n    OnClick = FormClose\n  end\n"),
                       "does not fit this event"},
        BadDescription{"a field without its component", WithButton(""), "the field ButtonOk has no component"},
        BadDescription{"a component without its field",
                       WithButton("  object ButtonOk: TButton\n  end\n  object ButtonNo: TButton\n  end\n"),
                       "line 4: the component ButtonNo has no field"},
        BadDescription{"a field of another class", WithButton("  object ButtonOk: TLabel\n  end\n"),
                       "the field ButtonOk does not take this class"},
        BadDescription{"a value of the wrong kind", WithButton("  object ButtonOk: TButton\n    Left = \"8\"\n  end\n"),
                       "line 3: expected a whole number"},
        BadDescription{"an object without end", "object ExampleForm: TExampleForm\n  object ButtonOk: TButton\n",
                       "has no 'end'"},
        BadDescription{"a text without its closing quote",
                       WithButton("  object ButtonOk: TButton\n    Caption = \"OK\n  end\n"), "line 3: text without"},
        BadDescription{"another form's description", "object Other: TOtherForm\nend\n", "describes TOtherForm"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "an unknown
      // class" becomes "an_unknown_class".
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// No description is registered for this class, so loading gets past the registered texts and fails
// on the resource. It needs no bindings, as the load stops before they are used.
class TNoSuchForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TNoSuchForm";
  using TForm::TForm;
  static void Bind(TFormBinder<TNoSuchForm>&) {}
};

TEST_F(FormLoader, MissingDescriptionIsALoadError) {
  TNoSuchForm* form = nullptr;
  EXPECT_THROW(Application->CreateForm(form), EFormLoadError);
}

}  // namespace

namespace {

// The edits are described in the order A, C, B and stand from top to bottom as C, A, B. Only
// TabOrder gives A, B, C, so neither creation order nor position can pass the test by chance.
constexpr std::string_view kTabOrderDescription = R"(object TabForm: TTabForm
  Width = 300
  Height = 200
  object EditA: TEdit
    Bounds = 8, 40, 80, 21
    TabOrder = 0
  end
  object EditC: TEdit
    Bounds = 8, 8, 80, 21
    TabOrder = 2
  end
  object Bar: TProgressBar
    Bounds = 8, 70, 80, 18
  end
  object EditB: TEdit
    Bounds = 8, 100, 80, 21
    TabOrder = 1
  end
end
)";

class TTabForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TTabForm";
  using TForm::TForm;
  TEdit* EditA = nullptr;
  TEdit* EditB = nullptr;
  TEdit* EditC = nullptr;
  // The test uses the bar only as an obstacle, but it still needs a field, since a component
  // without one is a load error.
  TProgressBar* Bar = nullptr;
  static void Bind(TFormBinder<TTabForm>& b) {
    VCL_COMPONENT(b, EditA);
    VCL_COMPONENT(b, EditB);
    VCL_COMPONENT(b, EditC);
    VCL_COMPONENT(b, Bar);
  }
};

TEST_F(FormLoader, TheTabKeyFollowsTheTabOrder) {
  vcl::RegisterFormDescription("TTABFORM", std::string(kTabOrderDescription));
  TTabForm* form = nullptr;
  Application->CreateForm(form);
  // The form must be on screen before an edit can take the focus, and pending events are processed
  // after both steps so that the focus has settled before a key is sent.
  form->Show();
  vcl::probe::ProcessEvents();
  form->EditA->SetFocus();
  vcl::probe::ProcessEvents();
  ASSERT_TRUE(form->EditA->Focused());
  vcl::probe::PressKey(*form->EditA, vcl::probe::Key::Tab);
  EXPECT_TRUE(form->EditB->Focused());
  vcl::probe::PressKey(*form->EditB, vcl::probe::Key::Tab);
  EXPECT_TRUE(form->EditC->Focused());  // the progress bar takes no focus
  delete form;
}

}  // namespace
