// Tessello: with a command (make, render) runs headless; otherwise opens the editor.
#include <QTimer>
#include <cstring>

#include "app/cli.h"
#include "core/project/file_association.h"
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
  QGuiApplication::setDesktopFileName("tessello");
  tessello::TMainForm::Services services;
  // A project named as the first argument opens once the window shows.
  services.args = QApplication::arguments().mid(1);
  tessello::TMainForm form(services);
  // Project files open with this program from now on; a failure here is not worth a word.
  tessello::RegisterFileAssociation(tessello::ProgramAssociation());
  form.show();
  // TESSELLO_SHOT=FILE.png[:MS] saves a picture of the window after MS milliseconds (default
  // 2000) and quits: a way to look at the editor on a display without a screenshot tool.
  const QString shot = qEnvironmentVariable("TESSELLO_SHOT");
  if (!shot.isEmpty()) {
    const int colon = shot.lastIndexOf(':');
    const QString file = colon > 0 ? shot.left(colon) : shot;
    const int ms = colon > 0 ? shot.mid(colon + 1).toInt() : 2000;
    QTimer::singleShot(ms, &form, [&form, file] {
      form.grab().save(file);
      QApplication::quit();
    });
  }
  return app.exec();
}
