#include "gui/support/texts.h"

#include "core/locale/messages.h"

namespace tessello {

// The message table of the core holds the built-in texts and the language file's replacements.
QString Msg(const char* key) { return MessageText(key); }

}  // namespace tessello
