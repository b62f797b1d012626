#pragma once
// Opening documents and web addresses in the system's own programs.

#include <QString>
#include <functional>

namespace tessello {

// Hands the target (a web address or a file path) to the desktop; reports nothing on failure.
bool OpenInShell(const QString& target);
// Replaces how targets are opened (tests record them instead); an empty function restores it.
void SetShellOpener(std::function<bool(const QString&)> opener);

}  // namespace tessello
