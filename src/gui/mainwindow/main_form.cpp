/*
 * Builds and runs the main window: the constructor lays out menus, tool bar, status bar, the
 * canvas view with its zoom bar, the four-tab side panel and the start page, then calls
 * LoadFromReg. The canvas view holds no layers itself; it reads the document's layer list through
 * callbacks for count, lookup and hit tests, and reports mouse, frame-drag and wheel events back
 * to this window's handlers. Whether a canvas exists decides what is shown: UpdateMainControls
 * swaps the start page for the editor and enables the save, print and collage commands. Edit
 * commands are re-enabled from the selection whenever a menu is about to open, and long operations
 * run through WhileBusy, which sets busy_ and repaints the canvas periodically.
 */
#include "gui/mainwindow/main_form.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/layers/image_layer.h"
#include "core/layers/str_layer.h"
#include "core/locale/messages.h"
#include "core/output/psd_export.h"
#include "core/project/layer_photo.h"
#include "core/support/app_folders.h"
#include "core/support/error_report.h"
#include "core/support/shell.h"
#include "gui/background/texture_form.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/wz_button.h"
#include "gui/controls/wz_shape.h"
#include "gui/dialogs/about_form.h"
#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/exception_form.h"
#include "gui/dialogs/progress_form.h"
#include "gui/dialogs/qt_file_dialogs.h"
#include "gui/support/application.h"
#include "gui/support/help.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {
// The main window is marked so message boxes can tell it from other windows.
constexpr int kMainFormTag = 905;

// The object name is the key that UpdateMainControls, ViewItemClick and RefreshEditCommands later
// use with findChild; an empty shortcut is left unset.
QAction* Item(QMenu* menu, const char* name, const QString& text,
              const QKeySequence& shortcut = QKeySequence()) {
  auto* a = menu->addAction(text);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}
}  // namespace

TMainForm::TMainForm() : TMainForm(Services{}) {}

// Each service not supplied is created and owned here: the owning unique_ptr stays null when the
// caller provides the service, and the raw pointer used everywhere points at whichever one exists.
TMainForm::TMainForm(Services services, QWidget* parent)
    : QMainWindow(parent),
      ownUi_(services.ui ? nullptr
                         : std::make_unique<EditorUiHost>(this, [this] { return windowTitle(); })),
      ui_(services.ui ? services.ui : ownUi_.get()),
      doc_(ui_) {
  setObjectName("MainForm");
  setProperty("Tag", kMainFormTag);
  args_ = services.args;
  // A supplied store is only borrowed; otherwise a file-backed store at its default path is
  // created and owned by the window. The file dialogs below follow the same rule.
  if (services.store) {
    store_ = services.store;
  } else {
    ownStore_ = std::make_unique<FileSettingsStore>(FileSettingsStore::DefaultPath());
    store_ = ownStore_.get();
  }
  if (services.dialogs) {
    dialogs_ = services.dialogs;
  } else {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }

  // FormCreate.
  setWindowTitle(Msg("CAPTION_MAIN"));
  // The same text that ProjectFilter builds, kept as a member alongside the background and photo
  // filters.
  projectFilter =
      Msg("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Msg("CAPTION_FILTER_ALL") + " (*.*)|*.*";
  backgroundFilter = Messages().BackgroundFilter();
  photoFilter = Messages().PhotoFilter();

  // Menus must come first: the canvas view set up below adds the popup menu's actions and opens
  // that menu, so imagePopupMenu_ has to exist by then.
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();

  auto* central = new QWidget(this);
  central->setObjectName("CentralPanel");
  auto* hl = new QHBoxLayout(central);
  hl->setContentsMargins(0, 0, 0, 0);
  hl->setSpacing(0);
  canvasArea_ = new QWidget(central);
  canvasArea_->setObjectName("CanvasArea");
  auto* cl = new QVBoxLayout(canvasArea_);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(0);
  // The view draws the document's canvas as its background and reaches the layers only through
  // these callbacks, so it never holds a copy of the layer list.
  image32_ = new TCanvasView(canvasArea_);
  image32_->SetBackground(&doc_.canvas);
  image32_->layerCount = [this] { return doc_.layers.Count(); };
  image32_->layerAt = [this](int i) { return doc_.layers.At(i); };
  image32_->hitTest = [this](float x, float y) { return doc_.layers.HitTest(x, y); };
  image32_->onMouseDown = [this](Layer* layer, Qt::MouseButton) { Image32MouseDown(layer); };
  image32_->onFrameResizing = [this](DragKind k, const FloatRect& o, FloatRect& p) {
    SelectionFrameResizing(k, o, p);
  };
  image32_->onFrameMouseUp = [this] { SelectionFrameMouseUp(); };
  // Double-clicking a selected text layer switches the side panel to tab 3, the text page.
  image32_->onDoubleClick = [this] {
    if (Selection() && Selection()->Kind() == LayerKind::Text) PanelPageItemClick(3);
  };
  // Edit items are re-enabled from the current selection before the popup opens at the click
  // point, mapped to screen coordinates.
  connect(image32_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    RefreshEditCommands();
    imagePopupMenu_->popup(image32_->mapToGlobal(pos));
  });
  // Adding the popup's actions to the view lets their shortcuts fire while the view has focus,
  // together with the WidgetWithChildrenShortcut context set in CreateMenus.
  image32_->addActions(imagePopupMenu_->actions());
  cl->addWidget(image32_, 1);
  // panel4_ and zoomBar_ are the same object; UpdateMainControls hides it through panel4_ together
  // with the other editor parts.
  zoomBar_ = new TZoomBar(image32_, canvasArea_);
  panel4_ = zoomBar_;
  // Wheel steps and view resizes are forwarded to the zoom bar, which handles the zoom controls.
  image32_->onZoomWheel = [this](bool up) { zoomBar_->WheelZoom(up); };
  image32_->onResize = [this] { zoomBar_->Image32Resize(); };
  cl->addWidget(panel4_);
  hl->addWidget(canvasArea_, 1);

  leftPanel_ = new QWidget(central);
  leftPanel_->setObjectName("LeftPanel");
  // The side panel has a fixed width, and the canvas area takes all the remaining width through
  // its stretch factor of 1.
  leftPanel_->setFixedWidth(330);
  auto* ll = new QVBoxLayout(leftPanel_);
  ll->setContentsMargins(2, 2, 2, 2);
  mainPageControl_ = new QTabWidget(leftPanel_);
  mainPageControl_->setObjectName("MainPageControl");
  // The tab order is relied on elsewhere: indices 0 to 3 are used by PanelPageItemClick, the
  // double-click handler and the view menu's page items.
  mainPageControl_->addTab(CreatePhotoPage(), "Фото");
  mainPageControl_->addTab(CreateBackgroundPage(), "Фон");
  mainPageControl_->addTab(CreateCollagePage(), "Коллаж");
  mainPageControl_->addTab(CreateTextPage(), "Текст");
  ll->addWidget(mainPageControl_);
  hl->addWidget(leftPanel_);
  setCentralWidget(central);

  // The start page is a direct child of the window, not part of the central layout, so FormResize
  // places it by hand and UpdateMainControls shows it only while there is no canvas.
  actionPanel_ = CreateStartPage(this);

  // Start values of the settings record are those of a new TCollageset.
  ExePath = ProgramFolder();
  // The texture form is built from the Textures folder of the program folder. A supplied
  // runTexturePicker replaces the default, which counts only an accepted modal run as a choice.
  formTEX_ = new TFormTEX(ExePath + "Textures", this);
  runTexturePicker_ = services.runTexturePicker ? services.runTexturePicker : [](TFormTEX& form) {
    return form.exec() == QDialog::Accepted;
  };
  ProjectName = Msg("CAPTION_DEFAULT_TSLO");
  CurrentProjectFile.clear();
  // The controls are set to match the fresh document before Modified is cleared and the stored
  // settings are read.
  UpdateMainControls();
  Modified = false;
  LoadFromReg();

  // Uncaught failures reach ApplicationEvents1Exception; the destructor clears this handler so it
  // cannot call into a destroyed window.
  TesselloApplication::SetFailureHandler(
      [this](const std::exception& e) { ApplicationEvents1Exception(e); });
  resize(1100, 760);
}

