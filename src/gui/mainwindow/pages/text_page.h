#pragma once
// The side panel's "Текст" page: adds and deletes captions and edits the selected one. Every
// control shows a field of the selected text layer; a change marks the project modified and,
// 100 ms after the last of a series of changes, the whole panel is written into the layer and
// only that layer is rendered again.

#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/layers/text_panel_values.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace tessello {

class CollageDocument;
class FileDialogs;
class Layer;
class TexturePickerDialog;
class SlimTrackBar;
class TextLayer;
class UndoHistory;
class ShapeSwatch;
struct FloatRect;

class TextPage : public QWidget {
  Q_OBJECT
 public:
  using RunPicker = std::function<bool(TexturePickerDialog&)>;
  TextPage(CollageDocument& doc, UndoHistory& history, FileDialogs& dialogs,
           TexturePickerDialog& picker, RunPicker runPicker, QWidget* parent = nullptr);

  // Fills the controls from the selection, or only disables them when it is not a caption.
  void ShowTextLayerInPanel();
  // A control changed: the update runs 100 ms after the last change.
  void ScheduleTextUpdate();
  // A fill button (0 colour, 1 gradient, 2 texture) or the preset list: the controls of that
  // kind are shown, and a texture fill without a texture file asks for one.
  void onFillKindClicked(int kind);
  void onColorSwatchPressed(ShapeSwatch* swatch);
  void ChooseTexture();
  void onResetRotationClicked();
  // Writes the panel into the selected caption and renders it at its natural size.
  void UpdateSelectedText();
  // Runs a scheduled update now (before an undo, so it cannot write over what the undo brings).
  void FlushPendingUpdate();
  void onAddTextClicked();
  void onDeleteTextClicked();

  // The controls as values, and back.
  TextPanelValues Values() const;
  void SetValues(const TextPanelValues& v);
  QTimer& UpdateTextTimer() { return timer_; }
  bool UpdatingTextPanel() const { return updating_; }
  QToolButton* BoldButton() const { return boldButton_; }
  QToolButton* ItalicButton() const { return italicButton_; }

 signals:
  // A caption was added on top of the stack: the window selects it as a click would.
  void layerAdded(Layer* layer);
  // The caption was rendered again; `before` is where it lay.
  void layerRedrawn(Layer* layer, const FloatRect& before);
  // The selected caption is to be deleted by the window's Delete command.
  void deleteRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TextLayer* SelectedText() const;
  void BuildControls();
  void ConnectChanges();
  void SelectFill(int kind);
  int Fill() const;

  CollageDocument& doc_;
  UndoHistory& history_;
  FileDialogs& dialogs_;
  TexturePickerDialog& picker_;
  RunPicker runPicker_;
  QTimer timer_;
  bool updating_ = false;
  bool modifiedBeforeChanges_ = false;
  bool joinNextUpdate_ = false;

  QPushButton* addButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QLineEdit* textEdit_ = nullptr;
  QFontComboBox* fontBox_ = nullptr;
  QSpinBox* sizeEdit_ = nullptr;
  QToolButton* boldButton_ = nullptr;
  QToolButton* italicButton_ = nullptr;
  SlimTrackBar* skewBar_ = nullptr;
  QCheckBox* shadowBox_ = nullptr;
  QButtonGroup* fillButtons_ = nullptr;
  ShapeSwatch* colorSwatch_ = nullptr;
  ShapeSwatch* secondColorSwatch_ = nullptr;
  QComboBox* gradientBox_ = nullptr;
  QPushButton* textureButton_ = nullptr;
  QLineEdit* textureEdit_ = nullptr;
  SlimTrackBar* conturBar_ = nullptr;
  ShapeSwatch* conturColor_ = nullptr;
  SlimTrackBar* rotateBar_ = nullptr;
  QPushButton* resetRotateButton_ = nullptr;
  // Every control the selection enables, labels included.
  QList<QWidget*> editing_;
};

}  // namespace tessello
