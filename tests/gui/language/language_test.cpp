#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/language/language.h"
#include "core/locale/messages.h"
#include "core/support/startup_notices.h"
#include "gui/controls/two_line_button.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/error_report_dialog.h"
#include "gui/language/translated_windows.h"
#include "gui/mainwindow/main_window.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/masks/mask_text_panel.h"
#include "gui/support/language_pictures.h"
#include "gui/support/qt_translations.h"
#include "gui/support/translation.h"
#include "support/status_check.h"

namespace tessello {
namespace {

std::unique_ptr<IniFile> Lang(const QByteArray& text) {
  QTemporaryDir dir;
  QFile f(dir.filePath("l.ini"));
  f.open(QIODevice::WriteOnly);
  f.write("\xEF\xBB\xBF" + text);
  f.close();
  auto file = std::make_unique<IniFile>(IniDialect::Language);
  EXPECT_TRUE(Succeeded(file->Load(dir.filePath("l.ini"))));
  return file;
}

// A window with one component of every kind that carries texts.
struct Fixture {
  QWidget window;
  QPushButton* ok;
  TwoLineButton* start;
  QAction* action;
  QPlainTextEdit* memo;
  QComboBox* kind;
  QLabel* rowLabel;
  QTabWidget* tabs;
  QLabel* out;
  QListWidget* rows;   // fixed texts of the window
  QListWidget* files;  // data
  Fixture() {
    window.setObjectName("MaskForm");
    window.setWindowTitle("Маски");
    ok = new QPushButton("Готово", &window);
    ok->setObjectName("OkButton");
    ok->setToolTip("Закрыть окно");
    start = new TwoLineButton(&window);
    start->setObjectName("StartButton");
    start->setText("Открыть");
    start->SetCaption2("Открыть проект");
    action = new QAction("Удалить", &window);
    action->setObjectName("DeleteItem");
    memo = new QPlainTextEdit("один\nдва\nтри", &window);
    memo->setObjectName("Memo1");
    kind = new QComboBox(&window);
    kind->setObjectName("Kind");
    kind->addItems({"Первый", "Второй"});
    auto* form = new QFormLayout;
    auto* spin = new QSpinBox;
    spin->setObjectName("CountEdit");
    form->addRow("Количество:", spin);
    tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    page->setObjectName("TextSheet");
    tabs->addTab(page, "Текст");
    out = new QLabel("1024 x 768", &window);
    out->setObjectName("outSizeLabel");
    auto* host = new QWidget(&window);
    host->setLayout(form);
    rowLabel = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    rows = new QListWidget(&window);
    rows->setObjectName("Rows");
    rows->addItems({"Лист A4", "Лист A3"});
    rows->setProperty(kFixedItemsProperty, true);
    files = new QListWidget(&window);
    files->setObjectName("Files");
    files->addItems({"IMG_0001.jpg"});
  }
};

TEST(TranslateForm, AppliesEveryKindOfTextByTheFileRules) {
  Fixture f;
  SetLanguageFile(
      Lang("[maskform]\r\n"
           "MaskForm.Caption=Masks\r\n"
           "MaskForm.OkButton.Caption=Done\r\n"
           "MaskForm.OkButton.Hint=  \r\n"
           "MaskForm.StartButton.Caption2=Open a project\r\n"
           "MaskForm.DeleteItem.Caption=Delete|now\r\n"
           "MaskForm.Memo1.lines[0]=\r\n"
           "MaskForm.Memo1.lines[1]=fsdef\r\n"
           "MaskForm.Memo1.lines[2]=three\r\n"
           "MaskForm.Memo1.lines[3]=four\r\n"
           "MaskForm.Kind.items[1]=Second\r\n"
           "MaskForm.Kind.items[7]=Eighth\r\n"
           "MaskForm.CountEditLabel.Caption=Count:\r\n"
           "MaskForm.TextSheet.Caption=Text\r\n"
           "MaskForm.Rows.items[1]=A3 sheet\r\n"
           "MaskForm.Files.items[0]=renamed\r\n"
           "MaskForm.Missing.Caption=nothing\r\n"
           "MaskForm.OkButton.Caption2=no such text\r\n"));
  TranslateForm(&f.window);
  SetLanguageFile(nullptr);
  EXPECT_EQ(f.window.windowTitle(), "Masks");
  EXPECT_EQ(f.ok->text(), "Done");
  EXPECT_EQ(f.ok->toolTip(), QString::fromUtf8("Закрыть окно"));  // blank: kept
  EXPECT_EQ(f.start->text(), QString::fromUtf8("Открыть"));
  EXPECT_EQ(f.start->Caption2(), "Open a project");
  EXPECT_EQ(f.action->text(), "Delete|now");  // window texts take no "|" conversion
  EXPECT_EQ(f.memo->toPlainText(), QString::fromUtf8("\nдва\nthree"));  // never a line added
  EXPECT_EQ(f.kind->count(), 2);
  EXPECT_EQ(f.kind->itemText(0), QString::fromUtf8("Первый"));
  EXPECT_EQ(f.kind->itemText(1), "Second");
  EXPECT_EQ(f.rowLabel->text(), "Count:");
  EXPECT_EQ(f.tabs->tabText(0), "Text");
  EXPECT_EQ(f.rows->item(0)->text(), QString::fromUtf8("Лист A4"));
  EXPECT_EQ(f.rows->item(1)->text(), "A3 sheet");
  EXPECT_EQ(f.files->item(0)->text(), "IMG_0001.jpg");  // a list of data is no text
}

TEST(TranslateForm, WithoutALanguageFileNothingChanges) {
  Fixture f;
  SetLanguageFile(nullptr);
  TranslateForm(&f.window, "OtherForm");
  EXPECT_EQ(f.window.objectName(), "OtherForm");
  EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Маски"));
  EXPECT_EQ(f.ok->text(), QString::fromUtf8("Готово"));
}

// The main window and the error report take their title from CAPTION_MAIN, whatever the file
// gives the main window itself.
TEST(TranslateForm, TheProgramTitleComesFromTheMessageTable) {
  SetLanguageFile(Lang(
      "[MainForm]\r\nMainForm.Caption=Ignored\r\n[captions]\r\nCAPTION_MAIN=Collage Maker\r\n"));
  MainWindow::Services services;
  MemorySettingsStore store;
  services.store = &store;
  MainWindow main(services);
  ErrorReportDialog report(&main);
  EXPECT_EQ(main.windowTitle(), "Collage Maker");
  EXPECT_EQ(report.windowTitle(), "Collage Maker");
  EXPECT_EQ(MessageText("CAPTION_TSLO"), QString::fromUtf8("Файл проекта Collage Maker"));
  SetLanguageFile(nullptr);
}

TEST(LanguageTemplate, WrittenFromAWindowAndReadBackByTheTranslator) {
  Fixture f;
  QTemporaryDir dir;
  const QString path = dir.filePath("Custom.ini");
  ASSERT_TRUE(Succeeded(ExportLanguageTemplate({&f.window}, path)));
  IniFile out(IniDialect::Language);
  ASSERT_TRUE(Succeeded(out.Load(path)));
  EXPECT_EQ(out.Keys("MaskForm").join(", ").toStdString(),
            (QStringList{"MaskForm.Caption", "MaskForm.OkButton.Caption", "MaskForm.OkButton.Hint",
                         "MaskForm.StartButton.Caption", "MaskForm.StartButton.Caption2",
                         "MaskForm.DeleteItem.Caption", "MaskForm.Memo1.Lines[0]",
                         "MaskForm.Memo1.Lines[1]", "MaskForm.Memo1.Lines[2]",
                         "MaskForm.Kind.Items[0]", "MaskForm.Kind.Items[1]",
                         "MaskForm.TextSheet.Caption", "MaskForm.CountEditLabel.Caption",
                         "MaskForm.Rows.Items[0]", "MaskForm.Rows.Items[1]"})
                .join(", ")
                .toStdString());
  // Every text of the window is reachable: the "out" label is the code's, not the window's.
  EXPECT_TRUE(UntranslatedTexts(&f.window, out).isEmpty())
      << UntranslatedTexts(&f.window, out).join(", ").toStdString();
  // A text on an unnamed widget is one no file can reach.
  new QLabel("Без имени", &f.window);
  EXPECT_EQ(UntranslatedTexts(&f.window, out),
            QStringList{QString::fromUtf8("unnamed QLabel: Без имени")});

  // A file that cannot be written is a failure that names it.
  const Status failed = ExportLanguageTemplate({&f.window}, dir.filePath("no/such/Custom.ini"));
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(failed.text().contains("Custom.ini")) << failed.text().toStdString();
}

TEST(EnglishLanguageFile, TranslatesTheMainWindowAndTheMessageTable) {
  SetLanguageFile(nullptr);
  SetLanguage(0, TESSELLO_DATA_DIR);
  ASSERT_NE(LanguageFile(), nullptr);
  EXPECT_EQ(MessageText("CAPTION_TSLO"), "Project file Tessello");
  const auto windows = MakeTranslatedWindows();
  QWidget* main = windows->List().front();
  EXPECT_EQ(main->windowTitle(), "Tessello");
  EXPECT_EQ(main->findChild<QAction*>("Add1PhotoItem")->text(), "Add Photo &Folder...");
  // The wizard's unit label repeats the translated unit of its first preset (pixels here).
  for (QWidget* w : windows->List()) {
    if (w->objectName() == "WizardForm") {
      EXPECT_EQ(w->findChild<QLabel*>("outUnitLabel")->text(), "Pixels");
    }
  }
  SetLanguageFile(nullptr);
}

// A language file is data: every text of it, and every message-table text, shows as written. A
// label that took markup would load the file an image tag names (a device never ends).
TEST(TranslateForm, LanguageTextsAreNeverMarkup) {
  QFile english(QDir(TESSELLO_DATA_DIR).filePath("English.ini"));
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  QByteArray marked;
  for (const QByteArray& line : english.readAll().split('\n')) {
    const qsizetype eq = line.indexOf('=');
    marked += eq < 0 || line.startsWith('[')
                  ? line
                  : line.left(eq + 1) + "<img src=\"/nonexistent/x.png\"><b>" + line.mid(eq + 1);
    marked += '\n';
  }
  SetLanguageFile(Lang(marked));
  ASSERT_TRUE(Qt::mightBeRichText(MessageText("CAPTION_EMPTY")));
  const auto windows = MakeTranslatedWindows();
  for (QWidget* w : windows->List()) {
    for (QLabel* l : w->findChildren<QLabel*>()) {
      if (Qt::mightBeRichText(l->text())) {
        EXPECT_EQ(l->textFormat(), Qt::PlainText)
            << w->objectName().toStdString() << " " << l->objectName().toStdString();
      }
    }
    for (QWidget* c : w->findChildren<QWidget*>())
      EXPECT_FALSE(c->toolTip().contains("<img")) << c->objectName().toStdString();
    for (QAction* a : w->findChildren<QAction*>())
      EXPECT_FALSE(a->toolTip().contains("<img"))
          << a->objectName().toStdString() << " " << a->text().toStdString() << " in "
          << (a->parent() ? a->parent()->objectName().toStdString() : std::string());
  }
  SetLanguageFile(nullptr);
}

// A language file that is not text, or far too large to be one, is refused: the built-in texts
// stay, and the window is told once it shows.
TEST(StartLanguage, AFileThatIsNoLanguageFileIsRefusedAndTold) {
  const QByteArray saved = qgetenv("TESSELLO_LANG");
  QTemporaryDir dir;
  QByteArray huge = "[MESSAGES]\n";
  while (huge.size() < (3 << 20)) huge += "MSG_CLEAR_IMG_LIST=" + QByteArray(1000, 'x') + "\n";
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"binary.ini", QByteArray("[MESSAGES]\nCAPTION_EMPTY=x\n") + QByteArray(200, '\0')},
      {"huge.ini", huge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    (void)TakeStartupNotices();
    qputenv("TESSELLO_LANG", path.toUtf8());
    StartLanguage(dir.path());
    EXPECT_EQ(LanguageFile(), nullptr);
    EXPECT_EQ(MessageText("CAPTION_EMPTY"), QString::fromUtf8("Пусто"));
    const std::vector<StartupNotice> told = TakeStartupNotices();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_STREQ(told[0].messageKey, "MSG_LANGUAGE_REFUSED");
    EXPECT_TRUE(told[0].detail.contains(path)) << told[0].detail.toStdString();
  }
  qputenv("TESSELLO_LANG", saved);
  if (saved.isNull()) qunsetenv("TESSELLO_LANG");
  SetLanguageFile(nullptr);
}

// Qt's standard buttons, its file dialog and its locale follow the language of the run, not the
// user's locale: each language loads its own catalogue, English included, so English chosen under
// a Russian locale speaks English.
TEST(QtTranslations, FollowTheLanguageOfTheRun) {
  const QByteArray savedLang = qgetenv("TESSELLO_LANG"), savedLanguage = qgetenv("LANGUAGE");
  const struct {
    int id;
    const char* cancel;
    const char* fileName;  // the file dialog's label of the name field
    QLocale::Language language;
  } cases[] = {{5, "Отмена", "&Имя файла:", QLocale::Russian},
               {0, "Cancel", "File &name:", QLocale::English},
               {2, "Abbrechen", "Datei&name:", QLocale::German},
               {1, "Annuler", "&Nom de fichier :", QLocale::French},
               {6, "Cancelar", "&Nombre de fichero:", QLocale::Spanish},
               {3, "Annulla", "&Nome del file:", QLocale::Italian},
               {4, "Anuluj", "Nazwa &pliku:", QLocale::Polish}};
  for (const auto& c : cases) {
    qputenv("TESSELLO_LANG", QByteArray::number(c.id));
    ASSERT_EQ(StartLanguage(TESSELLO_DATA_DIR), c.id);
    // Qt speaks English of itself: its English catalogue is empty.
    EXPECT_EQ(LoadQtTranslations(*qApp), c.id != 0) << c.id;
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel)) << c.id;
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(files.findChild<QLabel*>("fileNameLabel")->text(), QString::fromUtf8(c.fileName))
        << c.id;
    EXPECT_EQ(QLocale().language(), c.language) << c.id;
    EXPECT_EQ(qgetenv("LANGUAGE"), LanguageCode(c.id).toLatin1()) << c.id;
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  QLocale::setDefault(QLocale::system());
  for (const auto& [name, value] :
       {std::pair{"TESSELLO_LANG", savedLang}, {"LANGUAGE", savedLanguage}}) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  SetLanguageFile(nullptr);
}

