/*
 * Chooses the locale for Qt's own texts from the run's language and installs the system's Qt
 * catalogue for it. It also makes that locale Qt's default and exports the language code in
 * LANGUAGE for the platform's dialogs.
 */
#include "gui/support/qt_translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/language/language.h"

namespace tessello {

QLocale QtLocaleOfLanguage(int id) {
  const QString code = LanguageCode(id);
  const QLocale system = QLocale::system();
  // An empty code, as for the custom file, keeps the user's locale. So does a code whose language
  // matches the system's, which keeps its country: "de" under de_AT stays de_AT.
  if (code.isEmpty() || QLocale(code).language() == system.language()) return system;
  return QLocale(code);
}

bool LoadQtTranslations(QApplication& app) {
  const QLocale locale = QtLocaleOfLanguage(CurrentLanguageId());
  // The default is set before any dialog exists, so every dialog created later formats with it.
  QLocale::setDefault(locale);
  const QString code = LanguageCode(CurrentLanguageId());
  if (!code.isEmpty()) qputenv("LANGUAGE", code.toLatin1());
  // The application owns the translator from here on, so a successfully installed one needs no
  // explicit deletion.
  auto* translator = new QTranslator(&app);
  // "qt_xx" gathers qtbase and the other modules' catalogues.
  if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Nothing was installed, so the unparented-in-effect translator is removed at once rather than
    // kept alive by the application.
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

}  // namespace tessello
