// A collage from the window: New project through the wizard, the picture and template saves,
// and the shipped content that is never written over.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/wizard/wizard_dialog.h"
#include "gui/wizard/wizard_format_page.h"
#include "gui/wizard/wizard_kind_page.h"
#include "gui/wizard/wizard_photos_page.h"
#include "gui/wizard/wizard_template_page.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;

class NewProjectTest : public ::testing::Test {
 protected:
  NewProjectTest() {
    for (int i = 0; i < 4; ++i) {
      const QString path = photos.filePath(QString("p%1.png").arg(i));
      EXPECT_TRUE(SavePicture(Bitmap32(64, 48, 0xFF203040u + 0x300000u * i), path).ok());
      paths << path;
    }
    MainWindow::Services services = ScriptedServices(&ui, &dialogs, &store);
    services.runWizard = [this](WizardDialog& wizard) {
      ++wizardRuns;
      return wizardScript ? wizardScript(wizard) : false;
    };
    services.runPicker = [this](PhotoPickerDialog& picker) {
      picker.SelectFolder(photos.path());
      picker.onAddAllClicked();
      return true;
    };
    form = std::make_unique<MainWindow>(services);
  }
  QAction* Command(const char* name) { return form->Commands().Find(name); }
  // What a person does in the wizard: a preset row, a kind, a template, the folder of photos,
  // then "Готово".
  void FinishWith(int presetRow, int kind, int templateRow) {
    wizardScript = [=](WizardDialog& w) {
      w.Start();
      w.Format()->ApplyPreset(presetRow);
      w.onNextClicked();
      w.Kind()->SelectKind(kind);
      w.onNextClicked();
      w.Templates()->View()->SelectRow(templateRow);
      w.onNextClicked();
      w.PhotosSheet()->ImageList()->Clear();
      w.PhotosSheet()->onAddFolderClicked();
      w.onNextClicked();
      return w.result() == QDialog::Accepted;
    };
  }

  QTemporaryDir photos;
  QStringList paths;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  int wizardRuns = 0;
  std::function<bool(WizardDialog&)> wizardScript;
  std::unique_ptr<MainWindow> form;
};

TEST_F(NewProjectTest, FinishBuildsTheChosenTemplateWithTheChosenPhotos) {
  form->show();
  FinishWith(6, 1, 1);  // "Монитор 1024 x 768", "Фигурный", the second template
  Command("NewProjectItem")->trigger();
  ASSERT_EQ(wizardRuns, 1);
  const CollageDocument& doc = form->Document();
  EXPECT_EQ(doc.settings.collageType, 6);
  EXPECT_EQ(doc.settings.W, 1024);
  EXPECT_EQ(doc.settings.H, 768);
  EXPECT_EQ(doc.canvas.Width(), 1024);
  EXPECT_EQ(doc.photos, paths);
  EXPECT_GT(doc.layers.ImageLayerCount(), 0);
  // Untitled, modified, and shown: the collage page in front, no start page.
  EXPECT_TRUE(doc.CurrentProjectFile.isEmpty());
  EXPECT_EQ(form->ShownTitle(), "*Проект1 - ТЕССЕЛЛО");
  EXPECT_TRUE(doc.Modified);
  EXPECT_EQ(form->PanelPage(), 2);
  EXPECT_FALSE(form->findChild<QWidget*>("ActionPanel")->isVisible());
  EXPECT_TRUE(Command("SaveImageItem")->isEnabled());
  // The wizard was placed in the middle of the window.
  const QRect main = form->frameGeometry();
  EXPECT_EQ(form->Wizard().x(), main.left() + (main.width() - form->Wizard().width()) / 2);
  EXPECT_EQ(form->Wizard().y(), main.top() + (main.height() - form->Wizard().height()) / 2);
}

