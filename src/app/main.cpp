// Tessello: with a command (make, render) runs headless; otherwise opens the editor.
#include <QTimer>
#include <cstring>

#include "app/cli.h"
#include "core/engine/cached_layers.h"
#include "core/language/language.h"
#include "core/project/file_association.h"
#include "core/project/file_settings_store.h"
#include "core/support/app_folders.h"
#include "core/support/thread_pool.h"
#include "gui/language/translated_windows.h"
#include "gui/mainwindow/main_window.h"
#include "gui/support/application.h"
#include "gui/support/qt_translations.h"
#include "gui/support/texts.h"

int main(int argc, char** argv) {
  // The editor and the command line keep photo layers under the same limit.
  tessello::ApplyLayerCacheSetting(
      tessello::FileSettingsStore(tessello::FileSettingsStore::DefaultPath()));
  if (tessello::IsCliCommand(argc, argv)) {
    // The command line never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // It speaks the language the window would: its reasons come from the same message table.
    const tessello::FileSettingsStore settings(tessello::FileSettingsStore::DefaultPath());
    tessello::StartLanguage(tessello::ProgramFolder(), &settings);
    return tessello::RunCli(argc, argv);
  }
  const bool languageTemplate = argc > 1 && std::strcmp(argv[1], "language-template") == 0;
  if (languageTemplate) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else {
    // The language comes first, so the application title and every window see the final texts.
    const tessello::FileSettingsStore settings(tessello::FileSettingsStore::DefaultPath());
    tessello::StartLanguage(tessello::ProgramFolder(), &settings);
  }
  tessello::TesselloApplication app(argc, argv);
  const tessello::PoolTasksFinishFirst poolTasksFinishFirst;
  tessello::LoadQtTranslations(app);
  if (languageTemplate) return tessello::RunLanguageTemplate(QApplication::arguments().mid(2));
  QApplication::setApplicationName("Tessello");
  QGuiApplication::setDesktopFileName("tessello");
  tessello::MainWindow::Services services;
  // The files named (a project, or photos for a new collage) open once the window shows.
  services.args = QApplication::arguments().mid(1);
  tessello::MainWindow form(services);
  // A copy run from a build or a home folder makes project files open with it for this user; an
  // installed one finds the installation's files and writes nothing. A failure here is not worth
  // a word.
  (void)tessello::RegisterFileAssociation(tessello::ProgramAssociation(),
                                          tessello::InstalledSystemWide());
  form.show();
  // What the start-up put right before there was a window (a settings or language file it could
  // not use) is told once the window shows.
  QTimer::singleShot(0, &form, [&form] { tessello::TellStartupNotices(form.Ui()); });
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
