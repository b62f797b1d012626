#pragma once
// The editor's main window, a frame: it owns the open collage and its undo history, the menus,
// the tool bar and the status bar, and places the canvas, the start page and the side panel.
// Each side page and each group of commands is its own class; they follow the collage through
// its notifier, the groups ask the window only through WindowHost, and the commands are rows of
// one CommandTable from which the menus and the tool bar are built. The frame connects once to
// the document's announcements and shows what changed.

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/support/settings_store.h"
#include "gui/mainwindow/window_host.h"

class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

namespace tessello {

class BackgroundPage;
class BuiltMenus;
class CanvasArea;
class CollageCommands;
class CollagePage;
class CommandTable;
class EditCommands;
class EditorUiHost;
class HelpCommands;
class HistoryCommands;
class OutputCommands;
class PhotoPage;
class ProjectCommands;
class SettingsBinder;
class StartPage;
class CanvasView;
class TextPage;
class TexturePickerDialog;
class PhotoPickerDialog;
class UndoHistory;
class WizardDialog;
class ZoomBar;
class ViewCommands;

class AutosaveKeeper;

class MainWindow : public QMainWindow, public WindowHost {
  Q_OBJECT
 public:
  // What the window asks of a person; tests pass scripted ones. Null members get the real
  // dialogs. args are the command-line arguments after the program name.
  struct Services {
    UiHost* ui = nullptr;
    FileDialogs* dialogs = nullptr;
    SettingsStore* store = nullptr;  // the user's settings file when null
    QStringList args = {};
    // Shows the texture picker modally; true when it closed with "Применить". Null: exec().
    std::function<bool(TexturePickerDialog&)> runTexturePicker = {};
    // Show the collage wizard and the photo picker modally; true on OK. Null: exec().
    std::function<bool(WizardDialog&)> runWizard = {};
    std::function<bool(PhotoPickerDialog&)> runPicker = {};
  };
  MainWindow();
  explicit MainWindow(Services services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The collage this window shows and edits; every piece of its state lives there.
  CollageDocument& Document() { return doc_; }
  const CollageDocument& Document() const { return doc_; }
  // The layer edits that can be undone.
  UndoHistory& History() const { return *undo_; }
  CollageSettings& Settings() { return doc_.settings; }
  Bitmap32& Canvas() { return doc_.canvas; }
  LayerStack& Layers() { return doc_.layers; }
  QStringList& Photos() { return doc_.photos; }
  Layer* Selection() const { return doc_.Selection(); }
  bool HasCanvas() const { return doc_.canvas.Width() > 0; }

  // The program folder, with a trailing separator.
  const QString ExePath;
  UiHost& Ui() const { return *ui_; }
  FileDialogs& Dialogs() const { return *dialogs_; }
  SettingsStore& Store() const { return *store_; }
  // The texture picker shared by the background page and the text panel.
  TexturePickerDialog* TexturePicker() const { return formTEX_; }
  // The collage wizard, and the photo picker that the wizard and the photo page share; both
  // are made at start-up and keep their values while the program runs.
  WizardDialog& Wizard() const { return *wizard_; }
  PhotoPickerDialog& Picker() const { return *picker_; }
  // Shows the wizard modally (or as the test scripts it); true on OK.
  bool RunWizard();
  // The picker, shown modally: the photos chosen there, or nothing after Cancel.
  std::optional<QStringList> PickPhotos();

  // The commands, their menus and the groups that own them.
  CommandTable& Commands() const { return *commands_; }
  QMenu* Menu(const char* name) const override;
  QToolBar* CoolBar() const { return coolBar_; }
  ProjectCommands& Project() const { return *project_; }
  AutosaveKeeper& Autosave() const { return *autosave_; }
  EditCommands& Edit() const { return *edit_; }
  CollageCommands& CollageMenu() const { return *collage_; }
  OutputCommands& Output() const { return *output_; }
  HelpCommands& Help() const { return *help_; }

  // The side pages and the canvas.
  PhotoPage& PhotoSheet() const { return *photoPage_; }
  BackgroundPage& BackgroundSheet() const { return *backgroundPage_; }
  CollagePage& CollageSheet() const { return *collagePage_; }
  TextPage& TextSheet() const { return *textPage_; }
  StartPage& ActionPanel() const { return *startPage_; }
  CanvasView* View() const;
  ZoomBar* Zoom() const;

  // Shows the whole document again, as after every project or photo-list change (the document
  // announces it; a test that changed the document's data by hand calls this). It never changes
  // the settings.
  void UpdateMainControls();
  // Applies the enabled rules of every command, and gives the canvas its context menu only
  // while there is a canvas.
  void RefreshEditCommands();
  // The caption names the project and marks unsaved changes with an asterisk before it.
  void UpdateCaption();
  // The caption as the window shows it (the mark in place of Qt's placeholder).
  QString ShownTitle() const;
  // The caption's mark follows `Modified`.
  void ShowModified();
  QString StatusPanel(int index) const;
  // The status bar names how many photos the canvas shows (a layer edit may change it).
  void ShowImageCount();
  void SetStatusPanel(int index, const QString& text);
  // Brings a side page to the front: 0 photos, 1 background, 2 collage, 3 text.
  void ShowPanelPage(int page);
  int PanelPage() const;

  void SetSelection(Layer* layer);
  // What a click on a layer of the canvas does: it becomes the selection (none for empty canvas)
  // and the status bar names its photo.
  void SelectLayer(Layer* layer);
  // The view shows the canvas and layers again (the document announces it; a test that changed the
  // canvas by hand calls this).
  void CanvasChanged();
  // During an operation: when the canvas got another size (a project being opened), the view
  // takes it at once, fitted while a project loads, so its photos are seen arriving in place.
  void FollowCanvas();

  // WindowHost: what the command groups ask of the window.
  QMainWindow& Window() override { return *this; }
  bool Busy() const override { return busy_; }
  void WhileBusy(const std::function<void()>& work) override;
  void PickLayer(Layer* layer) override { SelectLayer(layer); }
  CanvasView& ShownView() override { return *View(); }
  ZoomBar& ZoomControls() override { return *Zoom(); }
  int SidePage() const override { return PanelPage(); }
  void ShowSidePage(int page) override { ShowPanelPage(page); }
  QToolBar& ToolBar() override { return *coolBar_; }
  void ShowRecent(const RecentMenu& menu) override;

  // Handlers with no control of their own to click in tests.
  void CentreStartPage();
  void SaveToReg();
  void ReportUnhandledException(const std::exception& e);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateCommands();
  void CreateMenus();
  void CreateStatusBar();
  void CreateStartDialogs(const Services& services);
  QWidget* CreateSidePanel(QWidget* parent,
                           std::function<bool(TexturePickerDialog&)> runTexturePicker);
  void ConnectDocument();
  void ConnectHistory();
  // What the window shows of the whole document: the start page or the side panel, the status
  // bar, the caption's mark, the commands.
  void ShowDocument();
  // The layers changed as a whole: the view draws them again and the status bar counts them.
  void ShowLayers();
  void LoadFromReg();

  // Declared before the document: the document asks its questions through ui_.
  std::unique_ptr<EditorUiHost> ownUi_;
  UiHost* ui_ = nullptr;
  CollageDocument doc_;
  UndoHistory* undo_ = nullptr;

  FileDialogs* dialogs_ = nullptr;
  std::unique_ptr<FileDialogs> ownDialogs_;
  SettingsStore* store_ = nullptr;
  std::unique_ptr<SettingsStore> ownStore_;
  QStringList args_;
  AutosaveKeeper* autosave_ = nullptr;
  bool savedToReg_ = false;
  bool shownOnce_ = false;
  bool busy_ = false;
  QSize shownCanvasSize_;

  CommandTable* commands_ = nullptr;
  std::unique_ptr<HistoryCommands> historyCommands_;
  std::unique_ptr<ProjectCommands> project_;
  std::unique_ptr<EditCommands> edit_;
  std::unique_ptr<ViewCommands> view_;
  std::unique_ptr<CollageCommands> collage_;
  std::unique_ptr<OutputCommands> output_;
  std::unique_ptr<HelpCommands> help_;
  std::unique_ptr<BuiltMenus> menus_;

  QToolBar* coolBar_ = nullptr;
  QLabel* statusPanels_[3] = {nullptr, nullptr, nullptr};
  TexturePickerDialog* formTEX_ = nullptr;
  PhotoPickerDialog* picker_ = nullptr;
  WizardDialog* wizard_ = nullptr;
  std::function<bool(WizardDialog&)> runWizard_;
  std::function<bool(PhotoPickerDialog&)> runPicker_;
  SettingsBinder* binder_ = nullptr;
  CanvasArea* canvasArea_ = nullptr;
  StartPage* startPage_ = nullptr;
  QWidget* leftPanel_ = nullptr;
  QTabWidget* mainPageControl_ = nullptr;
  PhotoPage* photoPage_ = nullptr;
  BackgroundPage* backgroundPage_ = nullptr;
  CollagePage* collagePage_ = nullptr;
  TextPage* textPage_ = nullptr;
};

}  // namespace tessello
