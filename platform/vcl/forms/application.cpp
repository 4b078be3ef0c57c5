#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>

#include "platform/modal/modal.h"
#include "platform/vcl/base/qt_bridge.h"
#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/forms.h"
#include "platform/vcl/rtl/system.h"

TApplication* Application = nullptr;

namespace {
TExitProc savedExitProc = nullptr;

// The system's message box flags and answers that the error box uses.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr int IDOK = 1;

std::string ProgramName() {
  std::string path = ParamStr(0);
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos) path.erase(0, slash + 1);
  const std::size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && dot > 0) path.erase(dot);
  return path;
}
}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner), title_(ProgramName()) {
  vcl::EnsureQtApplication();
  vcl::SetEventExceptionHandler([this] { HandleException(this); });
  vcl::StartPumpTicker();
}

namespace {
// Destroys the forms, last made first, each with its OnDestroy.
void DestroyForms(TComponent& owner) {
  while (owner.ComponentCount() > 0) delete owner.Components(owner.ComponentCount() - 1);
}
}  // namespace

TApplication::~TApplication() {
  vcl::SetEventExceptionHandler(nullptr);
  DestroyForms(*this);
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::SetTitle(std::string_view Title) {
  title_ = Title;
  QCoreApplication::setApplicationName(vcl::ToQString(Title));
}

void TApplication::FormDestroyed(TForm* Form) {
  if (mainForm_ == Form) mainForm_ = nullptr;
  if (activeForm_ == Form) activeForm_ = nullptr;
}

void TApplication::DoneApplication() {
  ExitProc = savedExitProc;
  if (Application == nullptr) return;
  // The forms go, last made first, each with its OnDestroy.
  DestroyForms(*Application);
}

void TApplication::Run() {
  running_ = true;
  savedExitProc = ExitProc;
  ExitProc = &TApplication::DoneApplication;
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  while (!terminated_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  vcl::FlushRepaints();
}

void TApplication::ProcessMessages() {
  if (vcl::PumpDue()) vcl::PumpEvents();
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wakes the loop that waits for the next message.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

void TApplication::HandleException(TObject*) {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string text = E.what();
  // As the class library: a message that does not end in punctuation gets a full stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  modal::Request request;
  request.origin = modal::Origin::SystemMessageBox;
  request.caption = title_;
  request.text = text;
  request.style = MB_OK | MB_ICONSTOP;
  request.buttons = MB_OK;
  request.defaultAnswer = IDOK;
  request.escapeAnswer = IDOK;
  modal::Ask(request);
}
