#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>
#include <memory>

#include "core/locale/language.h"
#include "core/locale/messages.h"
#include "gui/controls/wz_button.h"
#include "gui/language/translated_windows.h"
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
  TWZButton* start;
  QAction* action;
  QPlainTextEdit* memo;
  QComboBox* kind;
  QLabel* rowLabel;
  QTabWidget* tabs;
  QLabel* out;
  Fixture() {
    window.setObjectName("MaskForm");
    window.setWindowTitle("Маски");
    ok = new QPushButton("Готово", &window);
    ok->setObjectName("OkButton");
    ok->setToolTip("Закрыть окно");
    start = new TWZButton(&window);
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
}

TEST(TranslateForm, WithoutALanguageFileNothingChanges) {
  Fixture f;
  SetLanguageFile(nullptr);
  TranslateForm(&f.window, "OtherForm");
  EXPECT_EQ(f.window.objectName(), "OtherForm");
  EXPECT_EQ(f.window.windowTitle(), QString::fromUtf8("Маски"));
  EXPECT_EQ(f.ok->text(), QString::fromUtf8("Готово"));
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
                         "MaskForm.TextSheet.Caption", "MaskForm.CountEditLabel.Caption"})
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

// The shipped English covers every text of every translated window and of the message table,
// and names nothing that does not exist.
TEST(EnglishLanguageFile, CoversEveryTextAndNamesOnlyWhatExists) {
  IniFile english(IniDialect::Language);
  ASSERT_TRUE(Succeeded(english.Load(QDir(TESSELLO_DATA_DIR).filePath("English.ini"))));
  SetLanguageFile(nullptr);
  const auto windows = MakeTranslatedWindows();
  IniFile fresh(IniDialect::Language);
  for (QWidget* w : windows->List()) {
    const QStringList missing = UntranslatedTexts(w, english);
    EXPECT_TRUE(missing.isEmpty())
        << w->objectName().toStdString() << ": " << missing.join("\n").toStdString();
    AddLanguageTemplate(fresh, {WindowTextsOf(w)});
  }
  for (const MessageKey& k : MessageKeys()) {
    fresh.WriteString(k.section, k.key, k.builtIn);
    EXPECT_FALSE(english.ReadString(k.section, k.key, QString()).trimmed().isEmpty()) << k.key;
  }
  for (const QString& section : english.Sections()) {
    for (const QString& key : english.Keys(section)) {
      EXPECT_FALSE(fresh.ReadString(section, key, QString()).isNull())
          << "[" << section.toStdString() << "] " << key.toStdString() << " names nothing";
    }
  }
}

TEST(EnglishLanguageFile, TranslatesTheMainWindowAndTheMessageTable) {
  SetLanguageFile(nullptr);
  SetLanguage(0, TESSELLO_DATA_DIR);
  ASSERT_NE(LanguageFile(), nullptr);
  EXPECT_EQ(MessageText("CAPTION_TSLO"), "Project file Tessello");
  const auto windows = MakeTranslatedWindows();
  QWidget* main = windows->List().front();
  EXPECT_EQ(main->windowTitle(), "Tessello");
  EXPECT_EQ(main->findChild<QAction*>("Add1PhotoItem")->text(), "Add Photo Folder...");
  SetLanguageFile(nullptr);
}

// A Russian window has Qt's standard buttons in Russian too; English needs no catalogue.
TEST(QtTranslations, FollowTheLanguageOfTheRun) {
  const QByteArray saved = qgetenv("TESSELLO_LANG");
  QTemporaryDir dir;
  qputenv("TESSELLO_LANG", "0");
  StartLanguage(dir.path());
  EXPECT_FALSE(LoadQtTranslations(*qApp));

  qputenv("TESSELLO_LANG", "5");
  EXPECT_EQ(StartLanguage(dir.path()), 5);
  ASSERT_TRUE(LoadQtTranslations(*qApp));
  QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("Отмена"));
  EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QString::fromUtf8("&Да"));

  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  qputenv("TESSELLO_LANG", saved);
  if (saved.isNull()) qunsetenv("TESSELLO_LANG");
  StartLanguage(dir.path());
}

}  // namespace
}  // namespace tessello
