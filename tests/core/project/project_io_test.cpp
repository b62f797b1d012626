/*
 * Tests that collage projects written by SaveCollageProject come back through LoadCollageProject
 * with their layers, photos, canvas and flat picture intact. It also covers a wave collage rebuilt
 * on load, a file under the program folder opening untitled, BeginNewProject taking wizard
 * settings, a missing file and a failed save. FixtureCollage supplies a ready document and a
 * temporary folder. RecordingHost records shown messages and takes a pump callback. Each load goes
 * into a fresh CollageDocument, so nothing carries over from the saved one.
 */
#include "core/project/project_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/ini/small_disk.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/output/image_export.h"
#include "core/project/collage_fixture.h"
#include "core/support/app_folders.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::FixtureCollage;
using testing::RecordingHost;

// Returns the whole file, or an empty array when it cannot be opened, so an unreadable file never
// equals a good saved one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares layers in order: kind, location, tag, visibility and pixels, then the file name of an
// image layer or the text of any other layer, which is cast to TextLayer. The count is asserted
// first so indexing never runs past the shorter list.
void ExpectSameLayers(const CollageDocument& a, const CollageDocument& b) {
  ASSERT_EQ(a.layers.Count(), b.layers.Count());
  for (int i = 0; i < a.layers.Count(); ++i) {
    SCOPED_TRACE(i);
    const Layer* x = a.layers.At(i);
    const Layer* y = b.layers.At(i);
    ASSERT_EQ(x->Kind(), y->Kind());
    EXPECT_EQ(x->location, y->location);
    EXPECT_EQ(x->tag, y->tag);
    EXPECT_EQ(x->visible, y->visible);
    EXPECT_TRUE(x->bitmap == y->bitmap);
    if (x->Kind() == LayerKind::Image)
      EXPECT_EQ(static_cast<const ImageLayer*>(x)->FileName,
                static_cast<const ImageLayer*>(y)->FileName);
    else
      EXPECT_EQ(static_cast<const TextLayer*>(x)->Text, static_cast<const TextLayer*>(y)->Text);
  }
}

// The arrangement made by hand comes back exactly: every layer in its place with its pixels, the
// background, the photo list and the flat picture.
TEST(ProjectIo, TwentyPhotosAndTwoCaptionsSurviveSaveAndOpen) {
  FixtureCollage f;
  ASSERT_EQ(f.doc.layers.Count(), 22);
  // A non-ASCII file name; ProjectName is expected to be its base name without the extension.
  const QString path = f.dir.filePath("Поездка.tslo");
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder())));
  EXPECT_FALSE(f.doc.Modified);
  EXPECT_EQ(f.doc.CurrentProjectFile, path);
  EXPECT_EQ(f.doc.ProjectName, "Поездка");

  RecordingHost host;
  CollageDocument back(&host);
  // Set beforehand so the later check shows that the load itself clears the mark.
  back.Modified = true;
  bool loadingSeen = false;
  // The pump runs while loading, so sampling Loading there proves the flag is raised during the
  // load; the check after the load shows it is lowered again.
  host.onPump = [&](int) { loadingSeen = loadingSeen || back.Loading; };
  ASSERT_TRUE(Succeeded(LoadCollageProject(back, path, ProgramFolder())));
  // gtest evaluates the streamed message only on failure, so front() is read only when the list is
  // not empty.
  EXPECT_TRUE(host.shown.empty()) << host.shown.front().first.toStdString();
  EXPECT_TRUE(loadingSeen);
  EXPECT_FALSE(back.Loading);
  EXPECT_FALSE(back.Modified);
  EXPECT_EQ(back.CurrentProjectFile, path);
  EXPECT_EQ(back.ProjectName, "Поездка");
  EXPECT_EQ(back.photos, f.doc.photos);
  EXPECT_EQ(back.settings.collageType, 7);
  EXPECT_TRUE(back.canvas == f.doc.canvas);
  ExpectSameLayers(f.doc, back);
  EXPECT_TRUE(CollagePicture(back) == CollagePicture(f.doc));
}

// A wave collage reads its layers hidden and is rebuilt from the photo list; the captions stay.
TEST(ProjectIo, WaveCollageIsRebuiltKeepingCaptions) {
  FixtureCollage f(2);
  const QString path = f.dir.filePath("wave.tslo");
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder())));
  RecordingHost host;
  CollageDocument back(&host);
  ASSERT_TRUE(Succeeded(LoadCollageProject(back, path, ProgramFolder())));
  // Each message the host showed during the load becomes its own failure.
  for (const auto& m : host.shown) ADD_FAILURE() << m.first.toStdString();
  EXPECT_FALSE(back.Modified);
  // Captions must stay visible. Image layers are counted only when visible, and that count must
  // equal the saved document's image-layer count, showing the rebuild made the photos visible.
  int texts = 0, visiblePhotos = 0;
  for (int i = 0; i < back.layers.Count(); ++i) {
    const Layer* l = back.layers.At(i);
    if (l->Kind() == LayerKind::Text) {
      ++texts;
      EXPECT_TRUE(l->visible);
    } else if (l->visible) {
      ++visiblePhotos;
    }
  }
  EXPECT_EQ(texts, 2);
  EXPECT_EQ(visiblePhotos, f.doc.layers.ImageLayerCount());
}

