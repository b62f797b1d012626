#pragma once
// A separable Gaussian blur for soft shadows.

#include <cstdint>

#include "core/raster/bitmap32.h"

namespace tessello {

// How far a blur of `radius` reaches from a pixel: ceil(radius), 0 for radius <= 0. A picture
// grown by this much on every side holds its whole blurred silhouette.
int BlurReach(double radius);

// Blurs an 8-bit plane (rows `stride` bytes apart) in place with a Gaussian whose standard
// deviation is radius / 2, cut off at BlurReach(radius) pixels each side; everything outside the
// plane counts as 0, so a silhouette fades out towards the plane's edges. Radius 0 or below
// changes nothing.
void BlurPlane(uint8_t* plane, int width, int height, int stride, double radius);

// Blurs the alpha channel of `bitmap` as BlurPlane does; colours are kept.
void BlurAlpha(Bitmap32& bitmap, double radius);

}  // namespace tessello
