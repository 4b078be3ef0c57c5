/*
 * Routes each modal request to a handler held in function-local statics, which are built on first
 * use and so are ready even for callers that run during static initialisation.
 */
#include "platform/modal/modal.h"

#include <array>
#include <cstdio>
#include <utility>

namespace modal {
namespace {

Handler& Answerer() {
  static Handler answerer;
  return answerer;
}

// Indexed by the value of Origin, so the size must keep up with that enum.
std::array<Handler, 3>& Presenters() {
  static std::array<Handler, 3> presenters;
  return presenters;
}

}  // namespace

int Ask(const Request& request) {
  if (Answerer()) return Answerer()(request);
  const Handler& presenter = Presenters()[static_cast<std::size_t>(request.origin)];
  if (presenter) return presenter(request);
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return request.escapeAnswer;
}

void SetPresenter(Origin origin, Handler presenter) {
  Presenters()[static_cast<std::size_t>(origin)] = std::move(presenter);
}

// The outer handler is moved aside before the new one replaces it, so nested scopes must end in
// reverse order.
ScopedAnswerer::ScopedAnswerer(Handler answerer) : previous_(std::move(Answerer())) {
  Answerer() = std::move(answerer);
}

ScopedAnswerer::~ScopedAnswerer() { Answerer() = std::move(previous_); }

}  // namespace modal