// The texts of a window that do not fit their widget, as "name: text", with every page of its
// tabs and stacks shown in turn. A widget whose size the layout may not shrink below its hint
// is what a fixed geometry or a fixed-width panel can still cut.
QStringList ClippedTexts(QWidget* window) {
  QStringList clipped;
  int shot = 0;
  auto check = [&] {
    QCoreApplication::processEvents();
    // TESSELLO_SHOTS_DIR keeps a picture of every page checked, for a person to look at.
    if (const QString dir = qEnvironmentVariable("TESSELLO_SHOTS_DIR"); !dir.isEmpty())
      window->grab().save(QStringLiteral("%1/%2%3-%4.png")
                              .arg(dir)
                              .arg(CurrentLanguageId())
                              .arg(window->objectName())
                              .arg(shot++));
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window) || w->width() <= 0) continue;
      QString text;
      int need = 0;
      if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText) continue;
        text = l->text();
        need = l->sizeHint().width();
      } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) ||
                 qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        text = b->text();
        if (text.isEmpty()) continue;
        // A push button's hint has a minimum width of its own; only the text must fit.
        need = qobject_cast<QPushButton*>(w)
                   ? b->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) +
                         (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 8
                   : b->sizeHint().width();
      } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->count() == 0 || c->isEditable()) continue;
        text = c->currentText();
        need = c->sizeHint().width();
      } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) continue;
        text = g->title();
        need = g->fontMetrics().horizontalAdvance(text) + 16;
      } else {
        continue;
      }
      if (w->width() < need) {
        clipped << QStringLiteral("%1: %2 (%3 < %4)")
                       .arg(w->objectName(), text)
                       .arg(w->width())
                       .arg(need);
      }
    }
  };
  // Turns every tab and stack page by page, those on a page only while it shows.
  std::function<void(QWidget*)> turn = [&](QWidget* root) {
    for (QWidget* w : root->findChildren<QWidget*>()) {
      auto* tabs = qobject_cast<QTabWidget*>(w);
      auto* stack = qobject_cast<QStackedWidget*>(w);
      if (stack && qobject_cast<QTabWidget*>(stack->parent())) continue;
      if ((!tabs && !stack) || !w->isVisibleTo(window)) continue;
      const int was = tabs ? tabs->currentIndex() : stack->currentIndex();
      const int count = tabs ? tabs->count() : stack->count();
      for (int i = 0; i < count; ++i) {
        tabs ? tabs->setCurrentIndex(i) : stack->setCurrentIndex(i);
        check();
        turn(tabs ? tabs->widget(i) : stack->widget(i));
      }
      tabs ? tabs->setCurrentIndex(was) : stack->setCurrentIndex(was);
    }
  };
  window->show();
  check();
  turn(window);
  window->hide();
  clipped.removeDuplicates();
  return clipped;
}

