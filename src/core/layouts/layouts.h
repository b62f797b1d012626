#pragma once
// Which layout builds which collage type.

#include "core/layouts/plan.h"

namespace tessello {

// The generator of collage type `type` (the settings' collageType): 1 ellipse, 2 wave, 3 room, 4
// sun, 5 spiral, 6 chaos, 11 mosaic; every other value the index grid.
LayoutGenerator GeneratorForType(int type);

}  // namespace tessello
