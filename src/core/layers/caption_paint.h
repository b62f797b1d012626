#pragma once
// Painting a caption's fills and outlines into its bitmap. A caption is a wide row of glyphs, and
// Qt's antialiased rasteriser slows down sharply on one wide, self-overlapping outline (a thick
// contour or its shadow): its cell pool overflows and every band of rows walks the whole outline
// again. So the bitmap is painted in vertical strips, each strip a picture of its own that is
// given only the glyph contours reaching into it, into premultiplied pixels (the raster engine's
// own form, so no span is converted back and forth), and turned to straight alpha once at the
// end. A pixel gets the same coverage as when the whole path is filled at once: contours that do
// not reach a strip add nothing to the winding inside it. A pen of a pixel or less, drawn as
// lines rather than as an outline, is drawn over the whole picture at once.

#include <QBrush>
#include <QPainterPath>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello {

// One fill or outline of a caption, painted in order over the ones before it.
struct CaptionPaintStep {
  QPainterPath path;  // filled by the non-zero rule
  QBrush brush;
  double penWidth = 0;  // 0 fills the path; above 0 strokes it with round caps and joins
};

// Paints the steps onto `target`, which is transparent (all zero) when called; the strips run
// side by side on the raster threads when the bitmap is large.
void PaintCaptionSteps(const std::vector<CaptionPaintStep>& steps, Bitmap32& target);

}  // namespace tessello
