/*
 * Builds the main editor window and joins its parts: services given by the caller or made and
 * owned by the window, the canvas area beside a side panel of four tabbed pages, the command
 * groups with the menus and toolbar built from them, and a three-panel status bar. The window
 * refreshes only when the document's notifier signals a change; UpdateMainControls and
 * CanvasChanged just emit those signals. Long operations run inside WhileBusy, whose busy_ flag
 * makes closeEvent refuse to close. Construction order matters: pages before commands, commands
 * before menus, and the project commands before LoadFromReg and the autosave keeper, which use
 * them.
 */
#include "gui/mainwindow/main_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/imageio/picture_filters.h"
#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/project/file_settings_store.h"
#include "core/project/named_files.h"
#include "core/project/presets.h"
#include "core/project/recent_projects.h"
#include "core/support/app_folders.h"
#include "core/support/error_report.h"
#include "core/undo/undo_history.h"
#include "gui/background/texture_picker_dialog.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/error_report_dialog.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/dialogs/qt_file_dialogs.h"
#include "gui/mainwindow/autosave_keeper.h"
#include "gui/mainwindow/canvas_area.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/edit_commands.h"
#include "gui/mainwindow/commands/help_commands.h"
#include "gui/mainwindow/commands/history_commands.h"
#include "gui/mainwindow/commands/menu_layout.h"
#include "gui/mainwindow/commands/output_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/commands/view_commands.h"
#include "gui/mainwindow/pages/background_page.h"
#include "gui/mainwindow/pages/collage_page.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/mainwindow/pages/settings_binder.h"
#include "gui/mainwindow/pages/text_page.h"
#include "gui/mainwindow/start_page.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/support/application.h"
#include "gui/support/language_pictures.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"
#include "gui/wizard/wizard_dialog.h"

