#pragma once
// The two-colour gradient backgrounds: a 256-entry colour ramp and the 23 small pattern bitmaps
// that are stretched over the canvas.

#include <QString>
#include <array>

#include "core/raster/bitmap32.h"

namespace tessello {

constexpr int kGradientPatternCount = 23;

using GradientRamp = std::array<Color32, 256>;

// Entry t is start + t × (end − start) / 255 per channel, the division truncating toward zero;
// entry 0 is the start colour and entry 255 the end colour. Both colours are opaque ARGB.
GradientRamp MakeGradientRamp(Color32 startArgb, Color32 endArgb);

// The ramp index of pattern `index` at column x, row y (from the top), or −1 outside the pattern.
int GradientPatternEntry(int index, int x, int y);

// The pattern bitmap of `index` (0 … 22) painted with the ramp; empty for any other index.
Bitmap32 MakeGradientPattern(int index, const GradientRamp& ramp);

// Size of pattern `index`; (0, 0) for an index outside 0 … 22.
void GradientPatternSize(int index, int& width, int& height);

// The pattern names in list order, as the background page shows them.
QString GradientPatternName(int index);

}  // namespace tessello
