// Building the collage from the main window: the build commands, the progress window with its
// Stop, and what the window shows afterwards.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTemporaryDir>
#include <functional>

#include "core/layers/image_layer.h"
#include "core/layouts/mosaic.h"
#include "gui/canvas/canvas_view.h"
#include "gui/dialogs/editor_ui_host.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"

namespace tessello {
namespace {

// The editor's own UiHost with its real progress window. Message boxes are answered Ok and
// recorded; while a build pumps messages the host notes what the window looks like, and once
// the document holds `stopAfter` layers it presses Esc in the progress window.
class WatchedUiHost : public EditorUiHost {
 public:
  WatchedUiHost() : EditorUiHost(nullptr, [] { return QString("T"); }) {}
  std::function<int()> layerCount;
  QWidget* main = nullptr;
  int stopAfter = -1;
  bool stopPressed = false;
  bool mainEnabledDuringBuild = false;
  int pumps = 0;
  std::vector<int> positions;
  int maximum = 0;
  QStringList asked;

  MsgResult ShowMessageBox(const QString& text, int) override {
    asked << text;
    return MsgResult::Ok;
  }
  void PumpMessages() override {
    EditorUiHost::PumpMessages();
    ++pumps;
    mainEnabledDuringBuild = mainEnabledDuringBuild || main->isEnabled();
    if (ProgressDialog* p = Progress()) {
      positions.push_back(p->ProgressBar1()->value());
      maximum = p->ProgressBar1()->maximum();
      if (!stopPressed && stopAfter >= 0 && layerCount() >= stopAfter) {
        stopPressed = true;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(p, &esc);
      }
    }
  }
};

const QRgb kPhotoColours[4] = {qRgb(230, 20, 20), qRgb(20, 200, 20), qRgb(20, 20, 230),
                               qRgb(230, 230, 20)};

class BuildTest : public ::testing::Test {
 protected:
  BuildTest() : form(ScriptedServices(&ui, &dialogs, &store)) {
    ui.SetMainWindow(&form);
    ui.main = &form;
    ui.layerCount = [this] { return form.Layers().Count(); };
    for (int i = 0; i < 4; ++i) {
      QImage img(12, 9, QImage::Format_RGB32);
      img.fill(kPhotoColours[i]);
      img.save(Photo(i));
    }
  }
  QString Photo(int i) const { return dir.filePath(QString("p%1.png").arg(i)); }
  // An index grid of rows x cols cells without gaps on a 400 x 300 canvas, over `photos` list
  // entries that cycle through the four pictures.
  void MakeCollage(int rows, int cols, int photos) {
    CollageSettings& s = form.Settings();
    s.W = 400;
    s.H = 300;
    s.collageType = 7;
    s.rows = int16_t(rows);
    s.cols = int16_t(cols);
    s.gapX = s.gapY = 0;
    s.doubled = false;
    s.CenterPhoto = false;
    s.picW = s.picH = 0.5f;
    QStringList list;
    for (int i = 0; i < photos; ++i) list << Photo(i % 4);
    form.PhotoSheet().Model()->Append(list);
    form.Canvas().SetSize(400, 300, 0xFFFFFFFFu);
    form.CanvasChanged();
    form.UpdateMainControls();
    form.Document().Modified = false;
  }
  QPointF Screen(float x, float y) {
    return form.View()->ToScreen(FloatRect{x, y, x, y}).topLeft();
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons = Qt::LeftButton) {
    QMouseEvent e(type, at, form.View()->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(form.View()->viewport(), &e);
  }

  QTemporaryDir dir;
  WatchedUiHost ui;
  testing::ScriptedDialogs dialogs;
  MemorySettingsStore store;
  MainWindow form;
};

TEST_F(BuildTest, EveryBuildCommandRebuildsTheLayersBehindTheProgressWindow) {
  MakeCollage(2, 2, 4);
  form.resize(1100, 760);
  form.show();
  form.View()->SetZoom(1.0f);
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"F9 item", [&] { form.findChild<QAction*>("BuildCollageItem")->trigger(); }},
      {"photo tab", [&] { form.findChild<QAbstractButton*>("CollageMakeButton")->click(); }},
      {"background tab", [&] { form.findChild<QAbstractButton*>("BitBtn1")->click(); }},
      {"collage tab", [&] { form.findChild<QAbstractButton*>("BuildCollageButton")->click(); }},
  };
  for (const auto& [name, run] : commands) {
    SCOPED_TRACE(name);
    form.Document().ClearLayers(true);
    if (form.Layers().Count() == 0) {
      // A selected layer must not survive the rebuild that destroys it.
      form.Layers().Add(std::make_unique<ImageLayer>())->location = FloatRect{0, 0, 50, 50};
      form.SetSelection(form.Layers().At(0));
    }
    form.Document().Modified = false;
    ui.mainEnabledDuringBuild = false;
    ui.pumps = 0;
    run();
    EXPECT_GT(ui.pumps, 0);
    EXPECT_FALSE(ui.mainEnabledDuringBuild) << "the window is disabled while it builds";
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(ui.Progress(), nullptr) << "the progress window is gone";
    EXPECT_EQ(form.Selection(), nullptr);
    EXPECT_EQ(form.View()->FrameChild(), nullptr);
    ASSERT_EQ(form.Layers().Count(), 4);
    // Cells fill the first column top to bottom, then the next.
    const QString expected[4] = {Photo(0), Photo(1), Photo(2), Photo(3)};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<ImageLayer*>(form.Layers().At(i))->FileName, expected[i]);
    EXPECT_EQ(form.Layers().At(3)->location, (FloatRect{200, 150, 400, 300}));
    EXPECT_EQ(form.StatusPanel(1), "Количество изображений: 4");
    EXPECT_TRUE(form.Document().Modified);
  }
  EXPECT_TRUE(ui.asked.isEmpty()) << ui.asked.join("; ").toStdString();