namespace tessello {
namespace {
// The main window is marked so message boxes can tell it from other windows.
constexpr int kMainFormTag = 905;
}  // namespace

// An empty Services makes the window create every service itself.
MainWindow::MainWindow() : MainWindow(Services{}) {}

// Each service given in Services is used without being owned; each one left empty is made and
// owned through an own pointer. doc_ is built from ui_, so ui_ must be initialised before it.
MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent),
      ExePath(ProgramFolder()),
      ownUi_(services.ui ? nullptr
                         : std::make_unique<EditorUiHost>(this, [this] { return ShownTitle(); })),
      ui_(services.ui ? services.ui : ownUi_.get()),
      doc_(ui_),
      undo_(new UndoHistory(doc_, this)) {
  setObjectName("MainForm");
  setProperty("Tag", kMainFormTag);
  args_ = services.args;
  if (services.store) {
    store_ = services.store;
  } else {
    ownStore_ = std::make_unique<FileSettingsStore>(FileSettingsStore::DefaultPath());
    store_ = ownStore_.get();
  }
  if (services.dialogs) {
    dialogs_ = services.dialogs;
  } else {
    // The lambda reads the project file at each call, so the dialogs follow later opens and saves.
    ownDialogs_ = std::make_unique<QtFileDialogs>(this, [this] { return doc_.CurrentProjectFile; });
    dialogs_ = ownDialogs_.get();
  }
  setWindowTitle(Msg("CAPTION_MAIN"));

  auto* central = new QWidget(this);
  central->setObjectName("CentralPanel");
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The canvas area has stretch 1 and takes all the width beyond the side panel's fixed 330
  // pixels.
  canvasArea_ = new CanvasArea(doc_, *undo_, central);
  row->addWidget(canvasArea_, 1);
  leftPanel_ = CreateSidePanel(central, services.runTexturePicker);
  row->addWidget(leftPanel_);
  setCentralWidget(central);
  // Runs after CreateSidePanel and before CreateCommands: CollageCommands need photoPage_, and
  // ProjectCommands need the wizard made here.
  CreateStartDialogs(services);
  // The command groups take the pages and dialogs they work; the menus are built from their rows.
  CreateCommands();
  CreateMenus();
  CreateStatusBar();
  // The image popup menu exists only once CreateMenus has run.
  canvasArea_->SetContextMenu(Menu(menu_name::kImagePopup));
  // With an outside UI host these canvas hooks are not set.
  if (ownUi_) {
    ownUi_->followCanvas = [this] { FollowCanvas(); };
    ownUi_->repaintCanvas = [this](const QRectF& r) {
      View()->UpdateCanvasRect(
          FloatRect{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
    };
  }
  // Made after the commands because it takes the command table; CentreStartPage checks it for null
  // since it can run before this line.
  startPage_ = new StartPage(*commands_, this);
  ConnectDocument();
  // The title is the message table's, whatever the language file gives the window.
  TranslateForm(this);
  setWindowTitle(Msg("CAPTION_MAIN"));
  ApplyTextStylePictures(textPage_->BoldButton(), textPage_->ItalicButton(), CurrentLanguageId());

  // Start values of the settings record are those of a new CollageSettings.
  doc_.ProjectName = Msg("CAPTION_DEFAULT_TSLO");
  doc_.CurrentProjectFile.clear();
  UpdateMainControls();
  // The flag is cleared after the first refresh so a new window starts unmodified.
  doc_.SetModified(false);
  // What the pages set up as they were made is where the history starts.
  undo_->Clear();
  // Needs the project commands (recent list, save ring) and the toolbar, so it follows
  // CreateCommands and CreateMenus.
  LoadFromReg();
  // Made last, as it takes the project commands and the settings store.
  autosave_ = new AutosaveKeeper(doc_, *this, *ui_, *store_, *project_, ExePath, this);

  // Unhandled exceptions reach ReportUnhandledException until the destructor clears the handler.
  TesselloApplication::SetFailureHandler(
      [this](const std::exception& e) { ReportUnhandledException(e); });
  // Called after LoadFromReg, this sets the window to 1100 by 760 whatever size was stored.
  resize(1100, 760);
}

MainWindow::~MainWindow() {
  // The handler is cleared first so a failure during teardown does not report through a
  // half-destroyed window.
  TesselloApplication::SetFailureHandler(nullptr);
  // Does nothing when closeEvent already wrote the values.
  SaveToReg();
  // A clean end: the autosaved work goes with the window.
  delete autosave_;
  // The picker writes its remembered state as it goes, while the settings store is still here.
  delete wizard_;
  delete picker_;
}

void MainWindow::CreateStartDialogs(const Services& services) {
  picker_ = new PhotoPickerDialog(store_, this);
  WizardDialog::Services wizard;
  wizard.ui = ui_;
  wizard.dialogs = dialogs_;
  wizard.pickPhotos = [this] { return PickPhotos(); };
  wizard.photoFilter = PhotoFilter(Messages());
  wizard.programFolder = ExePath;
  wizard.userFolder = UserDataFolder();
  // The page-format presets are read once, as the window is made.
  wizard.presets = LoadPresets(ExePath + "preset.dat");
  wizard_ = new WizardDialog(std::move(wizard), this);
  // Left empty, these runners make the dialogs run modally through exec.
  runWizard_ = services.runWizard;
  runPicker_ = services.runPicker;
}

bool MainWindow::RunWizard() {
  // An injected runner replaces the modal exec, so the wizard can be driven without being shown.
  if (runWizard_) return runWizard_(*wizard_);
  return wizard_->exec() == QDialog::Accepted;
}

std::optional<QStringList> MainWindow::PickPhotos() {
  return tessello::PickPhotos(*picker_, [this](PhotoPickerDialog& picker) {
    return runPicker_ ? runPicker_(picker) : picker.exec() == QDialog::Accepted;
  });
}

// Every group registers its commands with the one table; collage_ is created before project_
// because ProjectCommands takes it.
void MainWindow::CreateCommands() {
  commands_ = new CommandTable(this);
  CommandTable& table = *commands_;
  historyCommands_ = std::make_unique<HistoryCommands>(table, *undo_, *this);
  collage_ = std::make_unique<CollageCommands>(table, doc_, *undo_, *this, *photoPage_);
  project_ = std::make_unique<ProjectCommands>(
      table, doc_, *undo_, *this,
      ProjectCommands::Services{*ui_, *dialogs_, *store_, *wizard_, [this] { return RunWizard(); },
                                *collage_, ExePath});
  edit_ = std::make_unique<EditCommands>(table, doc_, *undo_, *this, *ui_, *dialogs_, *photoPage_);
  view_ = std::make_unique<ViewCommands>(table, doc_, *this, *store_, *ui_);
  output_ = std::make_unique<OutputCommands>(table, doc_, *this, *ui_, *dialogs_);
  help_ = std::make_unique<HelpCommands>(table, *this, *ui_, *store_);
}

void MainWindow::CreateMenus() {
  coolBar_ = addToolBar("Панель инструментов");
  coolBar_->setObjectName("CoolBar");
  coolBar_->setMovable(false);
  coolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  menus_ = std::make_unique<BuiltMenus>(*commands_, this, menuBar(), coolBar_);
}

// Valid only after CreateMenus.
QMenu* MainWindow::Menu(const char* name) const { return menus_->Menu(name); }

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  // Panels 0 and 1 keep minimum widths of 220 and 240 pixels; the zero width makes panel 2 stretch
  // over the rest.
  const int widths[3] = {220, 240, 0};
  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new PlainLabel(bar);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    if (widths[i] > 0) {
      statusPanels_[i]->setMinimumWidth(widths[i]);
      bar->addWidget(statusPanels_[i]);
    } else {
      bar->addWidget(statusPanels_[i], 1);
    }
  }
}

