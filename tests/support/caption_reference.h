#pragma once
// The straightforward way to draw a caption: every fill and outline as one whole path, straight
// onto the layer's straight-alpha pixels. Slow on wide captions, but plainly right, so the fast
// drawing is held to it.

#include <QImage>
#include <QPainter>
#include <QPen>

#include "core/layers/text_layer.h"

namespace tessello {

inline Bitmap32 DrawCaptionWhole(const TextLayer& layer) {
  const CaptionLayout layout = layer.Layout();
  Bitmap32 out;
  if (!layout.fits) return out;
  out.SetSize(layout.w, layout.h, 0);
  if (out.Empty()) return out;
  QImage view = out.View();
  QPainter painter(&view);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const CaptionPaintStep& step : layout.steps) {
    if (step.penWidth > 0)
      painter.strokePath(
          step.path, QPen(step.brush, step.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
      painter.fillPath(step.path, step.brush);
  }
  return out;
}

}  // namespace tessello
