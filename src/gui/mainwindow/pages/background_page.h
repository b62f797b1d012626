#pragma once
// The side panel's "Фон" page: the background kind (colour, gradient, texture, picture file)
// with its colours, pattern and files, the contour and shadow the photos get, and the build
// button. The background is drawn into the canvas as soon as it changes.

#include <QWidget>
#include <functional>

#include "gui/mainwindow/pages/settings_binder.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessello {

class CollageDocument;
class FileDialogs;
struct PhotoEffect;
struct SettingField;
class TexturePickerDialog;
class ShapeSwatch;

class BackgroundPage : public QWidget {
  Q_OBJECT
 public:
  // Shows the texture picker modally: true when it closed with "Применить".
  using RunPicker = std::function<bool(TexturePickerDialog&)>;
  // The contour and shadow controls join `binder` (shown by every refresh of the window); the
  // background's own controls are shown when a project opens.
  BackgroundPage(CollageDocument& doc, SettingsBinder& binder, FileDialogs& dialogs,
                 TexturePickerDialog& picker, RunPicker runPicker, QWidget* parent = nullptr);

  // Paints the canvas with the chosen background at the collage size.
  void DrawFon();
  // A kind button was clicked: that kind becomes the background, drawn at once when it can be,
  // or after its picker when it has no file yet.
  void onBackgroundKindClicked(int kind);
  // Selects the button of a kind (none for a value outside 1..4) and enables that kind's
  // controls, without drawing.
  void ShowBackgroundKind(int kind);
  // The background page shows the loaded project's background, without drawing or opening a
  // picker.
  void ShowLoadedBackground();
  void ChooseTexture();
  void ChooseBackgroundImage();

 signals:
  void buildRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* CreateKindGroup();
  QGroupBox* CreateEffectGroup(const PhotoEffect& effect, SettingsBinder& binder, QCheckBox*& check,
                               ShapeSwatch*& swatch);
  // A project is written with the kind the page shows (unchanged when no button is selected).
  void StoreShownKind();
  void onColorSwatchPressed(ShapeSwatch* shape, const SettingField& field);

  CollageDocument& doc_;
  FileDialogs& dialogs_;
  TexturePickerDialog& picker_;
  RunPicker runPicker_;
  // The background controls, shown when a project opens.
  SettingsBinder shown_;

  QButtonGroup* backgroundKinds_ = nullptr;
  ShapeSwatch* colorSwatch_ = nullptr;
  ShapeSwatch* gradientStartSwatch_ = nullptr;
  ShapeSwatch* gradientEndSwatch_ = nullptr;
  QComboBox* gradientStyleBox_ = nullptr;
  QPushButton* textureButton_ = nullptr;
  QLineEdit* imageFileEdit_ = nullptr;
  QToolButton* bkgndImageButton_ = nullptr;
  QCheckBox* conturCheckBox_ = nullptr;
  ShapeSwatch* conturColorShape_ = nullptr;
  QCheckBox* shadowCheckBox_ = nullptr;
  ShapeSwatch* shadowColorShape_ = nullptr;
};

}  // namespace tessello
