#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <stdexcept>

#include "core/imageio/psd_writer.h"
#include "core/ini/ini_file.h"
#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/support/app_folders.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/photos/thumbnail_view.h"
#include "support/files.h"
#include "support/message_check.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;

// The scripted boxes, and a failure that can be raised at a chosen pump of the event loop, as a
// layer that cannot be written raises it in the middle of a save.
class ScriptedUi : public testing::ScriptedUi {
 public:
  int failAtPump = -1;  // counted down by each pump; at 0 the pump throws
  void PumpMessages() override {
    if (failAtPump >= 0 && failAtPump-- == 0) throw std::runtime_error("disk gone");
  }
};

class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest() : form(ScriptedServices(&ui, &dialogs, &store)) {
    for (const char* n : {"x.png", "y.png", "a.png", "b.png"}) {
      QImage img(40, 30, QImage::Format_ARGB32);
      img.fill(Qt::blue);
      img.save(Path(n));
    }
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // An 800 x 600 grid of the four photos on a gradient, built and saved in the window.
  void SaveGridProject() {
    MakeCanvas();
    form.Settings().rows = 2;
    form.Settings().cols = 2;
    form.Settings().gapX = form.Settings().gapY = 0;
    form.Settings().doubled = false;
    form.Settings().backgroundGradientType = 3;
    form.PhotoSheet().Model()->Append({Path("x.png"), Path("y.png"), Path("a.png"), Path("b.png")});
    form.findChild<QAbstractButton*>("RadioButton2")->click();  // a gradient background
    form.CollageMenu().BuildCollage();
    ASSERT_EQ(form.Layers().Count(), 4);
    ASSERT_TRUE(form.Project().SaveCollage(Path("grid.tslo")));
    EXPECT_FALSE(form.Document().Modified);
  }
  void MakeCanvas() {
    form.Settings().W = 800;
    form.Settings().H = 600;
    form.Settings().collageType = 7;
    form.Canvas().SetSize(800, 600, 0xFFFFFFFFu);
    form.CanvasChanged();
    form.UpdateMainControls();
    form.Document().Modified = false;
  }
  QTemporaryDir dir;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  MainWindow form;
};

TEST_F(ProjectTest, AddedFilesGoToTheEndFoldersToTheFront) {
  MakeCanvas();
  dialogs.openAnswers = {QStringList{Path("x.png"), Path("y.png")}};
  form.PhotoSheet().AddPhotosAtEnd();
  dialogs.openAnswers = {QStringList{Path("a.png"), Path("a.png")}};  // duplicates allowed
  form.PhotoSheet().AddPhotosAtEnd();
  EXPECT_EQ(form.Photos(),
            (QStringList{Path("x.png"), Path("y.png"), Path("a.png"), Path("a.png")}));
  EXPECT_TRUE(form.Document().Modified);

  form.Document().Modified = false;
  form.PhotoSheet().AddPhotosAtEnd();  // cancelled: nothing changes
  EXPECT_EQ(form.Photos().size(), 4);
  EXPECT_FALSE(form.Document().Modified);

  // The picker's chosen photos come first, in the order chosen; Cancel adds nothing.
  QTemporaryDir folder;
  QFile::copy(Path("b.png"), folder.filePath("b.png"));
  QFile::copy(Path("a.png"), folder.filePath("a.png"));
  QFile(folder.filePath("notes.txt")).open(QIODevice::WriteOnly);
  bool pickerOk = false;
  int pickerRuns = 0;
  MainWindow::Services services = ScriptedServices(&ui, &dialogs, &store);
  services.runPicker = [&](PhotoPickerDialog& picker) {
    ++pickerRuns;
    EXPECT_EQ(picker.ChosenCount(), 0) << "emptied before it shows";
    picker.SelectFolder(folder.path());
    picker.ImageBrowser()->SelectRow(1);
    picker.onAddClicked();  // b.png, then a.png
    picker.onAddClicked();
    return pickerOk;
  };
  MainWindow f2(services);
  f2.Photos() = {"X", "Y"};
  f2.PhotoSheet().Model()->Reset();
  f2.PhotoSheet().AddPhotosAtFront();
  EXPECT_EQ(f2.Photos(), (QStringList{"X", "Y"}));
  EXPECT_FALSE(f2.Document().Modified);
  pickerOk = true;
  f2.PhotoSheet().AddPhotosAtFront();
  EXPECT_EQ(pickerRuns, 2);
  EXPECT_EQ(f2.Photos(),
            (QStringList{folder.filePath("b.png"), folder.filePath("a.png"), "X", "Y"}));
  EXPECT_TRUE(f2.Document().Modified);
}