TEST_F(NewProjectTest, CancelAndTheUnsavedChangesQuestion) {
  FinishWith(6, 0, 0);
  Command("NewProjectItem")->trigger();
  const CollageSettings before = form->Document().settings;
  const QStringList photosBefore = form->Document().photos;
  form->Document().Modified = true;

  // Cancel at the question: no wizard.
  ui.answers = {MsgResult::Cancel};
  Command("NewProjectItem")->trigger();
  EXPECT_EQ(wizardRuns, 1);
  // No: the wizard opens; its Cancel changes nothing.
  wizardScript = nullptr;
  ui.answers = {MsgResult::No};
  Command("NewButton")->trigger();
  EXPECT_EQ(wizardRuns, 2);
  EXPECT_EQ(form->Document().settings, before);
  EXPECT_EQ(form->Document().photos, photosBefore);
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_EQ(ui.asked.size(), 2);
  EXPECT_EQ(ui.asked[0], "Файл проекта был изменен. Сохранить его?");
  // The keys and the start page reach the same command.
  EXPECT_EQ(Command("NewProjectItem")->shortcut(), QKeySequence("Ctrl+N"));
}

// Yes to the question and then no save (the dialog cancelled, or the file not written): New,
// Open and closing all stop, and the changes stay to be saved.
TEST_F(NewProjectTest, AnUnfinishedSaveKeepsTheWork) {
  FinishWith(6, 0, 0);
  Command("NewProjectItem")->trigger();
  ASSERT_EQ(wizardRuns, 1);
  const QString unwritable = photos.filePath("no-such-folder/p.tslo");
  const QString other = photos.filePath("other.tslo");
  QFile(other).open(QIODevice::WriteOnly);
  struct Case {
    const char* what;
    std::optional<QString> saveAs;
  };
  for (const Case& c :
       {Case{"save dialog cancelled", std::nullopt}, Case{"save failed", unwritable}}) {
    SCOPED_TRACE(c.what);
    form->Document().Modified = true;
    const QStringList photosBefore = form->Document().photos;
    ui.answers = {MsgResult::Yes};
    dialogs.saveAnswers = {c.saveAs};
    Command("NewProjectItem")->trigger();
    EXPECT_EQ(wizardRuns, 1) << "the wizard must not open";
    ui.answers = {MsgResult::Yes};
    dialogs.saveAnswers = {c.saveAs};
    EXPECT_FALSE(form->Project().LoadCollage(other));
    ui.answers = {MsgResult::Yes};
    dialogs.saveAnswers = {c.saveAs};
    EXPECT_FALSE(form->Project().MayClose());
    EXPECT_TRUE(form->Document().Modified);
    EXPECT_EQ(form->Document().photos, photosBefore);
    EXPECT_TRUE(form->Document().CurrentProjectFile.isEmpty());
  }
}

TEST_F(NewProjectTest, SaveAsImageFromTheMenuTheToolBarAndTheKey) {
  FinishWith(6, 0, 0);
  Command("NewProjectItem")->trigger();
  EXPECT_EQ(Command("SaveImageItem")->shortcut(), QKeySequence("Ctrl+Shift+S"));
  const QString png = photos.filePath("collage.png"), jpg = photos.filePath("collage.jpg");
  dialogs.saveAnswers = {png, jpg};
  Command("SaveImageItem")->trigger();
  // The tool bar's "Сохранить" saves the picture, not the project.
  auto* button = qobject_cast<QToolButton*>(
      form->findChild<QToolBar*>("CoolBar")->widgetForAction(Command("SaveButton")));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Сохранить как изображение");
  button->click();
  for (const QString& path : {png, jpg}) {
    const Result<Picture> written = LoadPicture(path);
    ASSERT_TRUE(written.ok()) << path.toStdString();
    EXPECT_EQ(written->width, 1024);
    EXPECT_EQ(written->height, 768);
  }
  EXPECT_TRUE(form->Document().CurrentProjectFile.isEmpty()) << "the project is not saved";
  // The drop-down offers the other saves, the picture as its default.
  QMenu* menu = button->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->defaultAction(), Command("SaveImageItem"));
  EXPECT_TRUE(menu->actions().contains(Command("SaveAsTemplateItem")));
  EXPECT_TRUE(menu->actions().contains(Command("SaveItem")));
}

