#pragma once
// A horizontal slider with a narrow channel and no selection band, used for the zoom bar and
// the settings pages.

#include <QSlider>

namespace tessello {

class SlimTrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit SlimTrackBar(QWidget* parent = nullptr) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
  }
  SlimTrackBar(int min, int max, int position, QWidget* parent = nullptr) : SlimTrackBar(parent) {
    setRange(min, max);
    setValue(position);
  }
};

}  // namespace tessello