TEST_F(ProjectTest, DeleteClearAndTheStatusPath) {
  MakeCanvas();
  form.PhotoSheet().Model()->Append({Path("x.png"), Path("y.png"), Path("a.png")});
  form.Document().Modified = false;
  form.PhotoSheet().DeleteSelectedPhotos();  // nothing selected: still marks the project modified
  EXPECT_EQ(form.Photos().size(), 3);
  EXPECT_TRUE(form.Document().Modified);

  form.PhotoSheet().View()->setCurrentIndex(form.PhotoSheet().Model()->index(1));
  EXPECT_EQ(form.StatusPanel(2), Path("y.png"));
  form.PhotoSheet().DeleteSelectedPhotos();
  EXPECT_EQ(form.Photos(), (QStringList{Path("x.png"), Path("a.png")}));

  ui.answers = {MsgResult::No, MsgResult::Yes, MsgResult::Yes};
  form.PhotoSheet().ClearPhotos();
  EXPECT_EQ(form.Photos().size(), 2);
  form.PhotoSheet().ClearPhotos();
  EXPECT_TRUE(form.Photos().isEmpty());
  form.PhotoSheet().ClearPhotos();  // asked even when empty
  ASSERT_EQ(ui.asked.size(), 3);
  EXPECT_EQ(ui.asked[0], "Вы действительно хотите очистить весь список фотографий?");
}

TEST_F(ProjectTest, ThumbnailsAreDecodedOffTheUiThread) {
  MakeCanvas();
  // A Photoshop photo builds into the collage, so it has a thumbnail too.
  const QString psd = Path("layers.psd");
  ASSERT_TRUE(SaveLayeredPsd(psd, Bitmap32(300, 200, 0xFF336699), {}, Bitmap32()).ok());
  form.PhotoSheet().Model()->Append({Path("x.png"), Path("missing.png"), psd});
  EXPECT_TRUE(form.PhotoSheet().Model()->Thumbnail(Path("x.png")).isNull()) << "not decoded yet";
  form.PhotoSheet().Model()->Thumbnail(psd);
  form.PhotoSheet().Model()->WaitForThumbnails();
  EXPECT_EQ(form.PhotoSheet().Model()->Thumbnail(Path("x.png")).size(), QSize(40, 30));
  // The shared thumbnails have the desktop cache's normal size; the list fits them in.
  EXPECT_EQ(form.PhotoSheet().Model()->Thumbnail(psd).size(), QSize(128, 85));
  EXPECT_EQ(form.PhotoSheet().Model()->rowCount(), 3) << "an unreadable photo stays in the list";
}

TEST_F(ProjectTest, SaveAsksForANameThenOpenRestoresTheProject) {
  MakeCanvas();
  form.Settings().rows = 4;
  form.PhotoSheet().Model()->Append({Path("x.png"), Path("y.png")});
  form.Document().Modified = true;
  dialogs.saveAnswers = {Path("Holiday")};
  ASSERT_TRUE(form.Project().SaveCollage(form.Document().CurrentProjectFile));
  EXPECT_EQ(dialogs.saved, 1);
  EXPECT_EQ(form.Document().CurrentProjectFile, Path("Holiday.tslo"));
  EXPECT_EQ(form.Document().ProjectName, "Holiday");
  EXPECT_EQ(form.ShownTitle(), "Holiday - ТЕССЕЛЛО");
  EXPECT_FALSE(form.Document().Modified);
  EXPECT_EQ(form.Project().Recent().Items(), QStringList{Path("Holiday.tslo")});
  EXPECT_EQ(store.ReadString("Prg0"), Path("Holiday.tslo"));

  // A second window opens it fitted, with the settings and photos.
  MainWindow other(ScriptedServices(&ui, &dialogs, &store));
  other.resize(1000, 700);
  other.show();
  ASSERT_TRUE(other.Project().LoadCollage(Path("Holiday.tslo")));
  EXPECT_EQ(other.Settings().rows, 4);
  EXPECT_EQ(other.Settings().W, 800);
  EXPECT_EQ(other.Photos(), (QStringList{Path("x.png"), Path("y.png")}));
  EXPECT_TRUE(other.HasCanvas());
  EXPECT_TRUE(other.Zoom()->FitMode());
  EXPECT_FALSE(other.Document().Modified);
  EXPECT_FALSE(other.findChild<QWidget*>("ActionPanel")->isVisible());
}

