#pragma once
// The files a layout takes, read before it runs: layouts are pure geometry and read nothing.

#include <QString>
#include <vector>

#include "core/layouts/plan.h"

namespace tessello {

// A photo a layout may need the proportions of, and the relative area it is marked with.
struct PhotoToMeasure {
  QString file;
  int weight = 1;
};

// What the layout of the settings' collage type takes from files: for the chaos collage its
// mask (maskname), for the mosaic the proportions of `photos` (read from their headers; a photo
// that cannot be read gets aspect 0 and the layout's stand-in), else nothing.
LayoutFiles ReadLayoutFiles(const CollageSettings& settings,
                            const std::vector<PhotoToMeasure>& photos = {});

}  // namespace tessello