QWidget* MainWindow::CreateSidePanel(QWidget* parent,
                                     std::function<bool(TexturePickerDialog&)> runTexturePicker) {
  auto* panel = new QWidget(parent);
  panel->setObjectName("LeftPanel");
  panel->setFixedWidth(330);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(2, 2, 2, 2);
  mainPageControl_ = new QTabWidget(panel);
  mainPageControl_->setObjectName("MainPageControl");
  column->addWidget(mainPageControl_);

  // One texture picker is shared by the background and text pages.
  formTEX_ = new TexturePickerDialog(ExePath + "Textures", this);
  if (!runTexturePicker)
    runTexturePicker = [](TexturePickerDialog& form) { return form.exec() == QDialog::Accepted; };
  // Every refresh of the window shows the settings in the controls bound here.
  binder_ = new SettingsBinder(doc_, this);

  photoPage_ = new PhotoPage(doc_, *ui_, *dialogs_, [this] { return PickPhotos(); });
  backgroundPage_ = new BackgroundPage(doc_, *binder_, *dialogs_, *formTEX_, runTexturePicker);
  collagePage_ = new CollagePage(doc_, *binder_, ExePath, *ui_);
  // The runner is moved into the text page only after the background page took its copy.
  textPage_ = new TextPage(doc_, *undo_, *dialogs_, *formTEX_, std::move(runTexturePicker));
  mainPageControl_->addTab(photoPage_, "Фото");
  mainPageControl_->addTab(backgroundPage_, "Фон");
  mainPageControl_->addTab(collagePage_, "Коллаж");
  mainPageControl_->addTab(textPage_, "Текст");
  return panel;
}