TEST_F(ProjectTest, OpeningASavedProjectShowsItsLayersFitted) {
  SaveGridProject();

  MainWindow other(ScriptedServices(&ui, &dialogs, &store));
  other.resize(1000, 700);
  other.show();
  ASSERT_TRUE(other.Project().LoadCollage(Path("grid.tslo")));
  ASSERT_EQ(other.Layers().Count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(other.Layers().At(i)->location, form.Layers().At(i)->location);
    EXPECT_EQ(other.Layers().At(i)->bitmap.Width(), form.Layers().At(i)->bitmap.Width());
  }
  EXPECT_EQ(other.ShownTitle(), "grid - ТЕССЕЛЛО");
  EXPECT_EQ(other.StatusPanel(0), "Размер холста: 800x600");
  EXPECT_EQ(other.StatusPanel(1), "Количество изображений: 4");
  EXPECT_FALSE(other.Document().Modified);
  // The background page shows the loaded kind and gradient style.
  EXPECT_TRUE(other.findChild<QAbstractButton*>("RadioButton2")->isChecked());
  EXPECT_EQ(other.findChild<QComboBox*>("ComboBox1")->currentIndex(), 3);
  EXPECT_TRUE(other.findChild<QWidget*>("ComboBox1")->isEnabled());
  // Fitted: 0.95 of the smaller view-to-canvas ratio, on a whole percentage.
  CanvasView* view = other.View();
  const float fit = 0.95f * std::min(float(view->width()) / 800.0f, float(view->height()) / 600.0f);
  EXPECT_TRUE(other.Zoom()->FitMode());
  EXPECT_NEAR(view->Zoom(), std::round(fit * 100) / 100, 1e-4);
  // The view shows the photos: the centre of the first cell is blue.
  QCoreApplication::processEvents();
  const QImage shot = view->viewport()->grab().toImage();
  const QPoint centre = view->ToScreen(FloatRect{200, 150, 200, 150}).topLeft().toPoint();
  EXPECT_EQ(shot.pixel(centre) & 0xFFFFFFu, 0x0000FFu);
}

// With the editor's own progress window: while the photos are still being read, the view already
// shows the opened canvas, fitted as it will be at the end (not the old size at the old zoom).
TEST_F(ProjectTest, AProjectBeingOpenedIsShownFittedWhileItsPhotosLoad) {
  SaveGridProject();
  MainWindow other(ScriptedServices(nullptr, &dialogs, &store));
  other.resize(1000, 700);
  other.show();
  bool seen = false, zoomBarShown = false;
  QSize size;
  float zoom = 0;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!other.Document().Loading) return;  // the last look while loading counts
    seen = true;
    size = other.View()->CanvasSize();
    zoom = other.View()->Zoom();
    zoomBarShown = other.Zoom()->isVisible();
  });
  watch.start();
  ASSERT_TRUE(other.Project().LoadCollage(Path("grid.tslo")));
  ASSERT_TRUE(seen);
  EXPECT_EQ(size, QSize(800, 600));
  EXPECT_TRUE(zoomBarShown);
  EXPECT_TRUE(other.Zoom()->FitMode());
  EXPECT_FLOAT_EQ(zoom, other.View()->Zoom());
}