// The failure handler is removed before anything else, then SaveToReg writes the settings.
TMainForm::~TMainForm() {
  TesselloApplication::SetFailureHandler(nullptr);
  SaveToReg();
}

// Builds the File, Edit, View, Collage and Help menus. Many actions are found later only by their
// object name, so renaming one here breaks the enable and check updates that look it up.
void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu("Файл");
  file->setObjectName("FileMenu");
  QAction* newItem = Item(file, "NewProjectItem", "Новый проект", QKeySequence("Ctrl+N"));
  QAction* openItem = Item(file, "OpenProjectItem", "Открыть проект", QKeySequence("Ctrl+O"));
  connect(openItem, &QAction::triggered, this, [this] { LoadCollage(QString()); });
  recentMenu_ = file->addMenu("Недавние проекты");
  recentMenu_->setObjectName("OldProjectsItem");
  // Ten hidden recent-project slots. Each passes its data value to OldProjectItemClick, which is 0
  // until the slot's data is set, and the submenu starts disabled.
  for (int i = 1; i <= 10; ++i) {
    QAction* a = Item(recentMenu_, qPrintable(QString("OldProjectItem%1").arg(i)), QString());
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, a] { OldProjectItemClick(a->data().toInt()); });
  }
  recentMenu_->setEnabled(false);
  file->addSeparator();
  connect(Item(file, "SaveItem", "Сохранить проект", QKeySequence("Ctrl+S")), &QAction::triggered,
          this, [this] { SaveCollage(CurrentProjectFile); });
  connect(Item(file, "SaveAsItem", "Сохранить проект как..."), &QAction::triggered, this,
          [this] { SaveCollage(QString()); });
  Item(file, "SaveAsTemplateItem", "Сохранить коллаж как шаблон..");
  file->addSeparator();
  Item(file, "SaveImageItem", "Сохранить как изображение...");
  connect(Item(file, "SavePhotoshopItem", "Сохранить слои в Photoshop..."), &QAction::triggered,
          this, &TMainForm::SavePhotoshopItemClick);
  file->addSeparator();
  Item(file, "SettingsPrinterItem", "Настройка принтера...");
  Item(file, "PrintItem", "Печать...", QKeySequence("Ctrl+P"));
  file->addSeparator();
  QAction* exitItem = Item(file, "ExitItem", "Выход");
  connect(exitItem, &QAction::triggered, this, &QWidget::close);
  Q_UNUSED(newItem);
  Q_UNUSED(openItem);

  // The layer commands: the canvas's context menu and its twins in "Правка".
  QMenu* edit = menuBar()->addMenu("Правка");
  edit->setObjectName("EditMenu");
  imagePopupMenu_ = new QMenu(this);
  imagePopupMenu_->setObjectName("ImagePopupMenu");
  // One row per layer command. Each row creates twin actions, with suffix 1 in the canvas popup
  // and suffix 2 in the Edit menu, and RefreshEditCommands enables both twins together by base
  // name.
  struct Cmd {
    const char* base;
    QString text;
    QKeySequence popupKey, editKey;
    bool hidden;
    void (TMainForm::*handler)();
    bool separatorBefore;
  };
  const Cmd cmds[] = {
      {"CutItem", "Вырезать", QKeySequence("Ctrl+X"), {}, false, nullptr, false},
      {"CopyItem", "Копировать", QKeySequence("Ctrl+C"), {}, false, nullptr, false},
      {"PasteItem", "Вставить", QKeySequence("Ctrl+V"), {}, false, nullptr, false},
      {"DeleteItem", "Удалить", QKeySequence(Qt::Key_Delete), {}, false, nullptr, false},
      {"ReplaceItem", "Заменить изображение...", QKeySequence("Ctrl+Ins"), QKeySequence("Ctrl+Ins"),
       false, nullptr, true},
      {"TopItem", "Переместить выше", {}, {}, true, &TMainForm::TopItem1Click, true},
      {"BottomItem", "Переместить ниже", {}, {}, true, &TMainForm::BottomItem1Click, false},
      {"TopAllItem", "Поместить на передний план", QKeySequence("Ctrl+PgUp"),
       QKeySequence("Ctrl+PgUp"), false, &TMainForm::TopAllItem1Click, false},
      {"BottomAllItem", "Поместить на задний план", QKeySequence("Ctrl+PgDown"),
       QKeySequence("Ctrl+PgDown"), false, &TMainForm::BottomAllItem1Click, false},
  };
  for (const Cmd& c : cmds) {
    if (c.separatorBefore) {
      imagePopupMenu_->addSeparator();
      edit->addSeparator();
    }
    QAction* a1 = imagePopupMenu_->addAction(c.text);
    a1->setObjectName(QString(c.base) + "1");
    // The popup's own keys act while the canvas has the focus.
    if (!c.popupKey.isEmpty()) {
      a1->setShortcut(c.popupKey);
      a1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    QAction* a2 = edit->addAction(c.text);
    a2->setObjectName(QString(c.base) + "2");
    // When the Edit action gets a key, the popup twin drops its own so the same sequence is not
    // bound twice. For example, Ctrl+PgUp ends up only on TopAllItem2, while Ctrl+X stays on
    // CutItem1.
    if (!c.editKey.isEmpty()) {
      a2->setShortcut(c.editKey);
      a1->setShortcut(QKeySequence());
    }
    // The Top and Bottom rows are hidden in both menus but are still enabled and disabled by
    // RefreshEditCommands like the rest.
    a1->setVisible(!c.hidden);
    a2->setVisible(!c.hidden);
    if (c.handler) {
      connect(a1, &QAction::triggered, this, c.handler);
      connect(a2, &QAction::triggered, this, c.handler);
    }
  }
  // Both menus recompute their enabled items just before they show, so the states match the
  // selection at that moment.
  connect(imagePopupMenu_, &QMenu::aboutToShow, this, &TMainForm::RefreshEditCommands);
  connect(edit, &QMenu::aboutToShow, this, &TMainForm::RefreshEditCommands);

  QMenu* view = menuBar()->addMenu("Вид");
  view->setObjectName("ViewItem");
  // The view items are checkable, but their checked state is set by ViewItemClick when the menu
  // opens; it is not tracked between openings.
  QAction* fitItem = Item(view, "FitItem", "Уместить в окне");
  fitItem->setCheckable(true);
  connect(fitItem, &QAction::triggered, this, [this] { zoomBar_->FitButtonClick(); });
  QAction* scale100Item = Item(view, "Scale100Item", "Масштаб 100%");
  scale100Item->setCheckable(true);
  connect(scale100Item, &QAction::triggered, this, [this] { zoomBar_->Scale100ItemClick(); });
  Item(view, "FullscreenItem", "Полноэкранный просмотр");
  view->addSeparator();
  QAction* panelItem = Item(view, "PanelItem", "Панель инструментов");
  panelItem->setCheckable(true);
  QAction* statusItem = Item(view, "StatusBarItem", "Строка состояния");
  statusItem->setCheckable(true);
  view->addSeparator();
  const char* pageNames[] = {"PanelPage1Item", "PanelPage2Item", "PanelPage3Item",
                             "PanelPage4Item"};
  const QString pageTexts[] = {"Панель фотографий", "Панель выбора фона",
                               "Панель параметров коллажа", "Панель текста"};
  // Page item i carries i as its data and shows tab i, matching the tab order built in the
  // constructor.
  for (int i = 0; i < 4; ++i) {
    QAction* a = Item(view, pageNames[i], pageTexts[i]);
    a->setCheckable(true);
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { PanelPageItemClick(i); });
  }
  connect(view, &QMenu::aboutToShow, this, &TMainForm::ViewItemClick);
  connect(panelItem, &QAction::triggered, this,
          [this] { coolBar_->setVisible(!coolBar_->isVisible()); });
  connect(statusItem, &QAction::triggered, this,
          [this] { statusBar()->setVisible(!statusBar()->isVisible()); });

  QMenu* collage = menuBar()->addMenu("Коллаж");
  collage->setObjectName("CollageMenu");
  connect(Item(collage, "Add1PhotoItem", "Добавить папку с фото"), &QAction::triggered, this,
          &TMainForm::Add1PhotoButtonClick);
  connect(Item(collage, "Add2PhotoItem", "Добавить фотографии"), &QAction::triggered, this,
          &TMainForm::Add2PhotoButtonClick);
  connect(Item(collage, "ClearPhotoItem", "Очистить список фотографий"), &QAction::triggered, this,
          &TMainForm::ClearPhotoButtonClick);
  collage->addSeparator();
  QAction* build =
      Item(collage, "BuildCollageItem", "Генерировать коллаж", QKeySequence(Qt::Key_F9));
  connect(build, &QAction::triggered, this, &TMainForm::BuildCollageItemClick);

  QMenu* help = menuBar()->addMenu("Справка");
  help->setObjectName("HelpMenu");
  QAction* helpItem = Item(help, "HelpItem", "Справочная система", QKeySequence(Qt::Key_F1));
  connect(helpItem, &QAction::triggered, this, [] { OpenUserGuide(); });
  help->addSeparator();
  // Each help link opens, through the shell, the text stored under its message key.
  connect(Item(help, "UrlItem1", "Сайт программы"), &QAction::triggered, this,
          [this] { OpenInShellKey("WWW_MAIN"); });
  connect(Item(help, "UrlItem2", "Техническая поддержка"), &QAction::triggered, this,
          [this] { OpenInShellKey("WWW_SUPPORT"); });
  help->addSeparator();
  connect(Item(help, "UrlItem3", "Он-лайн учебник"), &QAction::triggered, this,
          [this] { OpenInShellKey("WWW_HELP"); });
  connect(Item(help, "UrlItem4", "Примеры коллажей"), &QAction::triggered, this,
          [this] { OpenInShellKey("WWW_SAMPLES"); });
  help->addSeparator();
  connect(Item(help, "AboutItem", "О программе..."), &QAction::triggered, this,
          &TMainForm::AboutItemClick);
}

