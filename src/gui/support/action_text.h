#pragma once
// Action texts from language files and file names, shown as written.

#include <QString>

class QAction;

namespace tessello {

// Sets an action's text. Qt shows an action without a tool tip of its own its text as one, and
// would read that as markup when it looks like it: such a tool tip is set escaped.
void SetActionText(QAction* action, const QString& text);

}  // namespace tessello