void MainWindow::ConnectDocument() {
  // The window shows the document as it announces its changes; no operation refreshes it.
  DocumentNotifier& n = doc_.Notifier();
  // Qt calls slots in connection order, so ShowDocument runs before the binder shows the settings.
  connect(&n, &DocumentNotifier::documentChanged, this, &MainWindow::ShowDocument);
  connect(&n, &DocumentNotifier::documentChanged, binder_, &SettingsBinder::Show);
  connect(&n, &DocumentNotifier::photosChanged, this, &MainWindow::UpdateMainControls);
  // shownCanvasSize_ records the size last announced, which FollowCanvas compares against.
  connect(&n, &DocumentNotifier::canvasChanged, this,
          [this] { shownCanvasSize_ = QSize(doc_.canvas.Width(), doc_.canvas.Height()); });
  connect(&n, &DocumentNotifier::layersChanged, this, &MainWindow::ShowLayers);
  connect(&n, &DocumentNotifier::areaChanged, this,
          [this](const FloatRect& area) { View()->UpdateCanvasRect(area); });
  connect(&n, &DocumentNotifier::areaChanged, this, &MainWindow::ShowImageCount);
  connect(&n, &DocumentNotifier::selectionChanged, this, &MainWindow::RefreshEditCommands);
  connect(&n, &DocumentNotifier::selectedLayersChanged, this, &MainWindow::RefreshEditCommands);
  connect(&n, &DocumentNotifier::modifiedChanged, this, &MainWindow::ShowModified);
  connect(&n, &DocumentNotifier::nameChanged, this, &MainWindow::UpdateCaption);
  connect(canvasArea_, &CanvasArea::layerPressed, this, &MainWindow::SelectLayer);
  ConnectHistory();
  connect(textPage_, &TextPage::layerAdded, this, &MainWindow::SelectLayer);
  // Only the edited caption is drawn again, where it was and where it is now.
  connect(textPage_, &TextPage::layerRedrawn, this, [this](Layer* layer, const FloatRect& before) {
    View()->UpdateFrameArea(before);
    View()->UpdateCanvasRect(layer->location);
    View()->SetFrameChild(layer);
  });
  connect(textPage_, &TextPage::deleteRequested, this, [this] {
    View()->setFocus();
    // The text page's button deletes its caption only, not the other chosen layers.
    doc_.SetSelection(doc_.Selection());
    edit_->DeleteSelected();
  });
  // The view's drag and drop callbacks hand both the accept decision and the drop itself to the
  // edit commands.
  View()->onDragMove = [this](const QMimeData* data, QPointF at) {
    return edit_->AcceptsDrop(data, at);
  };
  View()->onDrop = [this](const QMimeData* data, QPointF at) { edit_->DropOnCanvas(data, at); };
  // Double-clicking a text layer switches the side panel to the text tab, index 3.
  connect(canvasArea_, &CanvasArea::textLayerDoubleClicked, this, [this] { ShowPanelPage(3); });
  connect(canvasArea_, &CanvasArea::contextMenuAboutToPopUp, this,
          &MainWindow::RefreshEditCommands);
  // The build requests of all three pages run the same BuildCollage.
  auto build = [this] { collage_->BuildCollage(); };
  connect(photoPage_, &PhotoPage::buildRequested, this, build);
  connect(backgroundPage_, &BackgroundPage::buildRequested, this, build);
  connect(collagePage_, &CollagePage::buildRequested, this, build);
  connect(collagePage_, &CollagePage::shuffleRequested, this, [this] { collage_->Shuffle(); });
  connect(photoPage_, &PhotoPage::photoHighlighted, this,
          [this](const QString& path) { SetStatusPanel(2, path); });
  connect(startPage_, &StartPage::recentChosen, this,
          [this](int listIndex) { project_->OpenRecentProject(listIndex); });
  connect(startPage_, &StartPage::captionClicked, this,
          [this] { help_->OpenInShellKey("WWW_MAIN"); });
  connect(startPage_, &StartPage::filesDropped, this,
          [this](const QStringList& paths) { project_->OpenNamedFiles(SortNamedFiles(paths)); });
}

void MainWindow::ConnectHistory() {
  connect(undo_, &UndoHistory::leaving, this, [this](Layer* layer) {
    // A layer leaving through the history is unselected first, so no selection points at it.
    if (Selection() == layer) SelectLayer(nullptr);
  });
  // After an undo or redo the layer it concerns is selected, so the user sees what changed.
  connect(undo_, &UndoHistory::restored, this, [this](Layer* layer) {
    // Clearing first makes the restored layer a real change of selection, so selectionChanged is
    // emitted even when it was already selected.
    SetSelection(nullptr);
    SelectLayer(layer);
  });
}

void MainWindow::ShowLayers() {
  // A restored layer may hold other pixels in the same storage.
  View()->LayersChanged();
  ShowImageCount();
  RefreshEditCommands();
}

void MainWindow::ShowImageCount() {
  // Status panel 1 shows the image count only while there is a canvas.
  if (HasCanvas())
    SetStatusPanel(1, Msg("CAPTION_COUNT_IMAGES") + ": " + doc_.GetImageLayersCount());
}

void MainWindow::ShowRecent(const RecentMenu& menu) {
  startPage_->ShowRecent(menu);
  Menu(menu_name::kRecent)->setEnabled(menu.submenuEnabled);
}

