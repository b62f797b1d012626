// The flat picture made while the build runs against the one made after it, byte for byte.
#include "core/output/streamed_picture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/engine/ui_host.h"
#include "core/output/image_export.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"
#include "support/files.h"

namespace tessello {
namespace {

using testing::ReadAll;

struct Style {
  const char* name;
  int type;
  std::function<void(CollageSettings&)> set;
  bool rowsBeforeTheEnd;  // some rows go to the encoder before the last layer
};

// Photos of several sizes and colours, a few with a gradient so the encoders have detail.
QStringList MakePhotos(const QTemporaryDir& dir, int n) {
  QStringList files;
  for (int i = 0; i < n; ++i) {
    QImage img(50 + 13 * i, 40 + 7 * (i % 3), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, QColor::fromHsv((i * 47 + x) % 360, 150 + y % 100, 220).rgb());
    const QString f = dir.filePath(QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "png" : "jpg"));
    img.save(f);
    files << f;
  }
  return files;
}

TEST(StreamedPicture, SameFileAsTheFlatExportAfterTheBuild) {
  QTemporaryDir dir;
  const QStringList photos = MakePhotos(dir, 7);
  const Style styles[] = {
      // One column: each photo lies below the one before, so rows are final as they come.
      {"grid, one column", 7,
       [](CollageSettings& s) { s.rows = 1, s.cols = 6, s.ShadowEnabled = true, s.ShadowW = 4; },
       true},
      {"grid with the central photo under it, frames", 7,
       [](CollageSettings& s) {
         s.rows = 7, s.cols = 6, s.CenterPhoto = true, s.doubled = true, s.ConturEnabled = true;
       },
       false},
      {"ellipse, overlapping and faded", 1,
       [](CollageSettings& s) { s.scale = 100, s.ellipseRadius = 1, s.picW = s.picH = 0.3f; },
       false},
      {"sun, turned photos", 4,
       [](CollageSettings& s) {
         s.rayCount = 5, s.photosPerRay = 2, s.rotatePhotos = true, s.picW = s.picH = 0.1f;
       },
       false},
      {"room, warped walls", 3,
       [](CollageSettings& s) {
         s.gapX = s.gapY = 0, s.cx = s.cy = 0.5, s.scale = 60, s.rows = s.cols = 2;
       },
       false},
  };
  for (const Style& style : styles)
    for (const char* ext : {"jpg", "png"}) {
      SCOPED_TRACE(std::string(style.name) + " " + ext);
      auto build = [&](bool streamed, const QString& path) {
        SilentUiHost ui(MsgResult::Yes);
        CollageDocument doc(&ui);
        doc.settings = ReadDefaultCollageset();
        doc.settings.collageType = int16_t(style.type);
        doc.settings.W = 320;
        doc.settings.H = 240;
        style.set(doc.settings);
        doc.photos = photos;
        doc.canvas = Bitmap32(320, 240, 0xFF336699);
        ProgramRandom().Pin(11);
        StreamedPicture picture(doc, path, 300);
        if (streamed) doc.buildObserver = &picture;
        EXPECT_TRUE(doc.DoCollage(true).ok());
        EXPECT_GT(doc.layers.Count(), 1);
        if (!streamed) return SaveCollagePicture(TakeCollagePicture(doc), path, 300);
        const int early = picture.RowsWrittenEarly();
        if (style.rowsBeforeTheEnd)
          EXPECT_GT(early, 100);
        else
          EXPECT_LT(early, 240);
        return picture.Finish();
      };
      const QString after = dir.filePath(QStringLiteral("after.") + ext);
      const QString during = dir.filePath(QStringLiteral("during.") + ext);
      ASSERT_TRUE(build(false, after).ok());
      ASSERT_TRUE(build(true, during).ok());
      EXPECT_EQ(ReadAll(during), ReadAll(after));
    }
}

// A format written whole, and a plan with more layers than the build keeps apart (it merges
// them), take the export after the build; the result is the same either way.
TEST(StreamedPicture, OtherFormatsAndMergedLayersAreMadeAfterTheBuild) {
  QTemporaryDir dir;
  const QStringList photos = MakePhotos(dir, 3);
  struct Case {
    const char* file;
    int rows, cols;
  } cases[] = {{"a.bmp", 3, 2}, {"b.png", 68, 67}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SilentUiHost ui(MsgResult::Yes);
    CollageDocument doc(&ui);
    doc.settings = ReadDefaultCollageset();
    doc.settings.collageType = 7;
    doc.settings.W = 400;
    doc.settings.H = 300;
    doc.settings.rows = int16_t(c.rows);
    doc.settings.cols = int16_t(c.cols);
    doc.photos = photos;
    doc.canvas = Bitmap32(400, 300, 0xFFFFFFFF);
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    StreamedPicture picture(doc, path, 300);
    doc.buildObserver = &picture;
    ASSERT_TRUE(doc.DoCollage(true).ok());
    EXPECT_EQ(picture.RowsWrittenEarly(), 0);
    const Bitmap32 expected = CollagePicture(doc);
    ASSERT_TRUE(picture.Finish().ok());
    const QImage back(path);
    ASSERT_EQ(back.size(), QSize(400, 300));
    EXPECT_EQ(back.pixel(200, 150) | 0xFF000000u, expected.Pixel(200, 150) | 0xFF000000u);
  }
}

// A photo cut short late in the grid: the build goes past it, and the command line, which fails
// on it, gives the picture up unfinished after the encoder has taken many rows. Each streamed
// encoder then lets its library state and bytes go exactly once (the sanitizer build checks the
// frees) and writes nothing.
TEST(StreamedPicture, ABuildFailingMidStreamWritesNothingAndFreesOnce) {
  QTemporaryDir dir;
  QStringList photos;
  for (int i = 0; i < 6; ++i) {
    // Noise keeps each encoder's output growing well past its first buffer before the failure.
    QImage img(240, 60, QImage::Format_RGB32);
    uint32_t seed = uint32_t(i + 1);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, y, (seed = seed * 69069u + 1u) | 0xFF000000u);
    const QString f = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
    ASSERT_TRUE(img.save(f, "JPEG", 95));
    photos << f;
  }
  {
    QFile last(photos.last());
    ASSERT_TRUE(last.open(QIODevice::ReadWrite));
    ASSERT_TRUE(last.resize(last.size() / 3));
  }
  for (const char* ext : {"jpg", "png"}) {
    SCOPED_TRACE(ext);
    const QString path = dir.filePath(QStringLiteral("out.") + ext);
    SilentUiHost ui(MsgResult::Yes);
    CollageDocument doc(&ui);
    doc.settings = ReadDefaultCollageset();
    doc.settings.collageType = 7;
    doc.settings.W = 800;
    doc.settings.H = 1200;
    doc.settings.rows = 1, doc.settings.cols = 6;
    doc.photos = photos;
    doc.canvas = Bitmap32(800, 1200, 0xFF336699);
    ProgramRandom().Pin(11);
    auto picture = std::make_unique<StreamedPicture>(doc, path, 300);
    doc.buildObserver = picture.get();
    EXPECT_TRUE(doc.DoCollage(true).ok());
    EXPECT_EQ(doc.skippedPhotos.size(), 1u);
    EXPECT_GT(picture->RowsWrittenEarly(), 600);
    doc.buildObserver = nullptr;
    picture.reset();
    EXPECT_FALSE(QFileInfo::exists(path));
  }
}

}  // namespace
}  // namespace tessello
