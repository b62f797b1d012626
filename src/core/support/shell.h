#pragma once
// Opening documents and web addresses in the desktop's own programs.

#include <QString>
#include <functional>

namespace tessello {

// Opens a web address ("http://...", "mailto:...") or a local document; false when the desktop
// could not start anything for it.
bool OpenInShell(const QString& target);
// Whether an address leads somewhere: not empty, and not under the names set aside for examples
// and tests (example.org and its kin, .example, .invalid, .test, localhost), which a menu item
// would open to no one's benefit.
bool IsRealAddress(const QString& address);
// Replaces how targets are opened (tests record them instead); an empty function restores it.
void SetShellOpener(std::function<bool(const QString&)> opener);

}  // namespace tessello
