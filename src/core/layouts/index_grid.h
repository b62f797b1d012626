#pragma once
// The index grid: the canvas cut into rows x cols cells with equal gaps, one photo per cell,
// optionally one large photo in the middle; also the layout of every collage type that has no
// generator of its own.

#include "core/layouts/plan.h"

namespace tessello {

Result<Plan> IndexCollage(const CollageSettings& settings, int photoCount, Random& random,
                          const LayoutFiles& files = {});

}  // namespace tessello
