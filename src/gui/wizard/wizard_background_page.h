#pragma once
// The wizard's background page. It is never shown: a new collage starts on a plain colour, the
// template then giving its own background, and these controls keep the colours and the
// gradient style a finished wizard hands on.

#include <QWidget>

#include "core/support/win_color.h"

class QComboBox;

namespace tessello {

class TWZShape;

class WizardBackgroundPage : public QWidget {
  Q_OBJECT
 public:
  explicit WizardBackgroundPage(QWidget* parent = nullptr);

  WinColor Color(int swatch) const;  // swatch 0..2
  int GradientStyle() const;

 private:
  TWZShape* swatches_[3] = {};
  QComboBox* gradient_ = nullptr;
};

}  // namespace tessello
