// Autosave and recovery in the window: the timer's round writes a modified project, a save and a
// clean end remove it, and the next window offers what a crashed one left.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/layers/image_layer.h"
#include "core/project/autosave.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/autosave_keeper.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/photos/photo_list_model.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;

class AutosaveTest : public ::testing::Test {
 protected:
  AutosaveTest() {
    for (int i = 0; i < 6; ++i) {
      QImage img(40 + 10 * i, 30, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(50 * i, 200, 220));
      photos << dir.filePath(QStringLiteral("p%1.png").arg(i));
      img.save(photos.back());
    }
  }
  // A built grid of the six photos, modified.
  void Build(MainWindow& form) {
    form.Settings().W = 600;
    form.Settings().H = 400;
    form.Settings().collageType = 7;
    form.Settings().rows = 3;
    form.Settings().cols = 2;
    form.Canvas().SetSize(600, 400, 0xFFFFFFFFu);
    form.CanvasChanged();
    form.PhotoSheet().Model()->Append(photos);
    form.CollageMenu().BuildCollage();
    ASSERT_EQ(form.Layers().Count(), 6);
    form.Layers().At(2)->location.left += 20;
    form.Document().Modified = true;
  }
  static QStringList Autosaved() {
    return QDir(AutosaveFolder()).entryList({"*.tslo"}, QDir::Files);
  }
  QTemporaryDir dir;
  QStringList photos;
  ScriptedUi ui;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
};

TEST_F(AutosaveTest, ModifiedWorkIsKeptUntilSavedOrClosed) {
  {
    MainWindow form(ScriptedServices(&ui, &dialogs, &store));
    EXPECT_EQ(form.Autosave().Timer().interval(), 2 * 60 * 1000);
    EXPECT_TRUE(form.Autosave().Timer().isActive());
    form.Autosave().Tick();
    EXPECT_TRUE(Autosaved().isEmpty()) << "nothing to keep without a canvas";
    Build(form);
    form.Autosave().Tick();
    ASSERT_TRUE(form.Autosave().Session().Wait().ok());
    EXPECT_TRUE(QFileInfo::exists(form.Autosave().Session().File()));
    ASSERT_TRUE(form.Project().SaveCollage(dir.filePath("p.tslo")));
    EXPECT_FALSE(QFileInfo::exists(form.Autosave().Session().File())) << "a save removes it";
    form.Document().Modified = true;
    form.Autosave().Tick();
    EXPECT_TRUE(form.Autosave().Session().Wait().ok());
    EXPECT_EQ(Autosaved().size(), 1);
  }
  EXPECT_TRUE(Autosaved().isEmpty()) << "a clean end removes it";
  EXPECT_TRUE(QDir(AutosaveFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());

  store.WriteInt("AutosaveMinutes", 0);
  MainWindow off(ScriptedServices(&ui, &dialogs, &store));
  EXPECT_FALSE(off.Autosave().Timer().isActive());
  store.WriteInt("AutosaveMinutes", 5);
  MainWindow five(ScriptedServices(&ui, &dialogs, &store));
  EXPECT_EQ(five.Autosave().Timer().interval(), 5 * 60 * 1000);
}

// What a window left when it ended without its clean end (the process was killed) is offered by
// the next window: Yes restores every layer under the project's name, modified; No removes it.
TEST_F(AutosaveTest, TheNextWindowOffersWhatACrashedOneLeft) {
  std::vector<FloatRect> places;
  {
    MainWindow crashed(ScriptedServices(&ui, &dialogs, &store));
    Build(crashed);
    crashed.Document().CurrentProjectFile = dir.filePath("Trip.tslo");
    crashed.Document().ProjectName = "Trip";
    crashed.Autosave().Tick();
    ASSERT_TRUE(crashed.Autosave().Session().Wait().ok());
    ASSERT_TRUE(QFileInfo::exists(crashed.Autosave().Session().File()));
    for (int i = 0; i < crashed.Layers().Count(); ++i)
      places.push_back(crashed.Layers().At(i)->location);
    // The file outlives its window as it would outlive a killed process (without its lock).
    QFile::copy(crashed.Autosave().Session().File(), QDir(AutosaveFolder()).filePath("1-2.tslo"));
  }

  ui.asked.clear();
  ui.answers = {MsgResult::Yes};
  MainWindow next(ScriptedServices(&ui, &dialogs, &store));
  ASSERT_TRUE(next.Autosave().OfferRecovery());
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_EQ(ui.asked[0], "Программа была закрыта, не сохранив изменения проекта. Восстановить их?");
  ASSERT_EQ(next.Layers().Count(), int(places.size()));
  for (int i = 0; i < next.Layers().Count(); ++i)
    EXPECT_EQ(next.Layers().At(i)->location, places[size_t(i)]);
  EXPECT_EQ(next.Document().CurrentProjectFile, dir.filePath("Trip.tslo"));
  EXPECT_TRUE(next.Document().Modified);
  // Restored work is not in its file yet, so the caption marks it unsaved.
  EXPECT_TRUE(next.ShownTitle().startsWith("*Trip - ")) << next.ShownTitle().toStdString();
  // The restored work is kept in the new window's own file; the old one is gone.
  EXPECT_EQ(Autosaved(), QStringList{QFileInfo(next.Autosave().Session().File()).fileName()});

  QFile::copy(next.Autosave().Session().File(), QDir(AutosaveFolder()).filePath("3-4.tslo"));
  ui.asked.clear();
  ui.answers = {MsgResult::No};
  MainWindow refused(ScriptedServices(&ui, &dialogs, &store));
  EXPECT_FALSE(refused.Autosave().OfferRecovery());
  EXPECT_EQ(ui.asked.size(), 1);
  EXPECT_EQ(refused.Layers().Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(QDir(AutosaveFolder()).filePath("3-4.tslo")));
  EXPECT_FALSE(refused.Autosave().OfferRecovery()) << "asked once";
}

}  // namespace
}  // namespace tessello
