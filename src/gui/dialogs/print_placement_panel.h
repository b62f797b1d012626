#pragma once
// The row the print preview gains at its foot: how large the collage prints (fitted to
// the page, at its print size, or a percentage of the fitted size) and where on the page it sits.
// Margins and paper are the preview's own page setup.

#include <QWidget>

#include "core/output/print_layout.h"

class QComboBox;
class QSpinBox;

namespace tessello {

class PrintPlacementPanel : public QWidget {
  Q_OBJECT
 public:
  // Starts from placement; its dpi is the collage's resolution, which "print size" prints at.
  // Made as a window of its own, so that it translates itself from the language file like any
  // window; the preview then takes it in.
  explicit PrintPlacementPanel(const PrintPlacement& placement);

  PrintPlacement Placement() const { return placement_; }
  QComboBox* ScaleBox() const { return scale_; }
  QSpinBox* PercentEdit() const { return percent_; }
  QComboBox* AlignBox() const { return align_; }

 signals:
  void changed();

 private:
  void Read();

  PrintPlacement placement_;
  QComboBox* scale_ = nullptr;
  QSpinBox* percent_ = nullptr;
  QComboBox* align_ = nullptr;
};

}  // namespace tessello