// Tool bar buttons are plain QToolButtons that are found later by object name. The Save button has
// a drop-down of save commands and still saves the project on a direct click.
void TMainForm::CreateToolBar() {
  coolBar_ = addToolBar("Панель инструментов");
  coolBar_->setObjectName("CoolBar");
  coolBar_->setMovable(false);
  coolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // When no hint is given, the button's text doubles as its tooltip.
  auto tool = [this](const char* name, const QString& text, const QString& hint,
                     QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(coolBar_);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint.isEmpty() ? text : hint);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    coolBar_->addWidget(b);
    return b;
  };
  QToolButton* newB = tool("NewButton", "Новый", "Создать новый коллаж", QStyle::SP_FileIcon);
  QToolButton* openB = tool("OpenButton", "Открыть", "Открыть коллаж", QStyle::SP_DialogOpenButton);
  QToolButton* openB_ = openB;
  QToolButton* saveB = tool("SaveButton", "Сохранить", "", QStyle::SP_DialogSaveButton);
  auto* saveMenu = new QMenu(saveB);
  saveMenu->setObjectName("SaveMenu");
  connect(saveMenu->addAction("Сохранить проект"), &QAction::triggered, this,
          [this] { SaveCollage(CurrentProjectFile); });
  connect(saveMenu->addAction("Сохранить слои в Photoshop..."), &QAction::triggered, this,
          &TMainForm::SavePhotoshopItemClick);
  saveMenu->addAction("Сохранить коллаж как шаблон..");
  connect(saveB, &QToolButton::clicked, this, [this] { SaveCollage(CurrentProjectFile); });
  connect(openB_, &QToolButton::clicked, this, [this] { LoadCollage(QString()); });
  saveB->setMenu(saveMenu);
  // MenuButtonPopup splits the button: the main part emits clicked, and the arrow opens saveMenu.
  saveB->setPopupMode(QToolButton::MenuButtonPopup);
  coolBar_->addSeparator();
  tool("PrintButton", "Печать", "", QStyle::SP_FileDialogDetailedView);
  tool("PreviewButton", "Просмотр", "", QStyle::SP_DesktopIcon);
  coolBar_->addSeparator();
  QToolButton* helpB = tool("HelpButton", "Справка", "", QStyle::SP_DialogHelpButton);
  QToolButton* siteB = tool("SiteButton", "Сайт", "Сайт программы", QStyle::SP_DriveNetIcon);
  QToolButton* softB =
      tool("SoftButton", "Программы", "Программы Varnholt Labs", QStyle::SP_ComputerIcon);
  softMenu_ = new QMenu(softB);
  softMenu_->setObjectName("SoftMenu");
  // Four program links. Each lambda captures its key as a QByteArray, so the char pointer handed
  // to OpenInShellKey stays valid after the loop's temporary QString is gone.
  for (int i = 1; i <= 4; ++i) {
    QAction* a = softMenu_->addAction(QString("Программа %1").arg(i));
    a->setObjectName(QString("SoftItem%1").arg(i));
    const QByteArray key = QString("WWW_PROGRAMM_%1").arg(i).toLatin1();
    connect(a, &QAction::triggered, this, [this, key] { OpenInShellKey(key.constData()); });
  }
  // The menu pops up at the button's bottom-left corner, in screen coordinates.
  connect(softB, &QToolButton::clicked, this,
          [this, softB] { softMenu_->popup(softB->mapToGlobal(QPoint(0, softB->height()))); });
  connect(helpB, &QToolButton::clicked, this, [] { OpenUserGuide(); });
  connect(siteB, &QToolButton::clicked, this, [this] { OpenInShellKey("WWW_MAIN"); });
  Q_UNUSED(newB);
  Q_UNUSED(openB);
}

