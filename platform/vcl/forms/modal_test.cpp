/*
 * Checks what modal forms and message boxes answer, by two routes. With a modal::ScopedAnswerer in
 * place the request goes to the test's lambda, which inspects it and plays the user. Without one
 * the real QMessageBox comes up; since the call that opens it blocks until it closes, a timer
 * started beforehand presses the key from inside the box's own event loop. The form tests make a
 * new dialog for each test, and the tables of cases drive the parameterized ones.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cctype>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/vcl.h"

namespace {

// ButtonOk carries Default and ButtonCancel carries Cancel, the flags that Enter and Escape look
// for. The edit gives the keys a place to start from that is not a button.
constexpr std::string_view kDialogDescription = R"(object DialogAsk: TDialogAsk
  Caption = "Choose"
  BorderStyle = bsDialog
  ClientWidth = 200
  ClientHeight = 80
  OnClose = FormClose
  OnActivate = FormActivate
  object EditName: TEdit
    Bounds = 8, 8, 100, 21
  end
  object ButtonOk: TButton
    Bounds = 8, 40, 75, 25
    Caption = "OK"
    Default = True
    ModalResult = mrOk
  end
  object ButtonCancel: TButton
    Bounds = 100, 40, 75, 25
    Caption = "Cancel"
    Cancel = True
    ModalResult = mrCancel
  end
end
)";

class TDialogAsk : public TForm {
 public:
  static constexpr std::string_view ClassName = "TDialogAsk";
  using TForm::TForm;
  TEdit* EditName = nullptr;
  TButton* ButtonOk = nullptr;
  TButton* ButtonCancel = nullptr;
  int activations = 0;
  void FormActivate(TObject*) { ++activations; }
  // Leaves the close action as it was passed in, so closing goes ahead unchanged.
  void FormClose(TObject*, TCloseAction&) {}
  static void Bind(TFormBinder<TDialogAsk>& b) {
    VCL_COMPONENT(b, EditName);
    VCL_COMPONENT(b, ButtonOk);
    VCL_COMPONENT(b, ButtonCancel);
    VCL_HANDLER(b, FormActivate);
    VCL_HANDLER(b, FormClose);
  }
};

class Modal : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Does nothing when another suite has already started the library, so each suite can call it.
    vcl::probe::StartForTests();
    vcl::RegisterFormDescription("TDIALOGASK", std::string(kDialogDescription));
  }
  void SetUp() override { Application->CreateForm(dialog); }
  void TearDown() override { delete dialog; }
  TDialogAsk* dialog = nullptr;
};

// What the user does in the shown dialog, and what ShowModal then answers.
std::string TestName(std::string text) {
  // Test names in gtest may hold only letters, digits and underscores: "clicks OK" becomes
  // "clicks_OK".
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

struct UserAction {
  const char* what;
  // A plain function pointer, so the lambdas in the table must not capture anything; they get the
  // form as an argument.
  void (*act)(TDialogAsk&);
  TModalResult answer;
};

class ModalActions : public Modal, public ::testing::WithParamInterface<UserAction> {};

TEST_P(ModalActions, ShowModalAnswersTheModalResultOfWhatTheUserDid) {
  std::vector<modal::Request> asked;
  // Stands in for the modal loop. It runs inside ShowModal, which is why the form must already be
  // visible and modal here and neither once ShowModal has returned.
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    asked.push_back(r);
    auto& form = *static_cast<TDialogAsk*>(r.form);
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(form.Modal());
    // Handles what showing the form has queued before the user acts.
    vcl::probe::ProcessEvents();
    GetParam().act(form);
    // The action has set the modal result on the form, and that becomes the answer to the request.
    return form.ModalResult();
  });
  EXPECT_EQ(dialog->ShowModal(), GetParam().answer);
  // An assertion that ends the test, because the lines below read asked[0].
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].origin, modal::Origin::Form);
  EXPECT_EQ(asked[0].caption, "Choose");
  EXPECT_EQ(asked[0].form, dialog);
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(dialog->Modal());
  EXPECT_EQ(dialog->activations, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ModalActions,
    ::testing::Values(
        UserAction{"clicks OK", [](TDialogAsk& f) { vcl::probe::Click(*f.ButtonOk); }, mrOk},
        UserAction{"clicks Cancel", [](TDialogAsk& f) { vcl::probe::Click(*f.ButtonCancel); }, mrCancel},
        UserAction{"presses Enter in the edit",
                   [](TDialogAsk& f) {
                     f.EditName->SetFocus();
                     // The edit does not use Enter up, so the key travels to the form's window,
                     // which clicks the default button.
                     vcl::probe::PressKey(*f.EditName, vcl::probe::Key::Enter);
                   },
                   mrOk},
        UserAction{"presses Escape",
                   [](TDialogAsk& f) {
                     f.EditName->SetFocus();
                     vcl::probe::PressKey(*f.EditName, vcl::probe::Key::Escape);
                   },
                   mrCancel},
        UserAction{"presses Enter on Cancel",
                   [](TDialogAsk& f) {
                     f.ButtonCancel->SetFocus();
                     // The focused button wins over the default one: the answer is mrCancel
                     // although ButtonOk has Default set.
                     vcl::probe::PressKey(*f.ButtonCancel, vcl::probe::Key::Enter);
                   },
                   mrCancel},
        UserAction{"closes the window", [](TDialogAsk& f) { vcl::probe::CloseBox(f); }, mrCancel}),
    [](const auto& info) { return TestName(info.param.what); });

TEST_F(Modal, ADisabledDefaultButtonIsNotClickedByEnter) {
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    auto& form = *static_cast<TDialogAsk*>(r.form);
    form.ButtonOk->SetEnabled(false);
    form.EditName->SetFocus();
    vcl::probe::PressKey(*form.EditName, vcl::probe::Key::Enter);
    // No button of this dialog gives mrAbort, so that answer can only mean that Enter left the
    // modal result at mrNone.
    return form.ModalResult() == mrNone ? mrAbort : form.ModalResult();
  });
  EXPECT_EQ(dialog->ShowModal(), mrAbort);
}

struct DialogCase {
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  const char* title;
  // The answers that Enter and Escape must give. With OK as the only button both are mrOk.
  TModalResult enter;
  TModalResult escape;
};

class MessageDialogs : public ::testing::TestWithParam<DialogCase> {
 protected:
  static void SetUpTestSuite() { vcl::probe::StartForTests(); }
};

TEST_P(MessageDialogs, TitleAndAnswersOfEnterAndEscape) {
  const DialogCase& c = GetParam();
  modal::Request seen;
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    seen = r;
    // Answers as Escape would, so the value MessageDlg returns can be checked against the same
    // request.
    return r.escapeAnswer;
  });
  EXPECT_EQ(MessageDlg("File exists. Overwrite?", c.type, c.buttons, 0), c.escape);
  EXPECT_EQ(seen.origin, modal::Origin::MessageDialog);
  EXPECT_EQ(seen.caption, c.title);
  EXPECT_EQ(seen.text, "File exists. Overwrite?");
  EXPECT_EQ(seen.defaultAnswer, c.enter);
  EXPECT_EQ(seen.escapeAnswer, c.escape);
}

INSTANTIATE_TEST_SUITE_P(Types, MessageDialogs,
                         ::testing::Values(DialogCase{mtConfirmation, {mbYes, mbNo}, "Confirm", mrYes, mrNo},
                                           DialogCase{mtWarning, {mbOK}, "Warning", mrOk, mrOk},
                                           DialogCase{mtError, {mbOK, mbCancel}, "Error", mrOk, mrCancel},
                                           DialogCase{mtInformation, {mbYes, mbNo, mbCancel}, "Information", mrYes,
                                                      mrCancel}),
                         [](const auto& info) { return std::string(info.param.title); });

// Presses `key` in the message box that is up, once it is.
void PressInBox(int key, bool& pressed) {
  // The timer fires while the box runs its event loop. It holds `pressed` by reference, so the
  // caller's variable must still exist by then.
  QTimer::singleShot(50, [key, &pressed] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("QMessageBox")) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
        pressed = true;
      }
  });
}

TEST(MessageDialogWindow, TheSystemBoxAnswersByItsFlags) {
  vcl::probe::StartForTests();
  struct Case {
    unsigned style;
    int key;
    int answer;
  };
  // The low four bits choose the buttons and bits 8 to 11 the default one. In 0x104 they are 4,
  // Yes and No, and 1, the second button, so Enter answers 7. Style 0x24 has 0 there and Enter
  // answers 6.
  const Case cases[] = {
      {0x30, Qt::Key_Return, 1},   // MB_OK | MB_ICONWARNING: OK
      {0x24, Qt::Key_Return, 6},   // MB_YESNO | MB_ICONQUESTION: Yes
      {0x104, Qt::Key_Return, 7},  // MB_YESNO | MB_DEFBUTTON2: No
      {0x01, Qt::Key_Escape, 2},   // MB_OKCANCEL: Escape is Cancel
  };
  for (const Case& c : cases) {
    modal::Request request;
    request.origin = modal::Origin::SystemMessageBox;
    request.caption = "Error";
    request.text = "Cannot open the device.";
    request.style = c.style;
    bool pressed = false;
    // Must come before Ask, which does not return until the box is closed.
    PressInBox(c.key, pressed);
    EXPECT_EQ(modal::Ask(request), c.answer) << c.style;
    // Shows that the answer came from the key and that the timer did find the box.
    EXPECT_TRUE(pressed);
  }
}

TEST(MessageDialogWindow, TheRealBoxAnswersTheButtonPressed) {
  vcl::probe::StartForTests();
  // No answerer: the real dialog comes up; a timer presses Escape in it.
  bool pressed = false;
  auto escape = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("QMessageBox")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &key);
        pressed = true;
      }
  };
  QTimer::singleShot(50, escape);
  // Escape gives No, as there is no Cancel button in this set.
  EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, {mbYes, mbNo}, 0), mrNo);
  EXPECT_TRUE(pressed);
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits("QMessageBox")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w, &key);
      }
  });
  // The same box with Enter gives Yes, so the answer follows the key and is not a fixed value.
  EXPECT_EQ(MessageDlg("Overwrite?", mtConfirmation, {mbYes, mbNo}, 0), mrYes);
}

}  // namespace
