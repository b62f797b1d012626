#pragma once
// The editor's application object: any failure that escapes an event handler is handed to one
// application-wide handler, and the program goes on.

#include <QApplication>
#include <exception>
#include <functional>

namespace tessello {

class TesselloApplication : public QApplication {
  Q_OBJECT
 public:
  TesselloApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // The handler of unhandled failures (the main window sets it). A failure inside the handler
  // itself is not reported again.
  static void SetFailureHandler(std::function<void(const std::exception&)> handler);
  static void ReportFailure(const std::exception& e);
};

}  // namespace tessello
