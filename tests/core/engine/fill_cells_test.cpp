#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/engine/collage_document.h"
#include "core/engine/photo_decoration.h"
#include "core/layers/image_layer.h"
#include "core/project/layer_photo.h"
#include "support/scripted_ui.h"

namespace tessello {
namespace {

// A 4:1 photo, flat but for a striped band between 75 % and 95 % of its width, and a plain one.
struct Photos {
  QTemporaryDir dir;
  QString banded, plain;
  Photos() {
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(QColor(120, 140, 160));
    for (int y = 0; y < 100; ++y)
      for (int x = 300; x < 380; ++x)
        img.setPixel(x, y, (x / 2 + y / 2) % 2 ? 0xFF000000 : 0xFFFFFFFF);
    banded = dir.filePath("banded.png");
    img.save(banded);
    QImage flat(400, 100, QImage::Format_RGB32);
    flat.fill(QColor(10, 200, 30));
    plain = dir.filePath("plain.png");
    flat.save(plain);
  }
};

struct Doc {
  testing::ScriptedUi host{MsgResult::Ok};
  CollageDocument doc{&host};
  Doc(const QStringList& photos, bool centre = false) {
    doc.photos = photos;
    doc.settings.collageType = 7;
    doc.settings.W = 200;
    doc.settings.H = 100;
    doc.settings.rows = 2;  // two square cells across
    doc.settings.cols = 1;
    doc.settings.fillCells = true;
    doc.settings.CenterPhoto = centre;
    doc.canvas = Bitmap32(200, 100, 0xFFFFFFFF);
  }
  ImageLayer& Photo(int i) { return *static_cast<ImageLayer*>(doc.layers.At(i)); }
};

TEST(FilledCells, PhotoKeepsItsProportionsShowingItsBusiestPartAndRemembersTheWindow) {
  Photos p;
  Doc d({p.banded, p.plain});
  ASSERT_TRUE(d.doc.DoCollage(true).ok());
  ASSERT_EQ(d.doc.layers.Count(), 2);
  ImageLayer& banded = d.Photo(0);
  EXPECT_EQ(banded.bitmap.Width(), 100);
  EXPECT_EQ(banded.bitmap.Height(), 100);
  ASSERT_TRUE(banded.placement && banded.placement->cell.fill);
  const QRectF window = banded.placement->cell.crop;
  // A square of a 4:1 photo, over the stripes rather than in the middle.
  EXPECT_NEAR(window.width(), 0.25, 1e-9);
  EXPECT_NEAR(window.height(), 1.0, 1e-9);
  EXPECT_GE(window.left(), 0.7);
  EXPECT_FALSE(banded.placement->cell.cropChosen);
  // The cell shows the stripes (black and white), not the flat blue-grey.
  int stripes = 0;
  for (int x = 0; x < 100; ++x) {
    const Color32 c = banded.bitmap.Pixel(x, 50);
    stripes += RedOf(c) < 40 || RedOf(c) > 215;
  }
  EXPECT_GT(stripes, 50);
  // Nothing to choose from: the middle.
  EXPECT_NEAR(d.Photo(1).placement->cell.crop.left(), 0.375, 1e-9);
}

TEST(FilledCells, PannedWindowIsKeptThroughRebuildsWithTheSamePhoto) {
  Photos p;
  Doc d({p.banded, p.plain});
  ASSERT_TRUE(d.doc.DoCollage(true).ok());
  ImageLayer& banded = d.Photo(0);
  ASSERT_TRUE(CanPanPhoto(banded));
  const QRectF from = banded.placement->cell.crop;
  const Bitmap32 before = banded.bitmap;
  // The photo follows the pointer: 40 canvas pixels right shows 0.1 of the photo further left.
  ASSERT_TRUE(PanPhotoLayer(banded, from, QPointF(40, 0)).ok());
  const QRectF moved = banded.placement->cell.crop;
  EXPECT_NEAR(moved.left(), from.left() - 0.1, 1e-9);
  EXPECT_TRUE(banded.placement->cell.cropChosen);
  EXPECT_FALSE(banded.bitmap == before);
  // Far past the edge, the window stops at the photo's edge; up and down it cannot move.
  ASSERT_TRUE(PanPhotoLayer(banded, from, QPointF(-1000, 300)).ok());
  EXPECT_NEAR(banded.placement->cell.crop.left(), 0.75, 1e-9);
  EXPECT_NEAR(banded.placement->cell.crop.top(), 0.0, 1e-9);
  ASSERT_TRUE(PanPhotoLayer(banded, from, QPointF(40, 0)).ok());

  ASSERT_TRUE(d.doc.BuildCollage().ok());
  const PhotoCell& rebuilt = d.Photo(0).placement->cell;
  EXPECT_NEAR(rebuilt.crop.left(), moved.left(), 1e-9);
  EXPECT_TRUE(rebuilt.cropChosen);
  EXPECT_FALSE(d.Photo(1).placement->cell.cropChosen);

  // Another photo in that place chooses its own window.
  d.doc.photos = QStringList{p.plain, p.banded};
  ASSERT_TRUE(d.doc.BuildCollage().ok());
  EXPECT_NEAR(d.Photo(1).placement->cell.crop.left(), moved.left(), 1e-9);
  EXPECT_NEAR(d.Photo(0).placement->cell.crop.left(), 0.375, 1e-9);

  // A turned or unfilled layer does not pan.
  ImageLayer other;
  other.FileName = p.plain;
  EXPECT_FALSE(CanPanPhoto(other));
}

// A drag reads the photo once; every step shows the cell a rebuild makes for that window, and
// a photo gone in the middle of the drag leaves the last step on show.
TEST(FilledCells, PanStepsAreTheCellsABuildMakesFromOneRead) {
  Photos p;
  Doc d({p.banded, p.plain});
  d.doc.settings.ConturEnabled = d.doc.settings.ShadowEnabled = true;
  d.doc.settings.ConturW = 3;
  d.doc.settings.ShadowW = 2;
  ASSERT_TRUE(d.doc.DoCollage(true).ok());
  ImageLayer& banded = d.Photo(0);
  ASSERT_TRUE(CanPanPhoto(banded));
  const QRectF from = banded.placement->cell.crop;
  PhotoPan pan(banded);
  for (const double dx : {25.0, 60.0, -200.0, 0.0, 13.0}) {
    SCOPED_TRACE(dx);
    ASSERT_TRUE(pan.MoveTo(QPointF(dx, 5)).ok());
    const PhotoCell& cell = banded.placement->cell;
    if (dx == 0) {
      EXPECT_EQ(cell.crop, from);
    }
    EXPECT_LE(cell.crop.right(), 1.0 + 1e-12);
    EXPECT_GE(cell.crop.left(), 0.0);
    Result<PreparedPhoto> made = PreparePhotoCell(cell, p.banded);
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(banded.bitmap == made->bitmap);
  }
  const Bitmap32 last = banded.bitmap;
  const QRectF lastWindow = banded.placement->cell.crop;
  ASSERT_TRUE(QFile::remove(p.banded));
  ASSERT_TRUE(pan.MoveTo(QPointF(20, 0)).ok()) << "the drag goes on with the photo it read";
  EXPECT_FALSE(banded.bitmap == last);
  const Bitmap32 shown = banded.bitmap;
  const QRectF shownWindow = banded.placement->cell.crop;
  const Status finished = pan.Finish();
  EXPECT_FALSE(finished.ok());
  EXPECT_TRUE(finished.text().contains(p.banded)) << finished.text().toStdString();
  EXPECT_TRUE(banded.bitmap == shown);
  EXPECT_EQ(banded.placement->cell.crop, shownWindow);
  EXPECT_NE(shownWindow, lastWindow);
  // A pan whose photo is gone before its first step changes nothing.
  PhotoPan late(banded);
  EXPECT_FALSE(late.MoveTo(QPointF(-30, 0)).ok());
  EXPECT_TRUE(banded.bitmap == shown);
  EXPECT_EQ(banded.placement->cell.crop, shownWindow);
}

TEST(FilledCells, CentralPhotoFillsItsOwnPlace) {
  Photos p;
  Doc d({p.banded, p.plain}, true);
  d.doc.settings.rows = 3;
  d.doc.settings.cols = 3;
  ASSERT_TRUE(d.doc.DoCollage(true).ok());
  const ImageLayer& central = d.Photo(0);
  ASSERT_TRUE(central.placement && central.placement->cell.fill);
  // 55 % of the canvas each way: 110 x 55, filled, not stretched from the photo's 4:1.
  EXPECT_EQ(central.bitmap.Width(), 110);
  EXPECT_EQ(central.bitmap.Height(), 55);
  EXPECT_NEAR(central.placement->cell.crop.width(), 0.5, 1e-9);
}

}  // namespace
}  // namespace tessello
