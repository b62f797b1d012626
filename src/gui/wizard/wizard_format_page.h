#pragma once
// The wizard's first page: the page format. A preset row, or a size typed in millimetres,
// centimetres, pixels or inches at a chosen resolution, with the orientation kept in step with
// the two sides, and a small picture of the page's shape.

#include <QWidget>
#include <vector>

#include "core/project/presets.h"
#include "core/settings/collage_settings.h"

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace tessello {

class SpinEdit;
class ShapeSwatch;

class WizardFormatPage : public QWidget {
  Q_OBJECT
 public:
  // The preview writes the typed sides into settings (the wizard's working copy).
  WizardFormatPage(std::vector<Tformats> presets, CollageSettings* settings,
                   QWidget* parent = nullptr);

  // A preset row: both sides, the orientation, the unit and the resolution, then the preview.
  // A row beyond the preset table changes nothing.
  void ApplyPreset(int row);
  // The orientation buttons as a click selects them: the sides are swapped when they disagree.
  void SelectOrientation(bool portrait);
  bool Portrait() const;

  PageUnit Unit() const;
  int Dpi() const;
  // The canvas in pixels from the two sides, the unit and the resolution, at most 7800 × 5200.
  PixelSize CanvasSize() const;
  void UpdateFormatPreview();
  // The unit label repeats the chosen unit, also once the units list is translated.
  void ShowUnit();

  QListWidget* PresetList() const { return presetList_; }
  SpinEdit* WidthEdit() const { return width_; }
  SpinEdit* HeightEdit() const { return height_; }
  QComboBox* ComboBoxUnits() const { return units_; }
  QComboBox* ComboBox2() const { return resolution_; }
  QRadioButton* Landscape() const { return landscape_; }
  QRadioButton* PortraitButton() const { return portrait_; }
  QWidget* PagePreview() const;

 private:
  void SideChanged(SpinEdit* edit);
  // Selects a button from the program (the preset or the sides): the swap rule applies only
  // when the selection changes.
  void SetOrientation(bool portrait);
  void SwapSidesIfNeeded();

  std::vector<Tformats> presets_;
  CollageSettings* settings_;
  QListWidget* presetList_ = nullptr;
  SpinEdit* width_ = nullptr;
  SpinEdit* height_ = nullptr;
  QComboBox* units_ = nullptr;
  QComboBox* resolution_ = nullptr;
  QLabel* unitLabel_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  ShapeSwatch* frame_ = nullptr;
  ShapeSwatch* page_ = nullptr;
  bool swapping_ = false;
};

}  // namespace tessello