// Every translated window, in the built-in Russian and in every shipped language, shows each
// caption, button, group title and chosen list item whole at its default size.
TEST(WindowLayouts, NoTextIsClippedInAnyLanguage) {
  const QByteArray saved = qgetenv("TESSELLO_LANG");
  QStringList languages{QStringLiteral("5")};
  for (const char* file :
       {"English.ini", "German.ini", "French.ini", "Spanish.ini", "Italian.ini", "Polish.ini"})
    languages << QDir(TESSELLO_DATA_DIR).filePath(file);
  for (const QString& language : languages) {
    qputenv("TESSELLO_LANG", language.toUtf8());
    QTemporaryDir dir;
    StartLanguage(dir.path());
    const auto windows = MakeTranslatedWindows();
    // The side pages show only beside a canvas.
    auto* main = static_cast<MainWindow*>(windows->List().front());
    main->Canvas().SetSize(800, 600, 0xFFFFFFFFu);
    main->UpdateMainControls();
    for (QWidget* w : windows->List()) {
      QStringList clipped = ClippedTexts(w);
      // The mask editor's text panel shows with the text tool only.
      if (auto* textTool = w->findChild<QToolButton*>("TextButton");
          textTool && w->objectName() == "MskForm") {
        textTool->click();
        clipped += ClippedTexts(w);
      }
      EXPECT_TRUE(clipped.isEmpty())
          << language.toStdString() << " " << w->objectName().toStdString() << ":\n"
          << clipped.join("\n").toStdString();
    }
  }
  qputenv("TESSELLO_LANG", saved);
  if (saved.isNull()) qunsetenv("TESSELLO_LANG");
  SetLanguageFile(nullptr);

  // What the check finds: a caption cut by a fixed geometry.
  QWidget narrow;
  auto* button = new QPushButton("A caption longer than its button", &narrow);
  button->setObjectName("LongButton");
  button->setGeometry(0, 0, 60, 24);
  EXPECT_EQ(ClippedTexts(&narrow).size(), 1);
}

