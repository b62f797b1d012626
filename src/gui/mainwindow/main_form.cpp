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

#include "core/support/error_report.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/wz_button.h"
#include "gui/controls/wz_shape.h"
#include "gui/dialogs/about_form.h"
#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/progress_form.h"
#include "gui/dialogs/exception_form.h"
#include "gui/dialogs/qt_file_dialogs.h"
#include "gui/support/application.h"
#include "gui/support/shell.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {
// The main window is marked so message boxes can tell it from other windows.
constexpr int kMainFormTag = 905;

QAction* Item(QMenu* menu, const char* name, const QString& text,
              const QKeySequence& shortcut = QKeySequence()) {
  auto* a = menu->addAction(text);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}
}  // namespace

TMainForm::TMainForm() : TMainForm(Services{}) {}

TMainForm::TMainForm(Services services, QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setProperty("Tag", kMainFormTag);
  args_ = services.args;
  if (services.ui) {
    ui_ = services.ui;
  } else {
    ownUi_ = std::make_unique<EditorUiHost>(this, [this] { return windowTitle(); });
    ui_ = ownUi_.get();
  }
  if (services.dialogs) {
    dialogs_ = services.dialogs;
  } else {
    ownDialogs_ = std::make_unique<QtFileDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }

  // FormCreate.
  setWindowTitle(Msg("CAPTION_MAIN"));
  projectFilter = Msg("CAPTION_FILTER_TSLO") + " (*.tslo)|*.tslo|" + Msg("CAPTION_FILTER_ALL") +
                  " (*.*)|*.*";
  backgroundFilter = Msg("CAPTION_FILTER_IMG1") +
                     " (*.jpg; *.gif; *.png; *.bmp)|*.jpg;*.jpeg;*.gif;*.png;*.bmp";
  photoFilter = Msg("CAPTION_FILTER_IMG2") +
                " (*.jpg;*.jpeg;*.tif;*.gif;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;"
                "*.pxm;*.wbmp;*.jp2;*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all)|*.jpg;*.jpeg;*.tif;"
                "*.gif;*.pcx;*.bmp;*.ico;*.cur;*.png;*.dcm;*.wmf;*.emf;*.tga;*.pxm;*.wbmp;*.jp2;"
                "*.j2k;*.dcx;*.crw;*.psd;*.iev;*.lyr;*.all;";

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
  auto* image32 = new QWidget(canvasArea_);
  image32->setObjectName("Image32");
  image32->setAutoFillBackground(true);
  QPalette pal = image32->palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  image32->setPalette(pal);
  cl->addWidget(image32, 1);
  panel4_ = new QWidget(canvasArea_);
  panel4_->setObjectName("Panel4");
  cl->addWidget(panel4_);
  hl->addWidget(canvasArea_, 1);

  leftPanel_ = new QWidget(central);
  leftPanel_->setObjectName("LeftPanel");
  leftPanel_->setFixedWidth(330);
  auto* ll = new QVBoxLayout(leftPanel_);
  ll->setContentsMargins(2, 2, 2, 2);
  mainPageControl_ = new QTabWidget(leftPanel_);
  mainPageControl_->setObjectName("MainPageControl");
  mainPageControl_->addTab(CreatePhotoPage(), "Фото");
  mainPageControl_->addTab(CreateBackgroundPage(), "Фон");
  mainPageControl_->addTab(CreateCollagePage(), "Коллаж");
  mainPageControl_->addTab(CreateTextPage(), "Текст");
  ll->addWidget(mainPageControl_);
  hl->addWidget(leftPanel_);
  setCentralWidget(central);

  actionPanel_ = CreateStartPage(this);

  // Start values of the settings record are those of a new TCollageset.
  ExePath = QCoreApplication::applicationDirPath() + "/";
  ProjectName = Msg("CAPTION_DEFAULT_TSLO");
  CurrentProjectFile.clear();
  UpdateMainControls();
  Modified = false;

  TesselloApplication::SetFailureHandler([this](const std::exception& e) {
    ApplicationEvents1Exception(e);
  });
  resize(1100, 760);
}

TMainForm::~TMainForm() { TesselloApplication::SetFailureHandler(nullptr); }

