/*
 * Holds the class library's start-up object for a suite, and takes the animation clip out of the
 * Qt resources and back in.
 */
#include "window/window_test_support.h"

#include <QtCore/qglobal.h>
#include <QtCore/qresource.h>
#include <memory>

#include "platform/vcl/vcl.h"

namespace {
std::unique_ptr<vcl::VclStartup> classLibrary;
}

void WindowTest::SetUpTestSuite() {
  // Static storage, as Qt keeps referring to argc and argv for the application's life.
  static int argc = 1;
  static char name[] = "window_test";
  static char* argv[] = {name, nullptr};
  classLibrary = std::make_unique<vcl::VclStartup>(argc, argv);
}

void WindowTest::TearDownTestSuite() { classLibrary.reset(); }

// Outside any namespace, as the resource functions are declared there.
static void UnregisterClip() { Q_CLEANUP_RESOURCE(tessaly_clip); }
static void RegisterClip() { Q_INIT_RESOURCE(tessaly_clip); }

WithoutTheClip::WithoutTheClip() { UnregisterClip(); }
WithoutTheClip::~WithoutTheClip() { RegisterClip(); }
