#pragma once
// The layout styles besides the index grid. Each turns the settings, the photo count (at least 1),
// the program-wide random generator and the files it takes (only the chaos collage takes one)
// into a plan; the executor then makes the layers.

#include "core/layouts/plan.h"

namespace tessello {

// Type 1: photos around an ellipse, from the far end (small, faint) alternating left and right to
// the near end (full size, opaque). No random numbers.
Result<Plan> EllipseCollage(const CollageSettings& s, int photoCount, Random& random,
                            const LayoutFiles& files = {});

// Type 2: a shuffled grid of photos on a strip of twice the canvas size, warped into a trapezoid
// as one layer. Reseeds the generator.
Result<Plan> WayCollage(const CollageSettings& s, int photoCount, Random& random,
                        const LayoutFiles& files = {});

// Type 3: five walls of a box (back, left, right, floor, ceiling), each a grid of photos warped
// into place. No random numbers.
Result<Plan> RoomCollage(const CollageSettings& s, int photoCount, Random& random,
                         const LayoutFiles& files = {});

// Type 4: rays of photos from the centre, optionally turned along their ray, and a central photo
// chosen at random.
Result<Plan> SunCollage(const CollageSettings& s, int photoCount, Random& random,
                        const LayoutFiles& files = {});

// Type 5: photos along an Archimedean spiral from the centre. No random numbers.
Result<Plan> SpiralCollage(const CollageSettings& s, int photoCount, Random& random,
                           const LayoutFiles& files = {});

// Type 6: photos scattered over a grid, shifted and tilted at random, kept where the mask picture
// (files.mask) is dark. Reseeds the generator.
Result<Plan> HaosCollage(const CollageSettings& s, int photoCount, Random& random,
                         const LayoutFiles& files);

}  // namespace tessello
