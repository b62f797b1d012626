#pragma once
// The help command: the user guide in the window's language, opened by the desktop.

namespace tessello {

// Hands the guide matching the window's language to the desktop's URL handler; reports nothing
// when it cannot be opened. Until a language file is loaded the window speaks its built-in
// Russian.
void OpenUserGuide();

}  // namespace tessello
