#include "gui/support/qt_translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/language/language.h"

namespace tessello {

const char* QtLocaleOfLanguage(int id) {
  switch (id) {
    case 1:
      return "fr";
    case 2:
      return "de";
    case 3:
      return "it";
    case 4:
      return "pl";
    case 5:
      return "ru";
    case 6:
      return "es";
    default:
      return nullptr;
  }
}

bool LoadQtTranslations(QApplication& app) {
  const char* locale = QtLocaleOfLanguage(CurrentLanguageId());
  if (!locale) return false;
  auto* translator = new QTranslator(&app);
  // "qt_xx" gathers qtbase and the other modules' catalogues.
  if (!translator->load(QStringLiteral("qt_") + QLatin1String(locale),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

}  // namespace tessello