TEST_F(NewProjectTest, SaveAsTemplateReachesTheUserFolderAndTheWizard) {
  FinishWith(6, 1, 0);
  Command("NewProjectItem")->trigger();
  ui.asked.clear();
  form->Document().Modified = true;
  Command("SaveAsTemplateItem")->trigger();
  const QString folder = UserDataFolder() + "Collages/Haos/";
  EXPECT_TRUE(QFileInfo(folder + "0.blank").isFile());
  const Result<Picture> preview = LoadPicture(folder + "0.bmp");
  ASSERT_TRUE(preview.ok());
  EXPECT_EQ(preview->width, 320);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_EQ(ui.asked[0], "Сохранение шаблона завешено.");
  EXPECT_EQ(ui.flags.back(), mb::Ok | mb::IconInformation);
  // The project itself is as it was: untitled and with changes to save.
  EXPECT_TRUE(form->Document().Modified);
  EXPECT_TRUE(form->Document().CurrentProjectFile.isEmpty());
  // The next opening of the wizard offers it after the shipped ones.
  form->Wizard().Templates()->Fill(1);
  EXPECT_EQ(form->Wizard().Templates()->Count(), 4);
  form->Wizard().Templates()->View()->SelectRow(3);
  EXPECT_EQ(form->Wizard().Templates()->SelectedPreview(), folder + "0.bmp");

  // A preview that cannot be written: nothing half-saved, and the reason told once, by the
  // command.
  ASSERT_TRUE(QDir(folder).mkpath("1.bmp"));
  ui.asked.clear();
  Command("SaveAsTemplateItem")->trigger();
  EXPECT_FALSE(QFileInfo::exists(folder + "1.blank"));
  ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n").toStdString();
  EXPECT_TRUE(ui.asked[0].startsWith("Ошибка при сохранении проекта: "));
  EXPECT_TRUE(ui.asked[0].contains(folder + "1.bmp")) << ui.asked[0].toStdString();
  EXPECT_EQ(ui.flags.back(), mb::Ok | mb::IconError);
  QDir(UserDataFolder() + "Collages").removeRecursively();
}

// A template or sample in the program's folder opens as a new, untitled project: Save asks
// where, the recent list does not take it, and nothing writes into that folder.
TEST_F(NewProjectTest, ShippedContentIsNeverWrittenOver) {
  FinishWith(6, 0, 0);
  Command("NewProjectItem")->trigger();
  QTemporaryDir shipped(form->ExePath + "shipped-XXXXXX");
  ASSERT_TRUE(shipped.isValid());
  const QString sample = shipped.filePath("sample.tslo");
  // Written as an installation would lay it down, not through the program.
  {
    const QString elsewhere = photos.filePath("sample.tslo");
    dialogs.saveAnswers = {elsewhere};
    ASSERT_TRUE(form->Project().SaveCollage(QString()));
    ASSERT_TRUE(QFile::copy(elsewhere, sample));
  }
  const QStringList recentBefore = form->Project().Recent().Items();
  ASSERT_TRUE(form->Project().LoadCollage(sample));
  EXPECT_TRUE(form->Document().CurrentProjectFile.isEmpty());
  EXPECT_EQ(form->ShownTitle(), "Проект1 - ТЕССЕЛЛО");
  EXPECT_EQ(form->Project().Recent().Items(), recentBefore);

  // Save asks for a place; the program's folder is refused with the reason.
  const QByteArray original = testing::ReadAll(sample);
  form->Document().Modified = true;
  ui.asked.clear();
  dialogs.saveAnswers = {sample};
  EXPECT_FALSE(form->Project().SaveCollage(form->Document().CurrentProjectFile));
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains(MessageText("ERR_PROGRAM_FOLDER").arg(sample)))
      << ui.asked[0].toStdString();
  QFile f(sample);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original);
  EXPECT_TRUE(form->Document().Modified);
}

}  // namespace
}  // namespace tessello
