#pragma once
// The user guide: HTML pages shipped in the program folder, one guide a language, which the help
// command hands to the desktop's browser.

#include <QString>

namespace tessello {

// Language identifiers the guide knows (those of the language files).
inline constexpr int kEnglishLanguageId = 0;
inline constexpr int kRussianLanguageId = 5;
// For a window whose language is not known: its built-in texts are Russian.
inline constexpr int kNoLanguageId = -1;

// The guide's start page for a window in the given language: the Russian guide for Russian and
// for no known language, the English one for every other language. The path is built whether
// or not the file exists.
QString UserGuidePath(const QString& programFolder, int languageId);

}  // namespace tessello