// Three label panels: the first two have minimum widths, and the third (width 0) takes the
// remaining space with stretch 1. Panel 0 shows the canvas size, panel 1 the image count and panel
// 2 the selected photo's file.
void TMainForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  const int widths[3] = {220, 240, 0};
  for (int i = 0; i < 3; ++i) {
    statusPanels_[i] = new QLabel(bar);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    if (widths[i] > 0) {
      statusPanels_[i]->setMinimumWidth(widths[i]);
      bar->addWidget(statusPanels_[i]);
    } else {
      bar->addWidget(statusPanels_[i], 1);
    }
  }
}

// The start page is a fixed 480 by 400 white frame whose children are placed with absolute
// geometry, not layouts.
QWidget* TMainForm::CreateStartPage(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("ActionPanel");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  panel->setPalette(pal);
  panel->setFixedSize(480, 400);

  // Two copies of the title: a grey one one pixel right and down, and the coloured one created
  // later and so drawn over it. Only the front copy gets the event filter, and eventFilter
  // restyles both.
  auto* caption1 = new QLabel("Автоматический коллаж", panel);
  caption1->setObjectName("CaptionLabel1");
  QFont big = caption1->font();
  big.setPointSize(18);
  big.setBold(true);
  caption1->setFont(big);
  caption1->setStyleSheet("color: #b0b0b0;");
  caption1->setGeometry(25, 21, 440, 36);
  auto* caption2 = new QLabel("Автоматический коллаж", panel);
  caption2->setObjectName("CaptionLabel2");
  caption2->setFont(big);
  caption2->setStyleSheet("color: #1f4e9a;");
  caption2->setCursor(Qt::PointingHandCursor);
  caption2->setGeometry(24, 20, 440, 36);
  caption2->installEventFilter(this);

  auto* newB = new TWZButton(panel);
  newB->setObjectName("NewProjectButton");
  newB->setText("Новый проект");
  newB->SetCaption2("Создание коллажа из Ваших фотографий...");
  newB->SetGlyph(style()->standardIcon(QStyle::SP_FileIcon).pixmap(40, 40));
  newB->setGeometry(24, 72, 432, 64);
  auto* openB = new TWZButton(panel);
  openB->setObjectName("OpenProjectButton");
  openB->setText("Открыть файл проекта");
  openB->SetCaption2("Открытие ранее созданного проекта...");
  openB->SetGlyph(style()->standardIcon(QStyle::SP_DialogOpenButton).pixmap(40, 40));
  openB->setGeometry(24, 146, 432, 64);
  connect(openB, &QPushButton::clicked, this, [this] { LoadCollage(QString()); });

  auto* recent = new QLabel("Недавние проекты:", panel);
  recent->setObjectName("RecentLabel");
  QFont bold = recent->font();
  bold.setBold(true);
  recent->setFont(bold);
  recent->setGeometry(24, 228, 300, 22);
  // Four recent-project rows, 26 pixels apart (label i=1 at y 256, i=4 at y 334). Each label
  // starts disabled with the empty caption; eventFilter underlines it on hover and opens the entry
  // held in its Tag property.
  for (int i = 1; i <= 4; ++i) {
    auto* icon = new QLabel(panel);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    icon->setGeometry(30, 232 + i * 26, 16, 16);
    auto* l = new QLabel(Msg("CAPTION_EMPTY"), panel);
    l->setObjectName(QString("OldProjectLabel%1").arg(i));
    l->setEnabled(false);
    l->setGeometry(52, 230 + i * 26, 400, 20);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
  }
  return panel;
}