void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu("Файл");
  file->setObjectName("FileMenu");
  QAction* newItem = Item(file, "NewProjectItem", "Новый проект", QKeySequence("Ctrl+N"));
  QAction* openItem = Item(file, "OpenProjectItem", "Открыть проект", QKeySequence("Ctrl+O"));
  recentMenu_ = file->addMenu("Недавние проекты");
  recentMenu_->setObjectName("OldProjectsItem");
  for (int i = 1; i <= 10; ++i) {
    QAction* a = Item(recentMenu_, qPrintable(QString("OldProjectItem%1").arg(i)), QString());
    a->setVisible(false);
  }
  recentMenu_->setEnabled(false);
  file->addSeparator();
  Item(file, "SaveItem", "Сохранить проект", QKeySequence("Ctrl+S"));
  Item(file, "SaveAsItem", "Сохранить проект как...");
  Item(file, "SaveAsTemplateItem", "Сохранить коллаж как шаблон..");
  file->addSeparator();
  Item(file, "SaveImageItem", "Сохранить как изображение...");
  Item(file, "SavePhotoshopItem", "Сохранить в формате Photoshop...");
  file->addSeparator();
  Item(file, "SettingsPrinterItem", "Настройка принтера...");
  Item(file, "PrintItem", "Печать...", QKeySequence("Ctrl+P"));
  file->addSeparator();
  QAction* exitItem = Item(file, "ExitItem", "Выход");
  connect(exitItem, &QAction::triggered, this, &QWidget::close);
  Q_UNUSED(newItem);
  Q_UNUSED(openItem);

  QMenu* edit = menuBar()->addMenu("Правка");
  edit->setObjectName("EditMenu");
  Item(edit, "CutItem2", "Вырезать");
  Item(edit, "CopyItem2", "Копировать");
  Item(edit, "PasteItem2", "Вставить");
  Item(edit, "DeleteItem2", "Удалить");
  edit->addSeparator();
  Item(edit, "ReplaceItem2", "Заменить изображение...", QKeySequence("Ctrl+Ins"));
  edit->addSeparator();
  Item(edit, "TopItem2", "Переместить выше")->setVisible(false);
  Item(edit, "BottomItem2", "Переместить ниже")->setVisible(false);
  Item(edit, "TopAllItem2", "Поместить на передний план", QKeySequence("Ctrl+PgUp"));
  Item(edit, "BottomAllItem2", "Поместить на задний план", QKeySequence("Ctrl+PgDown"));

  QMenu* view = menuBar()->addMenu("Вид");
  view->setObjectName("ViewItem");
  Item(view, "FitItem", "Уместить в окне")->setCheckable(true);
  Item(view, "Scale100Item", "Масштаб 100%")->setCheckable(true);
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
  for (int i = 0; i < 4; ++i) {
    QAction* a = Item(view, pageNames[i], pageTexts[i]);
    a->setCheckable(true);
    a->setData(i);
    connect(a, &QAction::triggered, this, [this, i] { PanelPageItemClick(i); });
  }
  connect(view, &QMenu::aboutToShow, this, &TMainForm::ViewItemClick);
  connect(panelItem, &QAction::triggered, this, [this] {
    coolBar_->setVisible(!coolBar_->isVisible());
  });
  connect(statusItem, &QAction::triggered, this, [this] {
    statusBar()->setVisible(!statusBar()->isVisible());
  });

  QMenu* collage = menuBar()->addMenu("Коллаж");
  collage->setObjectName("CollageMenu");
  Item(collage, "Add1PhotoItem", "Добавить папку с фото");
  Item(collage, "Add2PhotoItem", "Добавить фотографии");
  Item(collage, "ClearPhotoItem", "Очистить список фотографий");
  collage->addSeparator();
  QAction* build = Item(collage, "BuildCollageItem", "Генерировать коллаж", QKeySequence(Qt::Key_F9));
  connect(build, &QAction::triggered, this, &TMainForm::BuildCollageItemClick);

  QMenu* help = menuBar()->addMenu("Справка");
  help->setObjectName("HelpMenu");
  QAction* helpItem = Item(help, "HelpItem", "Справочная система", QKeySequence(Qt::Key_F1));
  connect(helpItem, &QAction::triggered, this, [this] { OpenInShell(ExePath + "Help.chm"); });
  help->addSeparator();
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

void TMainForm::CreateToolBar() {
  coolBar_ = addToolBar("Панель инструментов");
  coolBar_->setObjectName("CoolBar");
  coolBar_->setMovable(false);
  coolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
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
  QToolButton* saveB = tool("SaveButton", "Сохранить", "", QStyle::SP_DialogSaveButton);
  auto* saveMenu = new QMenu(saveB);
  saveMenu->setObjectName("SaveMenu");
  saveB->setMenu(saveMenu);
  saveB->setPopupMode(QToolButton::MenuButtonPopup);
  coolBar_->addSeparator();
  tool("PrintButton", "Печать", "", QStyle::SP_FileDialogDetailedView);
  tool("PreviewButton", "Просмотр", "", QStyle::SP_DesktopIcon);
  coolBar_->addSeparator();
  QToolButton* helpB = tool("HelpButton", "Справка", "", QStyle::SP_DialogHelpButton);
  QToolButton* siteB = tool("SiteButton", "Сайт", "Сайт программы", QStyle::SP_DriveNetIcon);
  QToolButton* softB = tool("SoftButton", "Программы", "Программы Varnholt Labs",
                            QStyle::SP_ComputerIcon);
  softMenu_ = new QMenu(softB);
  softMenu_->setObjectName("SoftMenu");
  for (int i = 1; i <= 4; ++i) {
    QAction* a = softMenu_->addAction(QString("Программа %1").arg(i));
    a->setObjectName(QString("SoftItem%1").arg(i));
    const QByteArray key = QString("WWW_PROGRAMM_%1").arg(i).toLatin1();
    connect(a, &QAction::triggered, this, [this, key] { OpenInShellKey(key.constData()); });
  }
  connect(softB, &QToolButton::clicked, this, [this, softB] {
    softMenu_->popup(softB->mapToGlobal(QPoint(0, softB->height())));
  });
  connect(helpB, &QToolButton::clicked, this, [this] { OpenInShell(ExePath + "Help.chm"); });
  connect(siteB, &QToolButton::clicked, this, [this] { OpenInShellKey("WWW_MAIN"); });
  Q_UNUSED(newB);
  Q_UNUSED(openB);
}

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

