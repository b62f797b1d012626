#pragma once
// The files a layout takes, read before it runs: layouts are pure geometry and read nothing.

#include "core/layouts/plan.h"

namespace tessello {

// What the layout of the settings' collage type takes from files: for the chaos collage its
// mask (maskname), else nothing.
LayoutFiles ReadLayoutFiles(const CollageSettings& settings);

}  // namespace tessello
