#include "gui/dialogs/preview_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <new>

#include "core/output/print_layout.h"
#include "core/raster/resample.h"

namespace tessello {

PreviewWindow::PreviewWindow(Bitmap32 picture, QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint), picture_(std::move(picture)) {
  setObjectName("PreViewForm");
  setAttribute(Qt::WA_OpaquePaintEvent);
  // On a desktop of several screens, the one that shows the main window.
  if (owner && owner->screen()) {
    setScreen(owner->screen());
    setGeometry(owner->screen()->availableGeometry());
  }
  setWindowState(Qt::WindowMaximized);
}

QRect PreviewWindow::PictureRect() const {
  const QRectF fit =
      FitCentred(QSizeF(picture_.Width(), picture_.Height()), QRectF(QPointF(0, 0), size()));
  return PixelRect(fit);
}

const QImage& PreviewWindow::Shown() {
  const QSize size = PictureRect().size();
  if (shown_.size() != size) {
    // Linear resampling: smooth whether the collage is reduced or enlarged to the screen.
    Bitmap32 scaled = Scaled(picture_, size.width(), size.height(), Resampler::Linear);
    shown_ = scaled.ToImage();
  }
  return shown_;
}

void PreviewWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (picture_.Empty() || PictureRect().isEmpty()) return;
  p.drawImage(PictureRect().topLeft(), Shown());
}

void PreviewWindow::keyPressEvent(QKeyEvent*) { accept(); }

void PreviewWindow::mousePressEvent(QMouseEvent*) { accept(); }

void PreviewWindow::Run(Bitmap32 picture, QWidget* owner,
                        const std::function<void(PreviewWindow&)>& run) {
  if (picture.Empty()) return;
  try {
    PreviewWindow form(std::move(picture), owner);
    if (run) {
      run(form);
    } else {
      form.exec();
    }
  } catch (const std::bad_alloc&) {
    // The preview is a look only: without the memory for it nothing is lost.
  }
}

}  // namespace tessello
