#pragma once
// Small pieces the layer-editing tests share: a solid picture on disk and a caption layer placed
// on the canvas at its drawn size.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/layers/layer_stack.h"
#include "core/layers/text_layer.h"
#include "gui/canvas/canvas_view.h"
#include "gui/mainwindow/main_window.h"

namespace tessello::testing {

inline QString WriteSolidPicture(const QTemporaryDir& dir, const char* name, int w, int h,
                                 Qt::GlobalColor color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path));
  return path;
}

inline TextLayer* AddCaptionAt(LayerStack& layers, const QString& text, int fontHeight, float left,
                               float top) {
  auto caption = std::make_unique<TextLayer>();
  caption->Text = text;
  caption->FontHeight = fontHeight;
  caption->draw();
  caption->location = FloatRect{left, top, left + float(caption->w), top + float(caption->h)};
  return layers.Add(std::move(caption));
}

// Shows the window over the layers placed by hand, the canvas at 1:1 so test coordinates are
// canvas pixels, with nothing yet counted as a change.
inline void ShowLayersAtActualSize(MainWindow& form) {
  form.CanvasChanged();
  form.UpdateMainControls();
  form.resize(1400, 1000);
  form.show();
  form.View()->SetZoom(1.0f);
  form.Document().Modified = false;
}

}  // namespace tessello::testing