QWidget* TMainForm::CreateStartPage(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setObjectName("ActionPanel");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  panel->setPalette(pal);
  panel->setFixedSize(480, 400);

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

  auto* recent = new QLabel("Недавние проекты:", panel);
  recent->setObjectName("RecentLabel");
  QFont bold = recent->font();
  bold.setBold(true);
  recent->setFont(bold);
  recent->setGeometry(24, 228, 300, 22);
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

QString TMainForm::StatusPanel(int index) const { return statusPanels_[index]->text(); }

void TMainForm::SetStatusPanel(int index, const QString& text) {
  statusPanels_[index]->setText(text);
}

void TMainForm::UpdateCaption() {
  const QString caption = ProjectName + " - " + Msg("CAPTION_MAIN");
  setWindowTitle(caption);
  QGuiApplication::setApplicationDisplayName(QString());
}

void TMainForm::UpdateMainControls() {
  const bool canvas = HasCanvas();
  for (const char* name : {"SaveButton", "PrintButton", "PreviewButton"}) {
    if (auto* w = findChild<QWidget*>(name)) w->setEnabled(canvas);
  }
  for (const char* name : {"SaveItem", "SaveAsItem", "SavePhotoshopItem", "SaveAsTemplateItem",
                           "SaveImageItem", "SettingsPrinterItem", "PrintItem", "Add1PhotoItem",
                           "Add2PhotoItem", "ClearPhotoItem", "BuildCollageItem"}) {
    if (auto* a = findChild<QAction*>(name)) a->setEnabled(canvas);
  }
  actionPanel_->setVisible(!canvas);
  if (!canvas) actionPanel_->raise();
  leftPanel_->setVisible(canvas);
  panel4_->setVisible(canvas);
  if (canvas) {
    SetStatusPanel(0, Msg("CAPTION_CANVAS_SIZE") + ": " + QString::number(settings_.W) + "x" +
                          QString::number(settings_.H));
    SetStatusPanel(1, Msg("CAPTION_COUNT_IMAGES") + ": " + "...");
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
  actionPanel_->move((outer.width() - actionPanel_->width()) / 2,
                     (outer.height() - actionPanel_->height()) / 2);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }

void TMainForm::ViewItemClick() {
  const bool canvas = HasCanvas();
  auto set = [this](const char* name, bool enabled, bool checked) {
    if (auto* a = findChild<QAction*>(name)) {
      a->setEnabled(enabled);
      if (a->isCheckable()) a->setChecked(checked);
    }
  };
  set("FitItem", canvas, false);
  set("Scale100Item", canvas, false);
  set("FullscreenItem", canvas, false);
  set("PanelItem", true, coolBar_->isVisible());
  set("StatusBarItem", true, statusBar()->isVisible());
  const char* pages[] = {"PanelPage1Item", "PanelPage2Item", "PanelPage3Item", "PanelPage4Item"};
  for (int i = 0; i < 4; ++i) set(pages[i], canvas, canvas && mainPageControl_->currentIndex() == i);
}

void TMainForm::PanelPageItemClick(int page) { mainPageControl_->setCurrentIndex(page); }

void TMainForm::ApplicationEvents1Exception(const std::exception& e) {
  ErrorReportFacts f;
  f.programTitle = Msg("CAPTION_MAIN");
  f.className = ReadableTypeName(typeid(e).name());
  f.message = QString::fromLocal8Bit(e.what());
  f.collageType = settings_.INDEX;
  f.layersCount = 0;
  f.canvasWidth = canvas_.Width();
  f.canvasHeight = canvas_.Height();
  f.W = settings_.W;
  f.H = settings_.H;
  f.picW = settings_.picW;
  f.picH = settings_.picH;
  auto* form = new TExceptionForm(this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->AppendLines(ErrorReportLines(f));
  form->exec();
}

void TMainForm::AboutItemClick() {
  TAboutForm about(this);
  about.exec();
}

void TMainForm::BuildCollageItemClick() {
  if (!HasCanvas()) return;
  // The build driver lands with the collage document.
  Modified = true;
}

}  // namespace tessello
