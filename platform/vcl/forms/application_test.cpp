/*
 * Exercises the application object and its forms with events sent through the probe: message
 * pumping, exceptions that leave handlers, modal loops and the ways a form is destroyed. TRunForm
 * is built by CreateForm from the description registered for it, and a test puts into its
 * startWork whatever a click on Start should do. The tests share one Application, so those that
 * make forms with CreateForm delete them again. The test that calls Run stands at the end, because
 * it leaves the application terminated and its forms destroyed.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/modal/modal.h"
#include "platform/vcl/forms/probe.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/vcl.h"

namespace {

constexpr std::string_view kRunDescription = R"(object RunForm: TRunForm
  Caption = "Run"
  Width = 300
  Height = 200
  OnClose = FormClose
  OnDestroy = FormDestroy
  object ButtonStart: TBitBtn
    Bounds = 12, 12, 97, 29
    Caption = "&Start"
    OnClick = ButtonStartClick
  end
  object ButtonCancel: TBitBtn
    Bounds = 132, 12, 97, 29
    Caption = "&Cancel"
    OnClick = ButtonCancelClick
  end
end
)";

// A form whose Start runs a loop that processes messages, as a scan does.
class TRunForm : public TForm {
 public:
  static constexpr std::string_view ClassName = "TRunForm";
  using TForm::TForm;
  TBitBtn* ButtonStart = nullptr;
  TBitBtn* ButtonCancel = nullptr;
  // Must be set before Start is clicked: calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> startWork;
  int cancels = 0;
  int closes = 0;
  // Points at a flag kept by the test, which can still be read once the form is gone; null when
  // the test does not watch for destruction.
  bool* destroyed = nullptr;

  void ButtonStartClick(TObject*) { startWork(); }
  void ButtonCancelClick(TObject*) { ++cancels; }
  void FormClose(TObject*, TCloseAction&) { ++closes; }
  void FormDestroy(TObject*) {
    if (destroyed != nullptr) *destroyed = true;
  }

  static void Bind(TFormBinder<TRunForm>& b) {
    VCL_COMPONENT(b, ButtonStart);
    VCL_COMPONENT(b, ButtonCancel);
    VCL_HANDLER(b, ButtonStartClick);
    VCL_HANDLER(b, ButtonCancelClick);
    VCL_HANDLER(b, FormClose);
    VCL_HANDLER(b, FormDestroy);
  }
};

class App : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, so a full run registers the description both
  // for App and for AppDeathTest.
  static void SetUpTestSuite() {
    vcl::probe::StartForTests();
    vcl::RegisterFormDescription("TRUNFORM", std::string(kRunDescription));
  }
};

TEST_F(App, OnActivateRunsWhenTheFormIsFirstShown) {
  // TFree takes the place of the default deleter, which would not compile because TForm's
  // destructor is not accessible.
  const std::unique_ptr<TForm, TFree> owned(new TForm(nullptr));
  TForm& form = *owned;
  int activations = 0;
  form.OnActivate = [&](TObject* sender) {
    EXPECT_EQ(sender, &form);
    ++activations;
  };
  form.Show();
  vcl::probe::ProcessEvents();
  EXPECT_EQ(activations, 1);
  EXPECT_TRUE(form.Active());
  vcl::probe::ProcessEvents();
  EXPECT_EQ(activations, 1);
}

TEST_F(App, AnExceptionLeavingAHandlerIsShownAndTheProgramGoesOn) {
  TRunForm* form = nullptr;
  Application->CreateForm(form);
  Application->SetTitle("Tessaly");
  std::vector<modal::Request> boxes;
  // Answers each box at once with its default, IDOK for an error box, and keeps a copy of the
  // request for the checks below.
  modal::ScopedAnswerer answerer([&](const modal::Request& r) {
    boxes.push_back(r);
    return r.defaultAnswer;
  });
  struct Case {
    std::function<void()> raise;
    const char* shown;
  };
  // ShowException adds a full stop only when the last character's code is above that of '.', which
  // is 46. So 'G' (71) gets one, while ')' (41) and '.' itself do not.
  const Case cases[] = {
      {[] { throw Exception("Cannot create file /x/image1.JPG"); }, "Cannot create file /x/image1.JPG."},
      {[] { throw EOutOfMemory(); }, "Out of memory."},
      {[] { throw EStringListError("List index out of bounds (-1)"); }, "List index out of bounds (-1)"},
      {[] { throw Exception("Done."); }, "Done."},
  };
  for (const Case& c : cases) {
    form->startWork = c.raise;
    vcl::probe::Click(*form->ButtonStart);
    vcl::probe::Click(*form->ButtonCancel);  // the program goes on
  }
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].origin, modal::Origin::SystemMessageBox);
    EXPECT_EQ(boxes[i].caption, "Tessaly");
    EXPECT_EQ(boxes[i].text, cases[i].shown);
  }
  // One click on Cancel for each of the four cases, so no exception stopped the clicks that
  // followed it.
  EXPECT_EQ(form->cancels, 4);
  delete form;
}

TEST_F(App, ProcessMessagesHandlesAClickPostedFromAnotherThread) {
  TRunForm* form = nullptr;
  Application->CreateForm(form);
  form->Show();
  vcl::probe::ProcessEvents();
  // The thread only posts the click; the handler runs inside ProcessMessages on the test's own
  // thread, so cancels needs no lock.
  std::thread user([form] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    vcl::probe::PostClick(*form->ButtonCancel);
  });
  const auto start = std::chrono::steady_clock::now();
  // Gives up after five seconds, so a lost click fails the test instead of hanging it. The tighter
  // limit of 500 ms below, which includes the thread's 20 ms sleep, checks that the pump is
  // prompt.
  while (form->cancels == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    Application->ProcessMessages();
  user.join();
  EXPECT_EQ(form->cancels, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  delete form;
}

TEST_F(App, ARealModalLoopEndsWhenTheModalResultIsSetAndOnCloseAllows) {
  const std::unique_ptr<TForm, TFree> owned(new TForm(nullptr));
  TForm& dialog = *owned;
  dialog.SetBounds(0, 0, 200, 100);
  TButton ok(nullptr);
  ok.SetParent(&dialog);
  ok.SetModalResult(mrOk);
  int closes = 0;
  dialog.OnClose = [&](TObject*, TCloseAction& action) {
    if (++closes == 1) action = caNone;  // the first answer is refused
  };
  // Both clicks are scheduled beforehand because ShowModal blocks; they arrive in its loop. The
  // click at 20 ms is refused by caNone and the loop goes on, the one at 60 ms ends it, hence two
  // calls of OnClose.
  QTimer::singleShot(20, [&] { ok.Click(); });
  QTimer::singleShot(60, [&] { ok.Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(dialog.Visible());
  ok.SetParent(nullptr);
}

TEST_F(App, AFormThatClosesWithCaFreeIsDestroyedAfterItsHandler) {
  // Owned by the application, as its forms are; not made by CreateForm, so
  // it is no main form whose closing would end the application.
  auto* form = new TForm(Application);
  TButton* close = new TButton(form);
  close->SetParent(form);
  close->SetBounds(8, 8, 75, 25);
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  form->OnClose = [&](TObject*, TCloseAction& action) { action = caFree; };
  close->OnClick = [&](TObject*) {
    // The button belongs to the form, so destroying the form here would also destroy the button
    // and the closure that is still running.
    form->Close();
    EXPECT_FALSE(destroyed);  // not while its own handler runs
  };
  form->Show();
  vcl::probe::ProcessEvents();
  const int before = Application->ComponentCount();
  vcl::probe::Click(*close);
  vcl::probe::ProcessEvents();
  EXPECT_TRUE(destroyed);
  // Falls by one only: the button counts among the form's components, not the application's.
  EXPECT_EQ(Application->ComponentCount(), before - 1);
  EXPECT_FALSE(Application->Terminated());
}

// A form whose OnDestroy handler is a member of its own class, as the
// program's forms bind theirs; the handler reads the form's own field.
class TWitnessForm : public TForm {
 public:
  TWitnessForm(TComponent* AOwner, std::vector<std::string>& seen) : TForm(AOwner), seen_(seen) {
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  }
  void FormDestroy(TObject* Sender) {
    // Once the destructor of TWitnessForm has run, the object is only a TForm: the cast gives null
    // and own_ no longer exists. The text recorded therefore tells at which stage of destruction
    // the handler was called.
    seen_.push_back(dynamic_cast<TWitnessForm*>(Sender) != nullptr ? own_ : "a form that is no witness any more");
  }

 private:
  // A reference to the test's vector, because the record has to outlive the form.
  std::vector<std::string>& seen_;
  std::string own_ = "the witness form, whole";
};

// A TForm is no variable: the compiler refuses it (a form goes by delete).
static_assert(!std::is_destructible_v<TForm>);

TEST_F(App, EveryWayOfDestroyingAFormRunsOnDestroyWhileItsClassIsWhole) {
  struct Way {
    const char* name;
    std::function<void(std::vector<std::string>&)> destroy;
  };
  const Way ways[] = {
      {"delete", [](auto& seen) { delete new TWitnessForm(nullptr, seen); }},
      {"delete as a component", [](auto& seen) { delete static_cast<TComponent*>(new TWitnessForm(nullptr, seen)); }},
      {"a unique_ptr", [](auto& seen) { std::make_unique<TWitnessForm>(nullptr, seen).reset(); }},
      {"Free", [](auto& seen) { (new TWitnessForm(nullptr, seen))->Free(); }},
      {"its owner",
       [](auto& seen) {
         auto owner = std::make_unique<TComponent>(nullptr);
         new TWitnessForm(owner.get(), seen);
       }},
      {"Release",
       [](auto& seen) {
         (new TWitnessForm(nullptr, seen))->Release();
         // Release leaves the destruction to the event loop, so events must be processed before
         // seen is compared.
         vcl::probe::ProcessEvents();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> seen;
    way.destroy(seen);
    // Exactly one entry: a handler that was skipped would leave none, and one that ran twice would
    // leave two.
    EXPECT_EQ(seen, std::vector<std::string>{"the witness form, whole"});
  }
}

using AppDeathTest = App;

TEST_F(AppDeathTest, AFormOfADerivedClassDestroyedAsAVariableEndsTheProgramWithAMessage) {
  // This style starts the test program anew for the child process instead of only forking it,
  // which matters when threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A derived form does compile as a variable, since its own implicit destructor is public. Its
  // part is gone by the time TForm's destructor runs, too late for OnDestroy. The name is set
  // because the expected message contains it.
  EXPECT_DEATH(
      {
        std::vector<std::string> seen;
        TWitnessForm form(nullptr, seen);
        form.SetName("Witness");
      },
      "The form Witness .* was destroyed without its OnDestroy");
}

// Last: it runs the application to its end.
TEST_F(App, ClosingTheMainFormDuringAHandlerEndsRunAfterTheHandler) {
  TRunForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_EQ(Application->MainForm(), form);
  bool destroyed = false;
  form->destroyed = &destroyed;
  bool handlerFinished = false;
  form->startWork = [&] {
    form->Close();  // as the user's close box during a scan
    EXPECT_TRUE(Application->Terminated());
    // Pumping goes on after the close, which must neither destroy the form under its running
    // handler nor keep the handler from finishing.
    for (int i = 0; i < 1000; ++i) Application->ProcessMessages();
    handlerFinished = true;
  };
  // Scheduled before Run, which blocks until the application is terminated; the click is delivered
  // by its loop.
  QTimer::singleShot(20, [&] { vcl::probe::Click(*form->ButtonStart); });
  Application->Run();
  EXPECT_TRUE(handlerFinished);
  EXPECT_EQ(form->closes, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(destroyed);
  // Run stored DoneApplication in ExitProc, and this call reaches it. Until then the closed form
  // is hidden but still exists, so its fields could be read above.
  RunExitProcs();  // the application's clean-up destroys its forms
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
