// Forms shown modally, through the modal seam.
#include <QApplication>
#include <QEventLoop>

#include "platform/modal/modal.h"
#include "platform/vcl/base/props.h"
#include "platform/vcl/base/props_values.h"
#include "platform/vcl/forms/form_window.h"

// Shows the form as an application-modal window and returns the answer from modal::Ask. The modal
// flag, visibility and window modality are put back both on return and on an exception.
TModalResult TForm::ShowModal() {
  // Refuses a nested call as well as a form already on screen, before any state is changed.
  if (modal_ || Visible()) throw Exception("Cannot make a visible window modal");
  // Read before this form is shown, because showing it can change which form is active.
  TForm* previous = Application != nullptr ? Application->ActiveForm() : nullptr;
  // Clears a result left from an earlier run or set by the description; RunModalLoop would
  // otherwise take it as an answer at once.
  SetModalResult(mrNone);
  modal_ = true;
  window_->setWindowModality(Qt::ApplicationModal);
  TModalResult result = mrCancel;
  try {
    SetVisible(true);
    modal::Request request;
    request.origin = modal::Origin::Form;
    request.caption = Caption();
    request.defaultAnswer = mrOk;
    request.escapeAnswer = mrCancel;
    request.form = this;
    result = modal::Ask(request);
  } catch (...) {
    modal_ = false;
    SetVisible(false);
    window_->setWindowModality(Qt::NonModal);
    throw;
  }
  SetModalResult(result);
  modal_ = false;
  SetVisible(false);
  window_->setWindowModality(Qt::NonModal);
  // The window under it is active again, as the system would make it.
  if (previous != nullptr && previous != this && previous->Visible()) previous->window_->activateWindow();
  return result;
}

// Processes events until the form has a result and OnClose lets it go. If a button sets mrOk and
// OnClose answers caNone, the result returns to mrNone and the loop goes on; once the application
// is terminated, caNone no longer holds the form open.
TModalResult TForm::RunModalLoop() {
  for (;;) {
    // Termination counts as cancel only when no answer was given, so an mrOk already chosen is
    // kept.
    if (Application != nullptr && Application->Terminated() && ModalResult() == mrNone) SetModalResult(mrCancel);
    if (ModalResult() != mrNone) {
      TCloseAction action = caHide;
      vcl::Fire(OnClose, this, action);
      if (action != caNone || (Application != nullptr && Application->Terminated())) return ModalResult();
      SetModalResult(mrNone);
    }
    // Sleeps until an event arrives, so the conditions above are checked again only after
    // something has happened.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// Handles the form's own properties and passes other names to the base class, whose answer tells
// the loader whether the property exists. The results of AsEnum are cast straight to the enum
// types, so the order of the names in each list matters.
bool TForm::SetProperty(std::string_view Name, const TPropertyValue& Value, TLoadContext& Context) {
  if (Name == "Position")
    SetPosition(static_cast<TPosition>(
        Value.AsEnum({"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"})));
  else if (Name == "BorderStyle")
    SetBorderStyle(static_cast<TFormBorderStyle>(
        Value.AsEnum({"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})));
  else if (Name == "BorderIcons") {
    // Starts empty, so the described set replaces the icons entirely and "[]" removes them all. An
    // unknown name throws before SetBorderIcons is reached.
    TBorderIcons icons;
    for (const std::string& m : Value.AsSet()) {
      if (m == "biSystemMenu") icons.Include(biSystemMenu);
      else if (m == "biMinimize") icons.Include(biMinimize);
      else if (m == "biMaximize") icons.Include(biMaximize);
      else if (m == "biHelp") icons.Include(biHelp);
      else throw EFormLoadError("unknown border icon " + m);
    }
    SetBorderIcons(icons);
  } else if (Name == "ClientWidth") SetClientWidth(Value.AsInt());
  else if (Name == "ClientHeight") SetClientHeight(Value.AsInt());
  else if (Name == "ModalResult") SetModalResult(vcl::ModalResultValue(Value));
  else if (Name == "OnCreate") OnCreate = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnActivate") OnActivate = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnDeactivate") OnDeactivate = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnShow") OnShow = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnHide") OnHide = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnClose") OnClose = Context.EventHandler<TCloseEvent>(Value);
  else if (Name == "OnResize") OnResize = Context.EventHandler<TNotifyEvent>(Value);
  else if (Name == "OnDestroy") OnDestroy = Context.EventHandler<TNotifyEvent>(Value);
  else return TCustomForm::SetProperty(Name, Value, Context);
  return true;
}
