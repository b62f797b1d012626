#pragma once
// Glyph outlines of a caption: the font's own contours as a painter path, scaled so that the
// character cell (ascent + descent) is the asked height, then slanted and rotated about the
// insertion point (the left end of the first baseline, at the path's origin).

#include <QPainterPath>
#include <QString>

namespace tessello {

struct TextOutlineParams {
  QString face;         // an installed face or a name Qt substitutes (see ResolveTextFace)
  int fontHeight = 16;  // > 0: cell height in pixels; < 0: em height; 0 renders at 1 pixel
  bool bold = false;
  bool italic = false;
  double skewX = 0, skewY = 0;  // x' = x + skewX·y, y' = y + skewY·x (y grows downward)
  double angle = 0;             // degrees, counter-clockwise on the screen
};

// The face a caption renders in: the name itself when it is an installed scalable face (or one
// of the common Windows faces, which map to their metric twins), otherwise "Arial".
QString ResolveTextFace(const QString& fontName);

// Lines of the text are stacked one cell height apart; the path fills by the non-zero rule.
QPainterPath BuildTextOutline(const QString& text, const TextOutlineParams& params);

}  // namespace tessello