CanvasView* MainWindow::View() const { return canvasArea_->View(); }
ZoomBar* MainWindow::Zoom() const { return canvasArea_->Zoom(); }
// Only indexes 0 to 2 exist in statusPanels_.
QString MainWindow::StatusPanel(int index) const { return statusPanels_[index]->text(); }

void MainWindow::SetStatusPanel(int index, const QString& text) {
  statusPanels_[index]->setText(text);
}

void MainWindow::UpdateCaption() {
  // Qt puts its unsaved-changes mark at "[*]"; a name that holds those characters is escaped.
  QString name = doc_.ProjectName;
  // A project named "a[*]b" becomes "a[*][*]b", which Qt shows as the literal text.
  name.replace("[*]", "[*][*]");
  setWindowTitle("[*]" + name + " - " + Msg("CAPTION_MAIN"));
  ShowModified();
  QGuiApplication::setApplicationDisplayName(QString());
}

void MainWindow::ShowModified() {
  // Before a project has a name the caption has no place for the mark.
  if (windowTitle().contains("[*]")) setWindowModified(doc_.Modified);
}

QString MainWindow::ShownTitle() const {
  // Gives the caption as the user sees it: for a modified project "Trip" the result is "*Trip - "
  // plus the main caption.
  if (!windowTitle().startsWith("[*]")) return windowTitle();
  return (isWindowModified() ? "*" : "") + doc_.ProjectName + " - " + Msg("CAPTION_MAIN");
}

void MainWindow::UpdateMainControls() { emit doc_.Notifier().documentChanged(); }

void MainWindow::ShowDocument() {
  RefreshEditCommands();
  ShowModified();
  // Without a canvas the start page is shown on top, and the side panel, zoom bar and status texts
  // are hidden or cleared.
  const bool canvas = HasCanvas();
  startPage_->setVisible(!canvas);
  if (!canvas) startPage_->raise();
  leftPanel_->setVisible(canvas);
  Zoom()->setVisible(canvas);
  if (canvas) {
    SetStatusPanel(0, Msg("CAPTION_CANVAS_SIZE") + ": " + QString::number(doc_.settings.W) + "x" +
                          QString::number(doc_.settings.H));
    ShowImageCount();
  } else {
    for (int i = 0; i < 3; ++i) SetStatusPanel(i, QString());
  }
  CentreStartPage();
}

void MainWindow::RefreshEditCommands() {
  canvasArea_->UpdateContextMenu();
  commands_->Refresh();
}

void MainWindow::CentreStartPage() {
  if (!startPage_) return;
  // Centred on the window's outer size, as the start page has always been placed.
  const QSize outer = frameGeometry().size();
  // A 1100 by 790 outer frame and a 600 by 400 start page give the position (250, 195).
  startPage_->move((outer.width() - startPage_->width()) / 2,
                   (outer.height() - startPage_->height()) / 2);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  CentreStartPage();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // shownOnce_ limits recovery and opening the named files to the first show.
  if (!shownOnce_) {
    shownOnce_ = true;
    // Work a crashed editor left behind is offered first; the files named at start open after it.
    const NamedFiles named = SortNamedFiles(args_);
    // When a project is named at start the start page is hidden at once, so it does not appear
    // before the project opens.
    if (!named.project.isEmpty()) startPage_->hide();
    // The zero delay lets the show finish first; the named files are captured by value and open 55
    // ms after the recovery offer returns.
    QTimer::singleShot(0, this, [this, named] {
      autosave_->OfferRecovery();
      QTimer::singleShot(55, this, [this, named] { project_->OpenNamedFiles(named); });
    });
  }
  CentreStartPage();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window cannot go while a build still works on its document.
  if (busy_ || !project_->MayClose()) {
    event->ignore();
    return;
  }
  SaveToReg();
  event->accept();
}

void MainWindow::ShowPanelPage(int page) { mainPageControl_->setCurrentIndex(page); }

int MainWindow::PanelPage() const { return mainPageControl_->currentIndex(); }