// The text tab is a disabled page holding a single label.
QWidget* TMainForm::CreateTextPage() {
  auto* page = new QWidget;
  page->setObjectName("TextSheet");
  auto* l = new QVBoxLayout(page);
  auto* box = new QLabel("Текст надписи", page);
  box->setObjectName("TextLabel");
  l->addWidget(box);
  l->addStretch(1);
  page->setEnabled(false);
  return page;
}

void TMainForm::OpenInShellKey(const char* key) { OpenInShell(Msg(key)); }

// Returns the file of a photo layer, or an empty string for null or any other layer kind, since
// dynamic_cast yields null for those.
QString TMainForm::PhotoFileOf(const Layer* layer) const {
  const auto* photo = dynamic_cast<const TImageLayer*>(layer);
  return photo ? photo->FileName : QString();
}

// index must be 0, 1 or 2, the three panels made in CreateStatusBar.
QString TMainForm::StatusPanel(int index) const { return statusPanels_[index]->text(); }

void TMainForm::SetStatusPanel(int index, const QString& text) {
  statusPanels_[index]->setText(text);
}

// The title is the project name followed by the program caption; the application display name is
// cleared along with it.
void TMainForm::UpdateCaption() {
  const QString caption = ProjectName + " - " + Msg("CAPTION_MAIN");
  setWindowTitle(caption);
  QGuiApplication::setApplicationDisplayName(QString());
}

