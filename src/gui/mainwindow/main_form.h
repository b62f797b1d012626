#pragma once
// The editor's main window: menus, tool bar, status bar, the canvas with its zoom bar, the
// start page, and the side panel with the photo list and the settings pages. Its handlers read
// a control, call one core operation, and show the result.

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/layer_stack.h"
#include "core/project/recent_projects.h"
#include "core/project/settings_store.h"
#include "core/raster/bitmap32.h"
#include "core/settings/collage_settings.h"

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
class TCanvasView;
class TFormTEX;
class TZoomBar;
class PhotoListModel;
class PhotoListView;
enum class DragKind;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // What the window asks of a person; tests pass scripted ones. Null members get the real
  // dialogs. args are the command-line arguments after the program name.
  struct Services {
    UiHost* ui = nullptr;
    FileDialogs* dialogs = nullptr;
    SettingsStore* store = nullptr;  // the user's settings file when null
    QStringList args;
    // Shows the texture picker modally; true when it closed with "Применить". Null: exec().
    std::function<bool(TFormTEX&)> runTexturePicker;
  };
  TMainForm();
  explicit TMainForm(Services services, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The collage this window shows and edits; every piece of its state lives there.
  CollageDocument& Document() { return doc_; }
  const CollageDocument& Document() const { return doc_; }

  // The collage settings shown and edited by this window.
  TCollageset& Settings() { return doc_.settings; }
  const TCollageset& Settings() const { return doc_.settings; }
  // The canvas bitmap (the background).
  Bitmap32& Canvas() { return doc_.canvas; }
  bool HasCanvas() const { return doc_.canvas.Width() > 0; }

 private:
  // Declared before the document: the document asks its questions through ui_.
  std::unique_ptr<EditorUiHost> ownUi_;
  UiHost* ui_ = nullptr;
  TFormTEX* formTEX_ = nullptr;
  std::function<bool(TFormTEX&)> runTexturePicker_;
  CollageDocument doc_;

 public:
  // The document's project state, under the names the window's handlers use.
  bool& Modified = doc_.Modified;
  bool& Loading = doc_.Loading;
  QString& ProjectName = doc_.ProjectName;
  QString& CurrentProjectFile = doc_.CurrentProjectFile;
  QString ExePath;

  UiHost* Ui() const { return ui_; }
  // The texture picker shared by the background page and the text panel.
  TFormTEX* FormTEX() const { return formTEX_; }
  FileDialogs* Dialogs() const { return dialogs_; }

  // The window refresh after every project or photo-list change; it never changes the settings.
  void UpdateMainControls();
  // Shows the settings page of the current collage type.
  void ShowCollageSettings();
  void UpdateCaption();
  QString StatusPanel(int index) const;
  void SetStatusPanel(int index, const QString& text);

  // The layers on the canvas, bottom to top, and the selected one.
  LayerStack& Layers() { return doc_.layers; }
  Layer* Selection() const { return doc_.Selection(); }
  void SetSelection(Layer* layer);
  TCanvasView* Image32() const { return image32_; }
  TZoomBar* ZoomBar() const { return zoomBar_; }
  // The view shows the canvas and layers again (after a build, a load, a layer command).
  void CanvasChanged();

  // Canvas and layer handlers.
  void Image32MouseDown(Layer* layer);
  void SelectionFrameResizing(DragKind kind, const FloatRect& old, FloatRect& proposed);
  void SelectionFrameMouseUp();
  void TopItem1Click();
  void BottomItem1Click();
  void TopAllItem1Click();
  void BottomAllItem1Click();
  void RefreshEditCommands();

  // The photo list.
  QStringList& Photos() { return doc_.photos; }
  PhotoListModel* PhotoModel() const { return photoModel_; }
  PhotoListView* PhotoView() const { return photoView_; }
  void Add1PhotoButtonClick();
  void Add2PhotoButtonClick();
  void DeletePhotoButtonClick();
  void ClearPhotoButtonClick();

  // Projects.
  bool SaveCollage(const QString& fileName);
  bool LoadCollage(const QString& fileName);
  // The unsaved-changes question: false when the user cancels the command.
  bool AskSaveChanges();
  bool FormCloseQuery();
  void OldProjectItemClick(int listIndex);
  void ShowRecentProjects();
  RecentProjects& Recent() { return recent_; }
  void OpenProjectTimerTimer();
  void SaveToReg();

  // Handlers with no control of their own to click in tests.
  void FormResize();
  void ViewItemClick();
  void PanelPageItemClick(int page);
  void ApplicationEvents1Exception(const std::exception& e);
  void AboutItemClick();
  // "Сохранить слои в Photoshop...": the layered export behind the progress window.
  void SavePhotoshopItemClick();

  // The dialog filters, made once at start from the message table.
  QString projectFilter, backgroundFilter, photoFilter;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  // Either side's box: its text clamped to its range, the formula stores it, the bar follows.
  void PicSideEditChange(const char* editName, int canvasSide, int (*store)(TCollageset&, int));
  // Contour and shadow.
  void ConturColorShapeMouseDown();
  void ShadowColorShapeMouseDown();
  // Background page.
  void RadioButton1Click(int kind);
  // Selects the button of a background kind (none for a value outside 1..4) and enables the
  // controls of that kind, without drawing.
  void ShowBackgroundKind(int kind);
  void ShapeMouseDown(int which);
  void ComboBox1Change(int index);
  void TextureButtonClick();
  void BkgndImageButtonClick();
  void DrawFon();
  // Collage menu and build.
 public:
  // The build commands: rebuilds the collage behind the progress window (nothing without a
  // canvas, or while a build runs).
  void BuildCollageItemClick();
  // A build, save or load is running (the window is disabled meanwhile).
  bool Busy() const { return busy_; }

 private:
  // Runs a build of the document and shows its result.
  void RunDoCollage(bool newProject);
  // Runs a long document operation (build, save, open): marks the window busy, so that it can
  // neither start another nor close, and keeps the view repainting meanwhile.
  void WhileBusy(const std::function<void()>& work);
  bool busy_ = false;

  void OpenInShellKey(const char* key);
  QString PhotoFileOf(const Layer* layer) const;
  void UpdateItem1Click();

  FileDialogs* dialogs_ = nullptr;
  std::unique_ptr<FileDialogs> ownDialogs_;
  QStringList args_;

  void LoadFromReg();

  SettingsStore* store_ = nullptr;
  std::unique_ptr<SettingsStore> ownStore_;
  RecentProjects recent_;
  SaveRing saveRing_;
  bool savedToReg_ = false;
  bool shownOnce_ = false;
  PhotoListModel* photoModel_ = nullptr;
  PhotoListView* photoView_ = nullptr;
  TCanvasView* image32_ = nullptr;
  TZoomBar* zoomBar_ = nullptr;
  QMenu* imagePopupMenu_ = nullptr;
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
