#include <QApplication>
#include <QFile>
#include <QIcon>
#include <memory>
#include <string>

#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/forms.h"
#include "platform/vcl/forms/presenters.h"
#include "platform/vcl/rtl/system.h"

namespace vcl {

struct VclStartup::State {
  // Qt's application object sees the program's path alone: the program reads
  // nothing from its command line, and Qt's own options (-reverse,
  // -qwindowtitle, -qwindowgeometry, ...) must not change its windows.
  std::string programPath;
  int qtArgc = 1;
  char* qtArgv[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<TApplication> application;
};

VclStartup::VclStartup(int argc, char** argv) : state_(std::make_unique<State>()) {
  SetProgramArguments(argc, argv);
  state_->programPath = ParamStr(0);
  state_->qtArgv[0] = state_->programPath.data();
  if (QApplication::instance() == nullptr)
    state_->qt = std::make_unique<QApplication>(state_->qtArgc, state_->qtArgv);
  // The program's icon for every window, when the program holds one.
  if (QFile::exists(":/MAINICON")) QApplication::setWindowIcon(QIcon(":/MAINICON"));
  state_->application = std::make_unique<TApplication>(nullptr);
  Application = state_->application.get();
  InstallPresenters();
}

VclStartup::~VclStartup() {
  RemovePresenters();
  StopPumpTicker();
  state_->application.reset();
  Application = nullptr;
  state_->qt.reset();
}

}  // namespace vcl
