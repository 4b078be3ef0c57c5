/*
 * Brings up Qt, the global Application and the presenters, and takes them down in reverse, so that
 * Qt outlives what is built on it.
 */
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <memory>

#include "platform/vcl/base/repaint.h"
#include "platform/vcl/forms/forms.h"
#include "platform/vcl/forms/presenters.h"
#include "platform/vcl/rtl/system.h"

namespace vcl {

struct VclStartup::State {
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<TApplication> application;
};

VclStartup::VclStartup(int& argc, char** argv) : state_(std::make_unique<State>()) {
  SetProgramArguments(argc, argv);
  // A QApplication that already exists is used as it is; qt then stays null, and the destructor
  // leaves that instance alone.
  if (QApplication::instance() == nullptr) state_->qt = std::make_unique<QApplication>(argc, argv);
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
