// Tessello: with a command (make, render) runs headless; otherwise opens the editor.
#include <cstring>

#include "app/cli.h"
#include "gui/mainwindow/main_form.h"
#include "gui/support/application.h"

int main(int argc, char** argv) {
  if (argc > 1 && tessello::IsCliCommand(argv[1])) {
    // The command line never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return tessello::RunCli(argc, argv);
  }
  tessello::TesselloApplication app(argc, argv);
  QApplication::setApplicationName("Tessello");
  tessello::TMainForm form;
  form.show();
  return app.exec();
}