  // The view shows the new layers: each cell's centre has its photo's colour.
  QCoreApplication::processEvents();
  const QImage shot = form.View()->viewport()->grab().toImage();
  const QPointF centres[4] = {Screen(100, 75), Screen(100, 225), Screen(300, 75), Screen(300, 225)};
  for (int i = 0; i < 4; ++i) {
    const QRgb got = shot.pixel(centres[i].toPoint());
    EXPECT_NEAR(qRed(got), qRed(kPhotoColours[i]), 12) << i;
    EXPECT_NEAR(qGreen(got), qGreen(kPhotoColours[i]), 12) << i;
    EXPECT_NEAR(qBlue(got), qBlue(kPhotoColours[i]), 12) << i;
  }
}

// A mosaic: the page's button and F8 shuffle it (each a new seed and a rebuild of the same
// photos, one step of the history), and the list's button marks a photo large.
TEST_F(BuildTest, MosaicShufflesAndGivesAMarkedPhotoMoreRoom) {
  MakeCollage(2, 2, 4);
  CollageSettings& s = form.Settings();
  s.collageType = collage_type::Mosaic;
  s.mosaicGap = 6;
  s.mosaicSeed = 0;
  form.UpdateMainControls();
  form.show();
  QAction* shuffle = form.findChild<QAction*>("ShuffleItem");
  ASSERT_NE(shuffle, nullptr);
  EXPECT_EQ(shuffle->shortcut(), QKeySequence(Qt::Key_F8));
  form.CollageMenu().BuildCollage();
  ASSERT_EQ(form.Layers().Count(), 4);
  auto places = [&] {
    std::vector<FloatRect> out;
    for (int i = 0; i < form.Layers().Count(); ++i) out.push_back(form.Layers().At(i)->location);
    return out;
  };
  const std::vector<FloatRect> first = places();
  for (const FloatRect& r : first) {
    EXPECT_GE(r.left, 6 - 1e-3);
    EXPECT_LE(r.right, 400 - 6 + 1e-3);
  }

  const std::pair<const char*, std::function<void()>> shuffles[] = {
      {"F8 item", [&] { shuffle->trigger(); }},
      {"page button", [&] { form.findChild<QAbstractButton*>("MosaicShuffleButton")->click(); }},
  };
  std::int32_t seed = 0;
  for (const auto& [name, run] : shuffles) {
    SCOPED_TRACE(name);
    form.Commands().Refresh();
    EXPECT_TRUE(shuffle->isEnabled());
    run();
    seed = NextMosaicSeed(seed);
    EXPECT_EQ(s.mosaicSeed, seed);
    ASSERT_EQ(form.Layers().Count(), 4);
    // The same photos, each still once.
    QStringList files;
    for (int i = 0; i < 4; ++i) files << static_cast<ImageLayer*>(form.Layers().At(i))->FileName;
    files.sort();
    EXPECT_EQ(files, (QStringList{Photo(0), Photo(1), Photo(2), Photo(3)}));
  }
  EXPECT_NE(places(), first);

  // The list's button marks the selected photo twice, then four times as large, then not.
  PhotoPage& photos = form.PhotoSheet();
  photos.View()->setCurrentIndex(photos.Model()->index(2));
  QAbstractButton* large = form.findChild<QAbstractButton*>("LargePhotoButton");
  ASSERT_NE(large, nullptr);
  large->click();
  EXPECT_EQ(form.Document().PhotoWeight(Photo(2)), 2);
  large->click();
  EXPECT_EQ(form.Document().PhotoWeight(Photo(2)), 4);
  EXPECT_EQ(photos.Model()->index(2).data(Qt::DisplayRole).toString(), "p2.png ×4");
  // Four photos leave the layout no room for a hero's share beside the fill (the geometry
  // tests hold the shares from fifty photos up); the build still takes the mark.
  form.CollageMenu().BuildCollage();
  EXPECT_EQ(form.Layers().Count(), 4);
  large->click();
  EXPECT_EQ(form.Document().PhotoWeight(Photo(2)), 1);
  EXPECT_EQ(photos.Model()->index(2).data(Qt::DisplayRole).toString(), "p2.png");
  // Away from the mosaic the command stands aside.
  s.collageType = 7;
  form.Commands().Refresh();
  EXPECT_FALSE(shuffle->isEnabled());
}

