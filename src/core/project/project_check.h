#pragma once
// Whether a file offered as a project is one, and whole, before any of it is used: a photo or a
// random file must not open as a blank collage, and a project cut short by a full disk or a
// broken copy must not open as if the missing layers had never existed.

#include <QString>

#include "core/support/status.h"

namespace tessello {

class IniFile;

// The collage types a project can declare (0 is the start value of a run that never chose one).
inline constexpr int kLowestProjectType = 0;
inline constexpr int kHighestProjectType = 10;

// Fails (UnknownFormat, naming path) unless the text has a "Collage" section whose "type" is a
// collage type we know.
Status CheckIsProject(const IniFile& ini, const QString& path);

// Fails (Truncated, naming path and the first section or key that is missing) unless every part
// the project declares is there: its settings section with "imagecount", each photo entry below
// that count, each layer section below "Layers" with the keys of its kind, in file order.
Status CheckProjectComplete(const IniFile& ini, const QString& path);

}  // namespace tessello
