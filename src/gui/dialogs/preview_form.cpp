#include "gui/dialogs/preview_form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <new>

#include "core/output/print_layout.h"
#include "core/raster/resample.h"

namespace tessello {

TPreViewForm::TPreViewForm(Bitmap32 picture, QWidget* owner)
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

QRect TPreViewForm::PictureRect() const {
  const QRectF fit =
      FitCentred(QSizeF(picture_.Width(), picture_.Height()), QRectF(QPointF(0, 0), size()));
  return PixelRect(fit);
}

const QImage& TPreViewForm::Shown() {
  const QSize size = PictureRect().size();
  if (shown_.size() != size) {
    // Linear resampling: smooth whether the collage is reduced or enlarged to the screen.
    Bitmap32 scaled = Scaled(picture_, size.width(), size.height(), Resampler::Linear);
    shown_ = scaled.ToImage();
  }
  return shown_;
}

void TPreViewForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (picture_.Empty() || PictureRect().isEmpty()) return;
  p.drawImage(PictureRect().topLeft(), Shown());
}

void TPreViewForm::keyPressEvent(QKeyEvent*) { accept(); }

void TPreViewForm::mousePressEvent(QMouseEvent*) { accept(); }

void TPreViewForm::Run(Bitmap32 picture, QWidget* owner,
                       const std::function<void(TPreViewForm&)>& run) {
  if (picture.Empty()) return;
  try {
    TPreViewForm form(std::move(picture), owner);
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