// The central switch between the start page and the editor. With a canvas, the save, print and
// collage commands are enabled, the side panel and zoom bar are shown, and the status bar gets the
// size and image count. Without a canvas, those commands are disabled, those parts hidden and all
// three panels cleared.
void TMainForm::UpdateMainControls() {
  RefreshEditCommands();
  const bool canvas = HasCanvas();
  for (const char* name : {"SaveButton", "PrintButton", "PreviewButton"}) {
    if (auto* w = findChild<QWidget*>(name)) w->setEnabled(canvas);
  }
  for (const char* name : {"SaveItem", "SaveAsItem", "SavePhotoshopItem", "SaveAsTemplateItem",
                           "SaveImageItem", "SettingsPrinterItem", "PrintItem", "Add1PhotoItem",
                           "Add2PhotoItem", "ClearPhotoItem", "BuildCollageItem"}) {
    if (auto* a = findChild<QAction*>(name)) a->setEnabled(canvas);
  }
  // raise keeps the start page above the central widget, since it is a sibling placed by hand
  // rather than part of the layout.
  actionPanel_->setVisible(!canvas);
  if (!canvas) actionPanel_->raise();
  leftPanel_->setVisible(canvas);
  panel4_->setVisible(canvas);
  if (canvas) {
    SetStatusPanel(0, Msg("CAPTION_CANVAS_SIZE") + ": " + QString::number(doc_.settings.W) + "x" +
                          QString::number(doc_.settings.H));
    SetStatusPanel(1, Msg("CAPTION_COUNT_IMAGES") + ": " + doc_.GetImageLayersCount());
  } else {
    for (int i = 0; i < 3; ++i) SetStatusPanel(i, QString());
  }
  UpdateStyleControls();
  FormResize();
}

void TMainForm::FormResize() {
  if (!actionPanel_) return;
  // Centred on the window's outer size, as the start page has always been placed.
  const QSize outer = frameGeometry().size();
  // For example, an outer frame of 1100 by 760 puts the 480 by 400 page at 310, 180.
  actionPanel_->move((outer.width() - actionPanel_->width()) / 2,
                     (outer.height() - actionPanel_->height()) / 2);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Only the first show does this. When the first argument is an existing file, the start page is
// hidden at once, and the timer runs OpenProjectTimerTimer 55 ms after control returns to the
// event loop.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    // A project named on the command line opens shortly after the window shows.
    if (!args_.isEmpty() && QFileInfo(args_.first()).isFile()) actionPanel_->hide();
    QTimer::singleShot(55, this, &TMainForm::OpenProjectTimerTimer);
  }
  FormResize();
}

