#pragma once
// Small services the whole program shares: the message box through the UiHost, and opening a
// web address or a document with the desktop's own program.

#include <QString>

#include "core/engine/ui_host.h"

namespace tessello {

// Every message box of the program goes through here (the window layer supplies the host).
inline MsgResult ShowMessageBox(UiHost& ui, const QString& text, int flags) {
  return ui.ShowMessageBox(text, flags);
}

// Opens a web address ("http://...", "mailto:...") or a local document; false when the desktop
// could not start anything for it.
bool OpenInShell(const QString& target);

}  // namespace tessello