// A shipped template opened as a project is a starting point: it comes in untitled, so Save asks
// for a place of the user's own.
TEST(ProjectIo, AFileInTheProgramFolderOpensUntitled) {
  FixtureCollage f;
  const QString shipped = f.dir.filePath("program/Collages/Simple");
  ASSERT_TRUE(QDir().mkpath(shipped));
  const QString path = shipped + "/0.tslo";
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder())));
  RecordingHost host;
  CollageDocument back(&host);
  // Passing the temporary program/ folder makes the saved file lie inside the program folder,
  // which is what makes it open untitled.
  ASSERT_TRUE(Succeeded(LoadCollageProject(back, path, f.dir.filePath("program/"))));
  EXPECT_TRUE(back.CurrentProjectFile.isEmpty());
  // The untitled name is the same default that BeginNewProject gives.
  EXPECT_EQ(back.ProjectName, "Проект1");
  EXPECT_FALSE(back.Modified);
  EXPECT_EQ(back.photos, f.doc.photos);
  EXPECT_EQ(back.layers.Count(), f.doc.layers.Count());
}

TEST(ProjectIo, ANewProjectTakesTheWizardsSettingsAndPhotos) {
  FixtureCollage f;
  const QString path = f.dir.filePath("old.tslo");
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder())));
  // Starting from the fixture's settings means the whole-struct comparison after the call checks
  // the changed fields and every other field.
  CollageSettings s = f.doc.settings;
  s.W = 300;
  s.H = 200;
  s.backgroundIndex = 1;
  s.backgroundcolor1 = 0x0000FF;  // red, as a Windows colour
  const QStringList photos = f.doc.photos.mid(0, 3);
  BeginNewProject(f.doc, s, photos);
  EXPECT_EQ(f.doc.settings, s);
  EXPECT_EQ(f.doc.photos, photos);
  EXPECT_TRUE(f.doc.CurrentProjectFile.isEmpty());
  EXPECT_EQ(f.doc.ProjectName, "Проект1");
  EXPECT_EQ(f.doc.layers.Count(), 0);
  EXPECT_EQ(f.doc.Selection(), nullptr);
  ASSERT_EQ(f.doc.canvas.Width(), 300);
  ASSERT_EQ(f.doc.canvas.Height(), 200);
  // Centre of the 300 × 200 canvas reads opaque red in ARGB, so the BGR-ordered colour was
  // converted when the canvas was filled.
  EXPECT_EQ(f.doc.canvas.Pixel(150, 100), 0xFFFF0000u);
  // The build makes it a project with changes to save.
  ASSERT_TRUE(f.doc.DoCollage(true).ok());
  EXPECT_GT(f.doc.layers.ImageLayerCount(), 0);
  EXPECT_TRUE(f.doc.Modified);
}

TEST(ProjectIo, OpeningAMissingFileChangesNothing) {
  FixtureCollage f;
  // A missing file gives NotFound and leaves the 22 layers, the Modified mark and the empty
  // project path as they were.
  EXPECT_EQ(LoadCollageProject(f.doc, f.dir.filePath("gone.tslo"), ProgramFolder()).kind(),
            ErrorKind::NotFound);
  EXPECT_EQ(f.doc.layers.Count(), 22);
  EXPECT_TRUE(f.doc.Modified);
  EXPECT_TRUE(f.doc.CurrentProjectFile.isEmpty());
}

// A disk that fills up, or turns read-only, must not cost the user the project saved before.
TEST(ProjectIo, FailedSaveKeepsThePreviousFileAndTheModifiedMark) {
  // One round with a full disk, one with a read-only one.
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "full");
    // A tiny tmpfs where mounting is allowed; otherwise, for a user the permissions bind (not
    // root), a folder made read-only.
    testing::SmallDisk disk("size=256k");
    QTemporaryDir plain;
    const bool mounted = disk.Mounted();
    // Skips the round when no tmpfs could be mounted, unless it is the read-only round and the
    // user is not root, so the folder permissions still bind.
    if (!mounted && (!readOnly || ::geteuid() == 0)) continue;
    const QString folder = mounted ? disk.Path() : plain.path();
    FixtureCollage f;
    const QString path = QDir(folder).filePath("project.tslo");
    ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder())));
    // Bytes of the first good save, compared after the failure to show the file is untouched.
    const QByteArray before = ReadAll(path);
    ASSERT_FALSE(before.isEmpty());

    if (readOnly && mounted) {
      ASSERT_TRUE(disk.MakeReadOnly());
    } else if (readOnly) {
      // Owner read and execute only: existing files can be read, but nothing can be created,
      // renamed or removed in the folder.
      ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else {
      QFile filler(QDir(folder).filePath("filler"));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      // Writes 4096-byte blocks until a write or flush falls short, leaving the tmpfs full.
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    f.AddText("one more", 10, 10);
    // Marked changed so the test can show that a failed save keeps the mark.
    f.doc.Modified = true;
    const Status failed = SaveCollageProject(f.doc, path, ProgramFolder());
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.text().isEmpty());
    EXPECT_TRUE(f.doc.Modified);
    EXPECT_EQ(ReadAll(path), before);
    // Read-only leaves only project.tslo; a full disk leaves it and the filler.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), readOnly ? 1 : 2)
        << "no temporary file left behind";
    // Gives write permission back so the folder and its file can be removed when the temporary
    // folder is destroyed.
    if (!mounted)
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
}

}  // namespace
}  // namespace tessello