// Handles hover and click for the start page's labels, dispatching by object name. A handled
// release returns true so the label gets nothing more; every other event goes to the base filter.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QString name = watched->objectName();
  if (name.startsWith("OldProjectLabel")) {
    auto* l = static_cast<QLabel*>(watched);
    if (event->type() == QEvent::Enter && l->isEnabled()) {
      QFont f = l->font();
      f.setUnderline(true);
      l->setFont(f);
    } else if (event->type() == QEvent::Leave) {
      QFont f = l->font();
      f.setUnderline(false);
      l->setFont(f);
    } else if (event->type() == QEvent::MouseButtonRelease && l->isEnabled()) {
      OldProjectItemClick(l->property("Tag").toInt());
      return true;
    }
  } else if (name == "CaptionLabel2") {
    // Both title copies change together so the grey copy keeps matching the front one.
    auto setLook = [this](bool underline) {
      for (const char* n : {"CaptionLabel1", "CaptionLabel2"}) {
        if (auto* l = findChild<QLabel*>(n)) {
          QFont f = l->font();
          f.setBold(true);
          f.setUnderline(underline);
          l->setFont(f);
        }
      }
    };
    if (event->type() == QEvent::Enter) setLook(true);
    if (event->type() == QEvent::Leave) setLook(false);
    if (event->type() == QEvent::MouseButtonRelease) {
      OpenInShellKey("WWW_MAIN");
      return true;
    }
  } else if (name == "FEdit1" && event->type() == QEvent::MouseButtonRelease) {
    BkgndImageButtonClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Runs as the View menu opens and sets each item's enabled and checked marks. The canvas-bound
// items are disabled and unchecked without a canvas, while the tool bar and status bar items stay
// enabled; setChecked is applied only to checkable actions.
void TMainForm::ViewItemClick() {
  const bool canvas = HasCanvas();
  auto set = [this](const char* name, bool enabled, bool checked) {
    if (auto* a = findChild<QAction*>(name)) {
      a->setEnabled(enabled);
      if (a->isCheckable()) a->setChecked(checked);
    }
  };
  set("FitItem", canvas, canvas && zoomBar_->FitMode());
  set("Scale100Item", canvas, canvas && image32_->Zoom() == 1.0f);
  set("FullscreenItem", canvas, false);
  set("PanelItem", true, coolBar_->isVisible());
  set("StatusBarItem", true, statusBar()->isVisible());
  const char* pages[] = {"PanelPage1Item", "PanelPage2Item", "PanelPage3Item", "PanelPage4Item"};
  for (int i = 0; i < 4; ++i)
    set(pages[i], canvas, canvas && mainPageControl_->currentIndex() == i);
}

// Callers pass a tab index from 0 to 3, in the order the tabs were added.
void TMainForm::PanelPageItemClick(int page) { mainPageControl_->setCurrentIndex(page); }

// Gathers the collage type, layer count, canvas size and settings sizes into an error report and
// shows it in a modal exception form, which deletes itself when closed.
void TMainForm::ApplicationEvents1Exception(const std::exception& e) {
  ErrorReportFacts f;
  f.programTitle = Msg("CAPTION_MAIN");
  f.className = ReadableTypeName(typeid(e).name());
  // what() is decoded with the local 8-bit encoding.
  f.message = QString::fromLocal8Bit(e.what());
  f.collageType = doc_.settings.INDEX;
  // One is added while something is selected, counting the selection frame as well, since it is
  // not in the layer stack.
  f.layersCount = doc_.layers.Count() + (Selection() ? 1 : 0);
  f.canvasWidth = doc_.canvas.Width();
  f.canvasHeight = doc_.canvas.Height();
  f.W = doc_.settings.W;
  f.H = doc_.settings.H;
  f.picW = doc_.settings.picW;
  f.picH = doc_.settings.picH;
  auto* form = new TExceptionForm(this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->AppendLines(ErrorReportLines(f));
  form->exec();
}

// Re-points the view at the document's canvas bitmap so the view draws the current canvas.
void TMainForm::CanvasChanged() { image32_->SetBackground(&doc_.canvas); }

// Does nothing when the layer is already selected and framed. Otherwise the frame is detached
// before the document's selection changes, so the view never frames a layer that is no longer
// selected, then attached to the new one; null clears both.
void TMainForm::SetSelection(Layer* layer) {
  if (layer == doc_.Selection() && image32_->FrameChild() == layer) return;
  image32_->SetFrameChild(nullptr);
  doc_.SetSelection(layer);
  if (layer) image32_->SetFrameChild(layer);
  RefreshEditCommands();
}

// A click selects the layer under the pointer, or none. Status panel 2 then shows the photo's file
// for an image layer and is cleared for anything else.
void TMainForm::Image32MouseDown(Layer* layer) {
  SetSelection(layer);
  QString file;
  if (Selection() && Selection()->Kind() == LayerKind::Image) file = PhotoFileOf(Selection());
  SetStatusPanel(2, file);
}

// Every frame drag step marks the project modified, then ApplyAspectRule adjusts proposed in
// place, given the old rectangle.
void TMainForm::SelectionFrameResizing(DragKind kind, const FloatRect& old, FloatRect& proposed) {
  Modified = true;
  ApplyAspectRule(kind, old, proposed);
}

// Acts only when a selection exists and resizeMark is 1. A text layer is re-rendered at the
// dragged height and its frame snaps to the rendered bitmap. An image layer is reloaded from its
// file, except for collage types 2 and 3.
void TMainForm::SelectionFrameMouseUp() {
  if (!Selection() || image32_->resizeMark != 1) return;
  if (Selection()->Kind() == LayerKind::Text) {
    auto* text = static_cast<TStrLayer*>(Selection());
    const FloatRect before = text->location;
    // offerh receives the frame's height in pixels; for example, a frame from top 40 to bottom 100
    // offers 60.
    text->offerh(double(text->location.bottom - text->location.top));
    text->draw();
    // The text takes its natural size at the same top-left corner.
    text->location.right = text->location.left + float(text->bitmap.Width());
    text->location.bottom = text->location.top + float(text->bitmap.Height());
    // The old rectangle is repainted so any area the text no longer covers is redrawn, and the
    // frame is re-attached to fit the new location.
    image32_->UpdateCanvasRect(before);
    image32_->SetFrameChild(text);
  } else if (Selection()->Kind() == LayerKind::Image && doc_.settings.INDEX != 2 &&
             doc_.settings.INDEX != 3) {
    UpdateItem1Click();
  }
}

// All four z-order commands work this way: the selection is moved in the layer stack, only its
// rectangle is repainted when the move reports a change, and the edit commands are refreshed
// because the possible moves depend on the new index.
void TMainForm::TopItem1Click() {
  if (Selection() && MoveLayerUp(doc_.layers, Selection()))
    image32_->UpdateCanvasRect(Selection()->location);
  RefreshEditCommands();
}

void TMainForm::BottomItem1Click() {
  if (Selection() && MoveLayerDown(doc_.layers, Selection()))
    image32_->UpdateCanvasRect(Selection()->location);
  RefreshEditCommands();
}

void TMainForm::TopAllItem1Click() {
  if (Selection() && BringLayerToFront(doc_.layers, Selection()))
    image32_->UpdateCanvasRect(Selection()->location);
  RefreshEditCommands();
}

void TMainForm::BottomAllItem1Click() {
  if (Selection() && SendLayerToBack(doc_.layers, Selection()))
    image32_->UpdateCanvasRect(Selection()->location);
  RefreshEditCommands();
}

// Enables the twin popup and Edit actions from the selection's index i in the stack: moving up
// needs i below last, and moving down needs i above 0. For example, with 5 layers and the
// selection at index 4, only the down moves stay enabled; with no selection i is -1 and all four
// are off. Paste is disabled here in every case.
void TMainForm::RefreshEditCommands() {
  // Without a canvas the canvas gets no context menu at all.
  image32_->setContextMenuPolicy(HasCanvas() ? Qt::CustomContextMenu : Qt::NoContextMenu);
  const int i = Selection() ? doc_.layers.IndexOf(Selection()) : -1;
  // The frame is not in the stack: it always lies on top, so "n - 2" of the frame's count is
  // the stack's last index.
  const int last = doc_.layers.Count() - 1;
  auto set = [this](const char* base, bool on) {
    for (const char* suffix : {"1", "2"}) {
      if (auto* a = findChild<QAction*>(QString(base) + suffix)) a->setEnabled(on);
    }
  };
  set("CutItem", Selection() != nullptr);
  set("CopyItem", Selection() != nullptr);
  set("DeleteItem", Selection() != nullptr);
  set("PasteItem", false);
  set("ReplaceItem", Selection() && Selection()->Kind() == LayerKind::Image);
  set("TopItem", i >= 0 && i < last);
  set("TopAllItem", i >= 0 && i < last);
  set("BottomItem", i > 0);
  set("BottomAllItem", i > 0);
}

// Reloads the selected photo from disk into its layer, then repaints both the old and the new
// rectangle because the load may change its location. Does nothing when no photo layer is selected
// or its file no longer exists.
void TMainForm::UpdateItem1Click() {
  auto* photo = dynamic_cast<TImageLayer*>(Selection());
  if (!photo || !QFileInfo(photo->FileName).isFile()) return;
  const FloatRect before = photo->location;
  // A photo that cannot be read again keeps its stretched bitmap.
  (void)LoadPhotoIntoLayer(doc_, photo->FileName, *photo);
  image32_->UpdateCanvasRect(before);
  image32_->UpdateCanvasRect(photo->location);
}

// Ignored without a canvas or while another long operation runs. The export is done by the free
// function of the same name, given the document and the file dialogs.
void TMainForm::SavePhotoshopItemClick() {
  if (!HasCanvas() || busy_) return;
  WhileBusy([this] { tessello::SavePhotoshopItemClick(doc_, *dialogs_); });
}

void TMainForm::AboutItemClick() {
  TAboutForm about(this);
  about.exec();
}

// Ignored without a canvas or while busy; otherwise the collage is rebuilt in place as a project
// that already exists.
void TMainForm::BuildCollageItemClick() {
  if (!HasCanvas() || busy_) return;
  RunDoCollage(false);
}

// While work runs, window events are processed, so busy_ is what stops the busy-checking commands
// from starting a second operation. The repaint timer is local, so it stops once work returns.
void TMainForm::WhileBusy(const std::function<void()>& work) {
  busy_ = true;
  // The photos appear on the canvas as they are placed: the long operations let window events
  // run between items, and this repaints the view a few times a second meanwhile.
  QTimer repaint;
  repaint.setInterval(150);
  // qOverload selects the parameterless update() slot among QWidget's overloads.
  connect(&repaint, &QTimer::timeout, image32_->viewport(), qOverload<>(&QWidget::update));
  repaint.start();
  work();
  busy_ = false;
}

// Clears the selection and status, shows the settings and a placeholder count, then runs the build
// inside WhileBusy: DoCollage(true) for a new project, otherwise the document's regular rebuild.
// Afterwards the canvas, the count and the edit commands are refreshed from the result.
void TMainForm::RunDoCollage(bool newProject) {
  // The build replaces every layer: nothing may stay selected, and the view must not draw a
  // frame around a layer that is gone.
  SetSelection(nullptr);
  SetStatusPanel(2, QString());
  ShowCollageSettings();
  SetStatusPanel(1, Msg("CAPTION_COUNT_IMAGES") + ": ...");
  CanvasChanged();
  // The progress window comes up through the UiHost, which disables this window meanwhile.
  WhileBusy([&] {
    if (newProject) {
      (void)doc_.DoCollage(true);  // a failure has been shown
    } else {
      doc_.BuildCollageItemClick();
    }
  });
  // The selection is cleared after the build as well as before it, so nothing stays selected over
  // the replaced layers.
  SetSelection(nullptr);
  CanvasChanged();
  // The final count text comes from the document's imagesStatus and replaces the placeholder set
  // before the build.
  SetStatusPanel(1, doc_.imagesStatus);
  RefreshEditCommands();
}

}  // namespace tessello