TEST_F(BuildTest, WithoutACanvasTheBuildCommandDoesNothing) {
  form.CollageMenu().BuildCollage();
  EXPECT_EQ(ui.pumps, 0);
  EXPECT_EQ(form.Layers().Count(), 0);
  EXPECT_FALSE(form.Document().Modified);
}

TEST_F(BuildTest, StopDuringALargeBuildEndsItWithinOnePhoto) {
  MakeCollage(20, 20, 400);
  form.show();
  const int k = 37;
  ui.stopAfter = k;
  form.CollageMenu().BuildCollage();
  ASSERT_TRUE(ui.stopPressed);
  EXPECT_GE(form.Layers().Count(), k);
  EXPECT_LE(form.Layers().Count(), k + 1);
  EXPECT_EQ(ui.maximum, 400);
  ASSERT_FALSE(ui.positions.empty());
  EXPECT_GE(ui.positions.back(), k - 1) << "the bar moved with the photos";
  // The layers made before Stop stay, and the window tells how many.
  EXPECT_EQ(form.StatusPanel(1),
            "Количество изображений: " + QString::number(form.Layers().Count()));
  EXPECT_TRUE(form.Document().Modified);
  EXPECT_TRUE(form.isEnabled());

  // The next build starts with the stop flag down and runs to the end.
  ui.stopAfter = -1;
  form.Settings().rows = 3;
  form.Settings().cols = 3;
  form.CollageMenu().BuildCollage();
  EXPECT_EQ(form.Layers().Count(), 9);
}

// Releasing the mouse after resizing a photo reads the photo again at its new size, except in
// the wave and the room, whose layers are only stretched.
TEST_F(BuildTest, ResizingAPhotoReloadsItExceptInWaveAndRoom) {
  MakeCollage(2, 2, 4);
  form.resize(1100, 760);
  form.show();
  form.View()->SetZoom(1.0f);
  form.CollageMenu().BuildCollage();
  ASSERT_EQ(form.Layers().Count(), 4);
  for (const auto& [type, reloadedWidth] :
       {std::pair{7, 300}, std::pair{2, 200}, std::pair{3, 200}}) {
    SCOPED_TRACE(type);
    form.Settings().collageType = int16_t(type);
    auto* photo = static_cast<ImageLayer*>(form.Layers().At(0));  // cell (0, 0): 200 x 150
    photo->location = FloatRect{0, 0, 200, 150};
    photo->bitmap.SetSize(200, 150, 0xFF000000u);
    form.SetSelection(photo);
    Mouse(QEvent::MouseButtonPress, Screen(200, 75));  // the right edge's handle
    Mouse(QEvent::MouseMove, Screen(300, 75));
    Mouse(QEvent::MouseButtonRelease, Screen(300, 75), Qt::NoButton);
    EXPECT_EQ(photo->location, (FloatRect{0, 0, 300, 226}));  // round(225.5) = 226
    EXPECT_EQ(photo->bitmap.Width(), reloadedWidth);
    if (type == 7) {
      EXPECT_EQ(photo->bitmap.Height(), 225);  // the cell's proportions at the new width
      EXPECT_EQ(photo->bitmap.Pixel(150, 110) & 0xFFFFFFu, kPhotoColours[0] & 0xFFFFFFu);
    }
  }
}

}  // namespace
}  // namespace tessello
