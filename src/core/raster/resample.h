#pragma once
// Drawing one bitmap onto another, stretched into a rectangle.
//
// Geometry: pixel (i, j) covers the square [i, i + 1) × [j, j + 1); its centre is (i + 0.5, j +
// 0.5). A stretched bitmap covers its pixel rectangle exactly: the source's edges land on the
// rectangle's edges, whatever the scale.
//
// Resampling works on colours weighted by their alpha, so transparent pixels never darken their
// neighbours (no black fringes), and the result is stored unpremultiplied again.

#include <QRect>
#include <QRectF>
#include <cmath>

#include "core/raster/bitmap32.h"
#include "core/support/rounding.h"

namespace tessello {

// RoundHalfEven: the program's round(), from core/support/rounding.h.

// The pixels a float rectangle covers when drawn: each edge rounded to the nearest pixel (halves
// to even). Non-finite input, or a rectangle turned inside out, gives an empty rectangle.
QRect PixelRect(const QRectF& r);

// Draws the whole of `src` stretched into `dstRect` (edges rounded by PixelRect) with src's
// resampler, edge mode, draw mode and master alpha. Only pixels inside both `dst` and `clip`
// change; clipping never moves or rescales the picture. A rectangle of the source's own size is
// copied or blended 1:1 without resampling.
void StretchDraw(Bitmap32& dst, const QRectF& dstRect, const Bitmap32& src);
void StretchDraw(Bitmap32& dst, const QRectF& dstRect, const Bitmap32& src, const QRect& clip);

// Draws `src` unscaled with its top-left pixel at (x, y), by its draw mode and master alpha.
void Draw(Bitmap32& dst, int x, int y, const Bitmap32& src);

// A new bitmap of width × height holding `src` resampled (a copy, not blended); it takes src's
// draw mode, master alpha, resampler and edge mode. Zero or negative sizes give an empty bitmap.
Bitmap32 Scaled(const Bitmap32& src, int width, int height, Resampler resampler,
                EdgeMode edge = EdgeMode::Clamp);

}  // namespace tessello
