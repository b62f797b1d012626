#pragma once
// What the mask editor's tools do to the pixels of a mask: round-ended pen lines, fills up to a
// border of the drawing colour, clearing and inversion. Each returns the rectangle it changed
// (empty when nothing changed), so that the view repaints only that and the undo history keeps
// only that.

#include <QPoint>
#include <QRect>

#include "core/raster/bitmap32.h"
#include "core/support/win_color.h"

namespace tessello {

// The mask editor's colour swatches flip between the two colours a mask is drawn in: white
// becomes black, and any other colour white.
constexpr WinColor ToggledMaskColor(WinColor c) { return c == kWinWhite ? kWinBlack : kWinWhite; }

// A line of the given width in pixels with round ends from `from` to `to`, in opaque `colour`:
// every pixel whose centre lies within width / 2 of the segment (at least the pixels the segment
// passes through, so a one-pixel line has no gaps a fill could leak through). Successive
// segments of a stroke join smoothly because their ends are round.
QRect DrawMaskLine(Bitmap32& canvas, QPoint from, QPoint to, int width, Color32 colour);

// Paints with opaque `colour` every pixel reachable from `start` (through edge neighbours)
// without crossing a pixel whose red, green and blue equal those of `colour`: the area enclosed
// by lines of the drawing colour. Nothing happens when the start pixel has that colour already.
QRect FloodFillToBorder(Bitmap32& canvas, QPoint start, Color32 colour);

// The whole canvas in one colour.
QRect FillMask(Bitmap32& canvas, Color32 colour);

// Every channel of every pixel, alpha included, becomes 255 minus its value.
QRect InvertMask(Bitmap32& canvas);

}  // namespace tessello