// Built in the window with turned, framed and shadowed photos of other proportions than their
// cells, one moved by hand, then saved: another window opens every layer as it was, pixel for
// pixel.
TEST_F(ProjectTest, ASavedProjectReopensWithIdenticalLayers) {
  QStringList photos;
  for (int i = 0; i < 4; ++i) {
    QImage img(50 + 20 * i, 70 - 10 * i, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 4, y * 3, 60 * i));
    photos << Path(QStringLiteral("g%1.png").arg(i));
    ASSERT_TRUE(img.save(photos.back()));
  }
  QImage everywhere(20, 20, QImage::Format_RGB32);
  everywhere.fill(Qt::black);
  ASSERT_TRUE(everywhere.save(Path("mask.bmp")));
  const struct {
    int type;
    bool doubled;
  } builds[] = {
      {collage_type::Sun, true}, {collage_type::Index, true}, {collage_type::Haos, false}};
  for (const auto& build : builds) {
    SCOPED_TRACE(build.type);
    MakeCanvas();
    CollageSettings& s = form.Settings();
    s.collageType = std::int16_t(build.type);
    s.rayCount = 5, s.photosPerRay = 2, s.rotatePhotos = true, s.angle = 7.3f;
    s.rows = 2, s.cols = 3, s.doubled = build.doubled;
    s.picW = 0.2f, s.picH = 0.15f, s.angleSpread = 35, s.positionSpread = 0.1f;
    s.ConturEnabled = s.ShadowEnabled = true;
    s.ConturW = 4, s.ShadowW = 3;
    s.maskname = Path("mask.bmp");
    form.PhotoSheet().Model()->Clear();
    form.PhotoSheet().Model()->Append(photos);
    form.CollageMenu().BuildCollage();
    ASSERT_GT(form.Layers().Count(), 3);
    form.Layers().At(1)->location.left += 13.5f;
    form.Layers().At(1)->location.right += 13.5f;
    ASSERT_TRUE(form.Project().SaveCollage(Path("exact.tslo")));

    MainWindow other(ScriptedServices(&ui, &dialogs, &store));
    ASSERT_TRUE(other.Project().LoadCollage(Path("exact.tslo")));
    EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join("\n").toStdString();
    ASSERT_EQ(other.Layers().Count(), form.Layers().Count());
    for (int i = 0; i < form.Layers().Count(); ++i) {
      SCOPED_TRACE(i);
      const auto* a = dynamic_cast<const ImageLayer*>(form.Layers().At(i));
      const auto* b = dynamic_cast<const ImageLayer*>(other.Layers().At(i));
      ASSERT_TRUE(a && b);
      EXPECT_EQ(a->FileName, b->FileName);
      EXPECT_EQ(a->location, b->location);
      EXPECT_EQ(a->tag, b->tag);
      EXPECT_EQ(a->placement, b->placement);
      EXPECT_EQ(a->bitmap.masterAlpha, b->bitmap.masterAlpha);
      EXPECT_TRUE(a->bitmap == b->bitmap);
    }
  }
}

TEST_F(ProjectTest, PhotoshopItemWritesTheLayeredFile) {
  MakeCanvas();
  form.Settings().rows = 2;
  form.Settings().cols = 1;
  form.PhotoSheet().Model()->Append({Path("x.png"), Path("y.png")});
  form.CollageMenu().BuildCollage();
  form.Document().Modified = false;
  dialogs.saveAnswers = {std::nullopt, Path("layers.psd")};
  QAction* item = form.findChild<QAction*>("SavePhotoshopItem");
  item->trigger();  // cancelled
  EXPECT_FALSE(QFile::exists(Path("layers.psd")));
  item->trigger();
  QFile psd(Path("layers.psd"));
  ASSERT_TRUE(psd.open(QIODevice::ReadOnly));
  EXPECT_EQ(psd.read(4), QByteArray("8BPS"));
  EXPECT_EQ(dialogs.saved, 2);
  EXPECT_FALSE(form.Document().Modified) << "an export leaves the project as it was";
  EXPECT_TRUE(form.isEnabled());
}

TEST_F(ProjectTest, UnsavedChangesQuestionOnOpenAndClose) {
  MakeCanvas();
  dialogs.saveAnswers = {Path("p")};
  ASSERT_TRUE(form.Project().SaveCollage(QString()));
  form.Document().Modified = true;
  // Cancel abandons the open.
  ui.answers = {MsgResult::Cancel};
  EXPECT_FALSE(form.Project().LoadCollage(Path("p.tslo")));
  EXPECT_TRUE(form.Document().Modified);
  // Choosing the recent entry of the open project does nothing, not even the question.
  const int asked = ui.asked.size();
  form.Project().OpenRecentProject(0);
  EXPECT_EQ(ui.asked.size(), asked);
  // Closing: Yes then a cancelled save dialog keeps the window open and the project modified.
  form.Document().CurrentProjectFile.clear();
  ui.answers = {MsgResult::Yes};
  EXPECT_FALSE(form.Project().MayClose());
  EXPECT_TRUE(form.Document().Modified);
  ui.answers = {MsgResult::No};
  EXPECT_TRUE(form.Project().MayClose());
  form.Document().Modified = false;
  EXPECT_TRUE(form.Project().MayClose());
}

