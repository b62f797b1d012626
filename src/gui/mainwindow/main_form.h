#pragma once
// The editor's main window: menus, tool bar, status bar, the canvas with its zoom bar, the
// start page, and the side panel with the photo list and the settings pages. Its handlers read
// a control, call one core operation, and show the result.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "core/engine/collage_settings.h"
#include "core/engine/ui_host.h"
#include "core/raster/bitmap32.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QStackedWidget;
class QGroupBox;
class QWidget;
class QToolBar;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QButtonGroup;

namespace tessello {

class TWZButton;
class TWZShape;
class TSpinEdit;
class TSlimTrackBar;
class EditorUiHost;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // What the window asks of a person; tests pass scripted ones. Null members get the real
  // dialogs. args are the command-line arguments after the program name.
  struct Services {
    UiHost* ui = nullptr;
    FileDialogs* dialogs = nullptr;
    QStringList args;
  };
  TMainForm();
  explicit TMainForm(Services services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The collage settings shown and edited by this window.
  TCollageset& Settings() { return settings_; }
  const TCollageset& Settings() const { return settings_; }
  // The canvas bitmap (the background).
  Bitmap32& Canvas() { return canvas_; }
  bool HasCanvas() const { return canvas_.Width() > 0; }

  bool Modified = false;
  bool Loading = false;
  QString ProjectName;
  QString CurrentProjectFile;
  QString ExePath;

  UiHost* Ui() const { return ui_; }
  FileDialogs* Dialogs() const { return dialogs_; }

  // The window refresh after every project or photo-list change; it never changes the settings.
  void UpdateMainControls();
  // Shows the settings page of the current collage type.
  void ShowCollageSettings();
  void UpdateCaption();
  QString StatusPanel(int index) const;
  void SetStatusPanel(int index, const QString& text);

  // Handlers with no control of their own to click in tests.
  void FormResize();
  void ViewItemClick();
  void PanelPageItemClick(int page);
  void ApplicationEvents1Exception(const std::exception& e);
  void AboutItemClick();

  // The dialog filters, made once at start from the message table.
  QString projectFilter, backgroundFilter, photoFilter;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  QWidget* CreateStartPage(QWidget* parent);
  QWidget* CreatePhotoPage();
  QWidget* CreateBackgroundPage();
  QWidget* CreateCollagePage();
  QWidget* CreateTextPage();
  void CreateStylePages(QStackedWidget* pages);

  // Control helpers: each control is named so that language files and tests find it.
  TSlimTrackBar* Track(QWidget* parent, const char* name, controls::ControlRange r);
  TSpinEdit* Spin(QWidget* parent, const char* name, controls::ControlRange r);
  QCheckBox* Check(QWidget* parent, const char* name, const QString& caption, bool checked);
  // Connects a track bar to a settings formula; the refresh does not run it.
  void OnTrack(TSlimTrackBar* bar, std::function<void(TCollageset&, int)> store);
  // Connects a spin edit: its text is clamped to its range, then the formula stores the value.
  void OnSpin(TSpinEdit* edit, std::function<void(TCollageset&, int)> store);
  void OnCheck(QCheckBox* box, std::function<void(TCollageset&, bool)> store);
  void SetModified() { Modified = true; }

  void UpdateStyleControls();
  void SetSpinShown(const char* name, int value);
  void SetTrackShown(const char* name, int value);
  void SetCheckShown(const char* name, bool checked);
  void SetSwatch(TWZShape* shape, WinColor c);

  // Photo size group.
  void PicSizeBarChange();
  void PicWEditChange();
  void PicHEditChange();
  // Contour and shadow.
  void ConturColorShapeMouseDown();
  void ShadowColorShapeMouseDown();
  // Background page.
  void RadioButton1Click(int kind);
  void ShapeMouseDown(int which);
  void ComboBox1Change(int index);
  void TextureButtonClick();
  void BkgndImageButtonClick();
  void DrawFon();
  // Collage menu and build.
  void BuildCollageItemClick();

  void OpenInShellKey(const char* key);

  UiHost* ui_ = nullptr;
  FileDialogs* dialogs_ = nullptr;
  std::unique_ptr<EditorUiHost> ownUi_;
  std::unique_ptr<FileDialogs> ownDialogs_;
  QStringList args_;

  TCollageset settings_;
  Bitmap32 canvas_;
  bool updating_ = false;  // the window is filling its controls from the settings

  QToolBar* coolBar_ = nullptr;
  QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
  QWidget* actionPanel_ = nullptr;
  QWidget* canvasArea_ = nullptr;
  QWidget* leftPanel_ = nullptr;
  QWidget* panel4_ = nullptr;
  QTabWidget* mainPageControl_ = nullptr;
  QStackedWidget* pageControlCollag_ = nullptr;
  QGroupBox* sizeGroupBox_ = nullptr;
  QWidget* createCollagePanel2_ = nullptr;
  QButtonGroup* backgroundKinds_ = nullptr;
  QMenu* softMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
};

}  // namespace tessello
