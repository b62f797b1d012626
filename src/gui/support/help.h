#pragma once
// The help command's page: the user guide in the window's language.

#include <QString>

namespace tessello {

// The start page of the guide matching the window's language. Until a language file is loaded
// the window speaks its built-in Russian.
QString WindowUserGuide();

}  // namespace tessello
