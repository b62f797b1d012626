#pragma once
// The full-screen preview: the flat collage alone on a black, borderless, maximised window,
// fitted with its proportions kept. Any key or click closes it.

#include <QDialog>
#include <QImage>
#include <functional>

#include "core/raster/bitmap32.h"

namespace tessello {

class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  // picture: the flat collage at scale 1. owner: the main window; the preview opens on the
  // screen that shows it.
  PreviewWindow(Bitmap32 picture, QWidget* owner);

  // Where the picture shows in the window (the rest is black).
  QRect PictureRect() const;

  // The "Полноэкранный просмотр" command for a flat collage (nothing for an empty one): shows
  // the preview modally; run stands in for exec() in tests. A failure ends it silently.
  static void Run(Bitmap32 picture, QWidget* owner,
                  const std::function<void(PreviewWindow&)>& run = {});

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // The picture resampled to the size it shows at, made again when that size changes.
  const QImage& Shown();

  Bitmap32 picture_;
  QImage shown_;
};

}  // namespace tessello
