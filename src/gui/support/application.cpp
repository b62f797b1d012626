/*
 * Routes every event through one guard: an exception that escapes an event handler is caught in
 * notify and passed to ReportFailure, which hands it to the single handler set with
 * SetFailureHandler. When no handler is set, or while the handler is already running, the
 * failure's text goes to standard error instead. The event counts as unhandled and the program
 * goes on.
 */
#include "gui/support/application.h"

#include <cstdio>

namespace tessello {

namespace {
std::function<void(const std::exception&)>& Handler() {
  // A function-local static is built on first use, so the handler can be set before or after the
  // application object exists.
  static std::function<void(const std::exception&)> h;
  return h;
}
bool g_inHandler = false;

class UnknownFailure : public std::exception {
 public:
  const char* what() const noexcept override { return "Unknown failure"; }
};
}  // namespace

TesselloApplication::TesselloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TesselloApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportFailure(e);
  } catch (...) {
    ReportFailure(UnknownFailure());
  }
  // Reached only after a failure: the event is reported as not handled.
  return false;
}

void TesselloApplication::SetFailureHandler(std::function<void(const std::exception&)> handler) {
  Handler() = std::move(handler);
}

void TesselloApplication::ReportFailure(const std::exception& e) {
  // A failure raised while the handler runs, for example from an event the handler's own message
  // box dispatches, is printed rather than handed to the handler again.
  if (g_inHandler || !Handler()) {
    std::fprintf(stderr, "tessello: %s\n", e.what());
    return;
  }
  g_inHandler = true;
  try {
    Handler()(e);
  } catch (...) {
  }
  g_inHandler = false;
}

}  // namespace tessello
