#pragma once
// The mask editor's group "Параметры текста:": the caption, font, size, bold and italic, colour
// (black or white) and rotation of the text being placed. A burst of changes is applied once,
// 100 ms after the last of them.

#include <QGroupBox>

#include "core/support/win_color.h"

class QComboBox;
class QFontComboBox;
class QLineEdit;
class QTimer;
class QToolButton;

namespace tessello {

class SlimTrackBar;
class SpinEdit;
class TextLayer;
class ShapeSwatch;

class MaskTextPanel : public QGroupBox {
  Q_OBJECT
 public:
  explicit MaskTextPanel(QWidget* parent = nullptr);

  QLineEdit* TextEdit() const { return text_; }
  QFontComboBox* TextFontBox() const { return font_; }
  SpinEdit* TextSizeEdit() const { return size_; }
  QToolButton* TextBoldButton() const { return bold_; }
  QToolButton* TextItalicButton() const { return italic_; }
  ShapeSwatch* TextColorShape() const { return colour_; }
  SlimTrackBar* TextRotateBar() const { return rotate_; }
  QTimer* UpdateTextTimer() const { return timer_; }

  // Shows a layer's properties in the controls, without scheduling an update.
  void UpdatePanelText(const TextLayer& layer);
  // Puts the controls' values into the layer (it is not rendered here).
  void ApplyTo(TextLayer& layer) const;
  // The text colour shown by the swatch.
  WinColor TextColor() const { return textColor_; }

  // Restarts the update timer.
  void ScheduleTextUpdate();
  void onTextSizeEdited();
  void onColorSwatchPressed();
  void onResetRotationClicked();

 signals:
  // The timer fired: the controls should be applied to the text layer.
  void UpdateText();

 private:
  void SetTextColor(WinColor c);

  QLineEdit* text_ = nullptr;
  QFontComboBox* font_ = nullptr;
  SpinEdit* size_ = nullptr;
  QToolButton* bold_ = nullptr;
  QToolButton* italic_ = nullptr;
  ShapeSwatch* colour_ = nullptr;
  SlimTrackBar* rotate_ = nullptr;
  QToolButton* resetRotate_ = nullptr;
  QTimer* timer_ = nullptr;
  WinColor textColor_ = kWinBlack;
  bool filling_ = false;  // the controls are being filled from a layer
};

}  // namespace tessello
