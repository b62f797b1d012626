#pragma once
// The user guide: HTML pages shipped in the program folder, one guide a language, which the help
// command hands to the desktop's browser.

#include <QString>

#include "core/language/language.h"

namespace tessello {

// The guide's start page for a window in the given language: the Russian guide for Russian and
// for no known language; for any other language its own guide (Help/<code>/index.html) when one
// ships, else the English one. The Russian and English paths are built whether or not the file
// exists.
QString UserGuidePath(const QString& programFolder, int languageId);

}  // namespace tessello