// Runs the body with the language of the run set to the identifier (no file: built-in texts).
template <typename Body>
void WithLanguage(int id, Body body) {
  const QByteArray saved = qgetenv("TESSELLO_LANG");
  QTemporaryDir dir;
  qputenv("TESSELLO_LANG", QByteArray::number(id));
  ASSERT_EQ(StartLanguage(dir.path()), id);
  body();
  qputenv("TESSELLO_LANG", saved);
  if (saved.isNull()) qunsetenv("TESSELLO_LANG");
  SetLanguageFile(nullptr);
}

// Russian keeps its own style letters, its metric print measure and the built-in about picture;
// every other language takes the Latin letters and inches, and English its own about picture.
TEST(LanguagePictures, FollowTheLanguageIdentifier) {
  const struct {
    int id;
    bool pictures;
    QPageLayout::Unit unit;
    bool englishAbout;
  } cases[] = {{0, true, QPageLayout::Inch, true},
               {2, true, QPageLayout::Inch, false},
               {5, false, QPageLayout::Millimeter, false},
               {999, true, QPageLayout::Inch, false}};
  const QImage builtIn = AboutBackground(QSize(550, 390), 5);
  const QImage english = AboutBackground(QSize(550, 390), 0);
  ASSERT_NE(builtIn, english);
  for (const auto& c : cases) {
    WithLanguage(c.id, [&] {
      MainWindow::Services services;
      MemorySettingsStore store;
      services.store = &store;
      MainWindow main(services);
      MaskEditorDialog editor(nullptr, &main);
      AboutDialog about(&main);
      QToolButton* buttons[] = {main.findChild<QToolButton*>("TextBoldButton"),
                                main.findChild<QToolButton*>("TextItalicButton"),
                                editor.TextPanel()->TextBoldButton(),
                                editor.TextPanel()->TextItalicButton()};
      for (QToolButton* b : buttons) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(!b->icon().isNull(), c.pictures) << c.id << " " << b->objectName().toStdString();
      }
      EXPECT_EQ(PrintMeasureUnit(CurrentLanguageId()), c.unit) << c.id;
      EXPECT_EQ(about.Background(), c.englishAbout ? english : builtIn) << c.id;
    });
  }
  // The pictures are real letters, not blanks.
  const QImage bold = BoldImage().toImage();
  int inked = 0;
  for (int y = 0; y < bold.height(); ++y)
    for (int x = 0; x < bold.width(); ++x) inked += qAlpha(bold.pixel(x, y)) > 128;
  EXPECT_GT(inked, bold.width() * bold.height() / 20);
  EXPECT_NE(BoldImage().toImage(), ItalicImage().toImage());
}

}  // namespace
}  // namespace tessello
