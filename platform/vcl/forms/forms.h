// Forms and the application object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/base/control.h"
#include "platform/vcl/forms/form_binding.h"

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

class FormWindow;

// A window. Left, Top, Width and Height are its outer bounds, caption and
// borders included; the client area is smaller by the frame of its border
// style. A sizeable form scrolls its content when it outgrows the client area.
//
// A form lives on the heap and goes by `delete` (or Free, Release, its
// owner): OnDestroy runs before any destructor, while the form's own class,
// whose handler it calls, is still whole. Its destructor is not public, so
// a TForm cannot be a variable or a member; a form of a derived class that
// is destroyed as one anyway ends the program with a message.
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner);

  void SetBounds(int Left, int Top, int Width, int Height) override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int Width);
  void SetClientHeight(int Height);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition Position) { position_ = Position; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons Icons);

  void SetVisible(bool Visible) override;
  // Asks OnClose; hides the form, or ends a modal showing with mrCancel; the
  // application's main form ends the application.
  void Close();
  // Destroys the form once the event being handled is done with it.
  void Release();

  // Shows the form modally through the modal seam; answers its modal result.
  TModalResult ShowModal();
  // The modal loop of a real window: handles messages until the modal
  // result is set (or the application ends), then asks OnClose.
  TModalResult RunModalLoop();
  bool Modal() const { return modal_; }
  bool Active() const;

  // The scroll bars that the content needs at present.
  bool HorzScrollBarVisible() const;
  bool VertScrollBarVisible() const;
  // The content's offset: how far it is scrolled, in pixels.
  int HorzScrollPosition() const;
  int VertScrollPosition() const;

  void ChangeScale(int M, int D) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TNotifyEvent OnResize;
  TNotifyEvent OnDestroy;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) override;
  QWidget* ClientWidget() const override;

  // The frame of a border style: what the outer size adds to the client size.
  struct Frame {
    int left, top, right, bottom;
  };
  static Frame FrameOf(TFormBorderStyle Style);

  // Runs OnCreate (the form and its components are made).
  void DoCreate();

 protected:
  ~TForm() override;
  // Runs OnDestroy.
  void BeforeDestruction() override;
  void TextChanged() override;
  void ColorChanged() override;
  void ContentChanged() override;
  void ApplyBounds() override;
  void ApplyVisible() override;

 private:
  friend class FormWindow;
  void WindowResized(int clientWidth, int clientHeight);
  void WindowActivated();
  void WindowDeactivated();
  // The user or the system asked to close it; answers whether it may go.
  bool CloseRequested();
  void PlaceOnScreen();
  void ApplyWindowFlags();

  FormWindow* window_;
  TPosition position_ = poDesigned;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  bool modal_ = false;
  bool shownOnce_ = false;
  bool destroyed_ = false;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view Title);

  // Makes a form of class T from its description (resource: the upper-cased
  // class name), stores it in Reference, runs its OnCreate; the application
  // owns it. The first form made is the main form.
  template <DescribedForm T>
  void CreateForm(T*& Reference);
  TForm* MainForm() const { return mainForm_; }

  // Registers the clean-up that destroys the forms in the exit-procedure
  // chain, shows the main form and handles messages until Terminate.
  void Run();
  // Handles every pending message; costs next to nothing when none is due.
  void ProcessMessages();
  // Ends Run once the running handler has returned.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The standard error box for the exception being handled.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);

  TForm* ActiveForm() const { return activeForm_; }

 private:
  friend class TForm;
  void SetActiveForm(TForm* Form) { activeForm_ = Form; }
  void FormDestroyed(TForm* Form);
  static void DoneApplication();

  std::string title_;
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  bool terminated_ = false;
  bool running_ = false;
};

extern TApplication* Application;

template <DescribedForm T>
void TApplication::CreateForm(T*& Reference) {
  std::unique_ptr<T, TFree> form(new T(nullptr));
  // As the class library does, the variable holds the form while OnCreate runs.
  Reference = form.get();
  try {
    TFormBinder<T> binder(*form);
    T::Bind(binder);
    vcl::LoadForm(*form, T::ClassName, binder.Bindings());
  } catch (...) {
    Reference = nullptr;
    throw;
  }
  TForm* made = form.get();
  InsertComponent(form.release());
  made->DoCreate();
  if (mainForm_ == nullptr) mainForm_ = made;
}

namespace vcl {

// The class library's own start-up for `main`, before anything else of it:
// keeps the program's arguments for ParamStr, makes the Qt application object
// (which is given none of them), the global Application and the modal seam's
// presenters; undoes it all when it goes.
class VclStartup {
 public:
  VclStartup(int argc, char** argv);
  ~VclStartup();
  VclStartup(const VclStartup&) = delete;
  VclStartup& operator=(const VclStartup&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vcl
