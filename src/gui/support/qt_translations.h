#pragma once
// Qt's own texts (the standard buttons, the file, colour, font and print dialogs) in the
// language of the run, from the system's Qt translations.

class QApplication;

namespace tessello {

// The locale name Qt's translation files use for a language identifier ("ru", "fr", ...);
// English has none.
const char* QtLocaleOfLanguage(int id);

// Installs Qt's translations of the language of the run; false when there are none to load
// (English, or the system lacks them: Qt's English then stays).
bool LoadQtTranslations(QApplication& app);

}  // namespace tessello