TEST_F(ProjectTest, AFailedSaveIsReportedAndKeepsTheProjectModified) {
  MakeCanvas();
  form.Document().Modified = true;
  EXPECT_FALSE(form.Project().SaveCollage(dir.filePath("no/such/folder/p.tslo")));
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].startsWith("Ошибка при сохранении проекта: "));
  EXPECT_TRUE(form.Document().Modified);
  EXPECT_TRUE(form.Document().CurrentProjectFile.isEmpty());
  EXPECT_EQ(form.Document().ProjectName, "Проект1");
  EXPECT_TRUE(form.Project().Recent().Items().isEmpty());
}

// "Save as" asks about replacing only a file it would write, under the name it writes: a shipped
// template chosen in the program folder is refused at once with the reason, and an existing
// project elsewhere is replaced only when the person says so.
TEST_F(ProjectTest, SaveAsOverAFileItWillNotWriteAsksNothingAndSaysWhy) {
  MakeCanvas();
  form.Document().Modified = true;
  const QString shipped = ProgramFolder() + "Collages/Shipped.tslo";
  ASSERT_TRUE(testing::WriteAll(shipped, "[Collage]\n"));
  dialogs.saveAnswers = {ProgramFolder() + "Collages/Shipped"};
  EXPECT_FALSE(form.Project().SaveCollage(QString()));
  ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n").toStdString();
  EXPECT_FALSE(ui.asked[0].contains(MessageText("MSG_REPLACE_FILE").arg(shipped)));
  EXPECT_TRUE(ui.asked[0].startsWith(MessageText("MSG_ERR_SAVECOLLAGE")));
  EXPECT_TRUE(ui.asked[0].contains(MessageText("ERR_PROGRAM_FOLDER").arg(shipped)))
      << ui.asked[0].toStdString();
  EXPECT_TRUE(form.Document().Modified);
  QFile::remove(shipped);

  const QString mine = Path("mine.tslo");
  ASSERT_TRUE(testing::WriteAll(mine, "old"));
  for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    ui.asked.clear();
    ui.answers = {answer};
    dialogs.saveAnswers = {Path("mine")};
    EXPECT_EQ(form.Project().SaveCollage(QString()), answer == MsgResult::Yes);
    EXPECT_EQ(ui.asked, QStringList{MessageText("MSG_REPLACE_FILE").arg(mine)});
    EXPECT_EQ(testing::ReadAll(mine) == "old", answer == MsgResult::No);
  }
  EXPECT_FALSE(form.Document().Modified);
}

// Layers that cannot be written do not stop the save: the file holds the ones before them, and
// the window tells the reason once, in the save's own box, and takes the project as saved.
TEST_F(ProjectTest, ALayerThatCannotBeSavedIsToldOnceAndTheSaveGoesOn) {
  SaveGridProject();
  ui.asked.clear();
  ui.flags.clear();
  form.Document().Modified = true;
  ui.failAtPump = 2;  // while the third layer is written
  EXPECT_TRUE(form.Project().SaveCollage(Path("grid.tslo")));
  ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n").toStdString();
  EXPECT_EQ(ui.asked[0], "Ошибка при сохранении проекта: disk gone");
  EXPECT_EQ(ui.flags[0], mb::Ok | mb::IconError);
  EXPECT_FALSE(form.Document().Modified);
  IniFile saved;
  ASSERT_TRUE(saved.Load(Path("grid.tslo")).ok());
  EXPECT_EQ(saved.ReadInteger("Collage", "Layers", -1), 2);
}

