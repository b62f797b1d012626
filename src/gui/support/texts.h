#pragma once
// The message-table texts the windows show, looked up by key.

#include <QString>

namespace tessello {

// The current text of a message-table key (CAPTION_MAIN, MSG_SAVE_PROJECT, ...).
QString Msg(const char* key);

}  // namespace tessello
