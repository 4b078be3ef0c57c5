/*
 * Keeps one process-wide handler for exceptions that escape event handlers, and prints the
 * exception to standard error while none is installed.
 */
#include "platform/vcl/base/events.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace vcl {
namespace {
std::function<void()>& ExceptionHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void SetEventExceptionHandler(std::function<void()> Handler) { ExceptionHandler() = std::move(Handler); }

void HandleEventException() {
  if (ExceptionHandler()) {
    ExceptionHandler()();
    return;
  }
  try {
    // Needs a caller inside a catch block, as Fire is: with no current exception, a bare throw
    // ends the program.
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unknown exception\n");
  }
}

}  // namespace vcl