void MainWindow::ReportUnhandledException(const std::exception& e) {
  ErrorReportFacts f;
  f.programTitle = Msg("CAPTION_MAIN");
  f.className = ReadableTypeName(typeid(e).name());
  f.message = QString::fromLocal8Bit(e.what());
  f.collageType = doc_.settings.collageType;
  // A selected layer adds one to the count.
  f.layersCount = doc_.layers.Count() + (Selection() ? 1 : 0);
  f.canvasWidth = doc_.canvas.Width();
  f.canvasHeight = doc_.canvas.Height();
  f.W = doc_.settings.W;
  f.H = doc_.settings.H;
  f.picW = doc_.settings.picW;
  f.picH = doc_.settings.picH;
  auto* form = new ErrorReportDialog(this);
  // Qt frees the dialog when it closes after exec returns.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->AppendLines(ErrorReportLines(f));
  form->exec();
}

void MainWindow::CanvasChanged() { emit doc_.Notifier().canvasChanged(); }

void MainWindow::FollowCanvas() {
  // Nothing happens unless the canvas size differs from the one last announced; CanvasChanged
  // updates shownCanvasSize_ through its connection.
  if (QSize(doc_.canvas.Width(), doc_.canvas.Height()) == shownCanvasSize_) return;
  CanvasChanged();
  UpdateMainControls();
  // Opening always ends fitted; fitting at once spares a view at the old zoom meanwhile.
  if (doc_.Loading || Zoom()->FitMode()) Zoom()->FitToWindow();
}

void MainWindow::SetSelection(Layer* layer) {
  // A new layer goes to the document; the same layer re-emits selectionChanged only when the view
  // frames another.
  if (layer != doc_.Selection())
    doc_.SetSelection(layer);
  else if (View()->FrameChild() != layer)
    emit doc_.Notifier().selectionChanged(layer);  // the view still shows another
}

void MainWindow::SelectLayer(Layer* layer) {
  SetSelection(layer);
  QString file;
  const Layer* selection = Selection();
  // Status panel 2 gets the file name of a selected image layer, and is blanked for any other
  // layer or none.
  if (selection && selection->Kind() == LayerKind::Image) {
    if (const auto* photo = dynamic_cast<const ImageLayer*>(selection)) file = photo->FileName;
  }
  SetStatusPanel(2, file);
}

void MainWindow::WhileBusy(const std::function<void()>& work) {
  // The timer lives on the stack, so it stops and its connection ends when WhileBusy returns; it
  // fires only while work lets events run.
  busy_ = true;
  // The photos appear on the canvas as they are placed: the long operations let window events
  // run between items, and this repaints the view a few times a second meanwhile.
  QTimer repaint;
  repaint.setInterval(150);
  connect(&repaint, &QTimer::timeout, View()->viewport(), qOverload<>(&QWidget::update));
  repaint.start();
  work();
  busy_ = false;
}

void MainWindow::LoadFromReg() {
  // The recent list and the save ring belong to the project commands here.
  const MainWindowValues v = LoadMainWindowValues(*store_, &project_->Recent());
  project_->ShowRecentProjects();
  if (v.state == int(WindowState::Maximized)) {
    setWindowState(Qt::WindowMaximized);
  } else {
    if (v.state == int(WindowState::Minimized)) setWindowState(Qt::WindowMinimized);
    if (v.width && v.height) resize(*v.width, *v.height);
    if (v.left && v.top) move(*v.left, *v.top);
  }
  if (v.saveRingSlot) project_->Ring().SetSlot(*v.saveRingSlot);
  if (v.toolbarVisible) coolBar_->setVisible(*v.toolbarVisible);
  if (v.statusBarVisible) statusBar()->setVisible(*v.statusBarVisible);
}

void MainWindow::SaveToReg() {
  if (savedToReg_) return;
  savedToReg_ = true;
  MainWindowGeometry g;
  // normalGeometry keeps the restored size of a maximized or minimized window; geometry is used
  // when it is not valid.
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  g.width = r.width();
  g.height = r.height();
  g.left = r.left();
  g.top = r.top();
  g.state = isMaximized()   ? int(WindowState::Maximized)
            : isMinimized() ? int(WindowState::Minimized)
                            : int(WindowState::Normal);
  g.toolbarVisible = !coolBar_->isHidden();
  g.statusBarVisible = !statusBar()->isHidden();
  // The window is closing: a settings file that cannot be written costs only its placement.
  (void)SaveMainWindowValues(*store_, project_->Recent(), g);
}

}  // namespace tessello
