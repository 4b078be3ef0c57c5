#include "window/window_test_support.h"

#include <memory>

#include "platform/vcl/vcl.h"

namespace {
std::unique_ptr<vcl::VclStartup> classLibrary;
}

void WindowTest::SetUpTestSuite() {
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  classLibrary = std::make_unique<vcl::VclStartup>(argc, argv);
}

void WindowTest::TearDownTestSuite() { classLibrary.reset(); }