// A layer whose photo cannot be read ends the reading there; the project opens all the same, and
// the window tells why once, when it shows the project.
TEST_F(ProjectTest, AnUnreadablePhotoIsToldOnceWhenTheProjectShows) {
  SaveGridProject();
  {
    QFile broken(Path("a.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture any more");
  }
  ui.asked.clear();
  ui.flags.clear();
  MainWindow other(ScriptedServices(&ui, &dialogs, &store));
  ASSERT_TRUE(other.Project().LoadCollage(Path("grid.tslo")));
  ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n").toStdString();
  EXPECT_TRUE(ui.asked[0].startsWith("Ошибка загрузки фотографий: ")) << ui.asked[0].toStdString();
  EXPECT_TRUE(ui.asked[0].contains("a.png")) << ui.asked[0].toStdString();
  EXPECT_EQ(ui.flags[0], mb::Ok | mb::IconError);
  EXPECT_EQ(other.Document().CurrentProjectFile, Path("grid.tslo"));
  EXPECT_LT(other.Layers().Count(), 4);
}

// A foreign file is refused naming it; a damaged project is offered as far as it reads, opens
// modified and untitled, so saving asks where; neither enters the recent list.
TEST_F(ProjectTest, ForeignAndDamagedFilesStayOutOfTheRecentList) {
  SaveGridProject();
  const QByteArray whole = testing::ReadAll(Path("grid.tslo"));
  ASSERT_TRUE(testing::WriteAll(Path("random.tslo"), QByteArray(3000, '\x01')));
  ASSERT_TRUE(testing::WriteAll(Path("cut.tslo"), whole.left(whole.size() / 2)));
  MainWindow other(ScriptedServices(&ui, &dialogs, &store));
  const QStringList recent = other.Project().Recent().Items();

  ui.asked.clear();
  EXPECT_FALSE(other.Project().LoadCollage(Path("random.tslo")));
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains(Path("random.tslo"))) << ui.asked[0].toStdString();

  ui.asked.clear();
  ui.answers = {MsgResult::No};
  EXPECT_FALSE(other.Project().LoadCollage(Path("cut.tslo")));
  ASSERT_EQ(ui.asked.size(), 1);  // the question is the whole story when the answer is no
  EXPECT_TRUE(ui.asked[0].contains(Path("cut.tslo"))) << ui.asked[0].toStdString();
  EXPECT_TRUE(
      MadeFromMessage(ui.asked[0], {"ERR_PROJECT_KEY_MISSING", "ERR_PROJECT_SECTION_MISSING"}));
  EXPECT_FALSE(other.HasCanvas());

  ui.answers = {MsgResult::Yes};
  ASSERT_TRUE(other.Project().LoadCollage(Path("cut.tslo")));
  EXPECT_TRUE(other.Document().Modified);
  EXPECT_TRUE(other.Document().CurrentProjectFile.isEmpty());
  EXPECT_EQ(other.Project().Recent().Items(), recent);
  // Save is Save As: the damaged file is never written without a name chosen.
  dialogs.saveAnswers = {std::nullopt};
  const int asks = dialogs.saved;
  EXPECT_FALSE(other.Project().SaveCollage(other.Document().CurrentProjectFile));
  EXPECT_EQ(dialogs.saved, asks + 1);
  EXPECT_EQ(testing::ReadAll(Path("cut.tslo")), whole.left(whole.size() / 2));
}

TEST_F(ProjectTest, MissingRecentEntryIsDroppedWhenChosen) {
  form.Project().Recent().Add(Path("gone.tslo"));
  QFile(Path("kept.tslo")).open(QIODevice::WriteOnly);
  form.Project().Recent().Add(Path("kept.tslo"));
  form.Project().ShowRecentProjects();
  EXPECT_EQ(form.findChild<QLabel*>("OldProjectLabel1")->text(), "kept.tslo");
  EXPECT_FALSE(form.findChild<QLabel*>("OldProjectLabel2")->isEnabled());
  form.Project().OpenRecentProject(1);
  EXPECT_EQ(form.Project().Recent().Items(), QStringList{Path("kept.tslo")});
}

TEST_F(ProjectTest, WindowValuesAreKeptInTheStore) {
  form.Project().Recent().Add(Path("a.tslo"));
  form.SaveToReg();
  EXPECT_EQ(store.ReadInt("Projects"), 1);
  EXPECT_TRUE(store.Contains("WS"));
  EXPECT_EQ(store.ReadInt("MainPanel"), 1);
}

}  // namespace
}  // namespace tessello
