#pragma once
// Qt's own texts (the standard buttons, the file, colour, font and print dialogs) in the
// language of the run, from the system's Qt translations.

#include <QLocale>

class QApplication;

namespace tessello {

// The locale Qt's texts take for a language identifier: the user's own locale when it is in that
// language (so a German in Austria keeps Austrian conventions), else the language's usual one;
// the user's locale for the custom file, whose language is not known.
QLocale QtLocaleOfLanguage(int id);

// Puts Qt's texts into the language of the run, whatever the user's locale says, so English chosen
// under a Russian locale gives English dialogs: installs the system's Qt catalogue of that
// language, makes its locale Qt's default (dates and numbers in the dialogs) and points the
// desktop's own dialogs (the platform theme's, which read LANGUAGE) at it. False when no catalogue
// was installed: English needs none, and a system that lacks one leaves Qt's English.
bool LoadQtTranslations(QApplication& app);

}  // namespace tessello
