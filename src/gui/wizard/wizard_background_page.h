#pragma once
// The wizard's background page. It is never shown: a new collage starts on a plain colour, the
// template then giving its own background, and these swatches keep the colours a finished wizard
// hands on, with gradient style 0.

#include <QWidget>

#include "core/support/win_color.h"

namespace tessello {

class ShapeSwatch;

class WizardBackgroundPage : public QWidget {
  Q_OBJECT
 public:
  explicit WizardBackgroundPage(QWidget* parent = nullptr);

  WinColor Color(int swatch) const;  // swatch 0..2
  int GradientStyle() const { return 0; }

 private:
  ShapeSwatch* swatches_[3] = {};
};

}  // namespace tessello
