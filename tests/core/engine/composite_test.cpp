/*
 * Tests how the document runs a composite plan item: four one-colour photos are drawn into
 * sub-cells of one shared canvas, and that canvas becomes a single image layer at the item's
 * location. The fixture saves the photos in a temporary folder and builds one 40 x 40 wall of four
 * 20 x 20 cells. Each test adjusts that plan before calling RunPlan, to check photo placement, a
 * warp onto four corners, a second wall reusing the canvas, and a stop request.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layouts/plan.h"
#include "support/scripted_ui.h"

namespace tessello {
namespace {

// Four one-colour photos and a plan with one composite: a 2 x 2 wall of 20 x 20 cells.
struct CompositeRun : ::testing::Test {
  QTemporaryDir dir;
  testing::ScriptedUi host{MsgResult::Ok};
  CollageDocument doc{&host};
  const Color32 colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  Plan plan;

  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      QImage img(8, 6, QImage::Format_RGB32);
      img.fill(QColor::fromRgba(colours[i]));
      const QString f = dir.filePath(QStringLiteral("c%1.png").arg(i));
      img.save(f);
      doc.photos << f;
    }
    doc.canvas = Bitmap32(100, 100, 0xFFFFFFFFu);
    PlanItem wall;
    wall.kind = PlanItem::Kind::Composite;
    wall.composite.canvasWidth = wall.composite.canvasHeight = 40;
    for (int i = 0; i < 4; ++i) {
      SubCell sub;
      sub.cell.photo = i;
      sub.cell.sizeHint = 20;
      // Cell i lands in column i / 2 and row i % 2, so photos 0 and 1 fill the left column and 2
      // and 3 the right; for example, i = 2 gives a target at (20, 0).
      sub.target = QRect((i / 2) * 20, (i % 2) * 20, 20, 20);
      sub.progress = i;
      wall.composite.cells.push_back(sub);
    }
    // The first test checks that the layer's location and the cropped flag come through unchanged
    // from here.
    wall.location = FloatRect{10, 10, 50, 50};
    wall.cropped = false;
    plan.items.push_back(wall);
  }
};

TEST_F(CompositeRun, PhotosAreDrawnIntoOneCanvasThatBecomesTheLayer) {
  ASSERT_TRUE(doc.RunPlan(plan).ok());
  ASSERT_EQ(doc.layers.Count(), 1);
  const auto* layer = static_cast<const ImageLayer*>(doc.layers.At(0));
  EXPECT_TRUE(layer->FileName.isEmpty());
  EXPECT_FALSE(layer->cropped);
  EXPECT_EQ(layer->location, (FloatRect{10, 10, 50, 50}));
  ASSERT_EQ(layer->bitmap.Width(), 40);
  // Pixel takes x first, so (5, 30) is the lower-left cell, which holds photo 1.
  EXPECT_EQ(layer->bitmap.Pixel(5, 5), colours[0]);
  EXPECT_EQ(layer->bitmap.Pixel(5, 30), colours[1]);
  EXPECT_EQ(layer->bitmap.Pixel(30, 5), colours[2]);
  EXPECT_EQ(layer->bitmap.Pixel(30, 30), colours[3]);
}

TEST_F(CompositeRun, WarpMapsTheCanvasOntoItsCorners) {
  // A mirror left to right, as the room's right wall does, into a 40 x 40 layer.
  Warp w;
  w.srcRight = w.srcBottom = 40;
  w.to = {QPointF(40, 0), QPointF(0, 0), QPointF(0, 40), QPointF(40, 40)};
  plan.items[0].composite.warp = w;
  plan.items[0].composite.layerWidth = plan.items[0].composite.layerHeight = 40;
  ASSERT_TRUE(doc.RunPlan(plan).ok());
  const Bitmap32& b = doc.layers.At(0)->bitmap;
  // After the mirror, the right column shows on the left: (5, 5) now holds photo 2 and (30, 30)
  // holds photo 1.
  EXPECT_EQ(b.Pixel(5, 5), colours[2]);
  EXPECT_EQ(b.Pixel(30, 30), colours[1]);
}

TEST_F(CompositeRun, ReusedCanvasKeepsWhatTheLastWallLeftAndStopMakesNoLayer) {
  PlanItem second = plan.items[0];
  second.composite.reuseCanvas = true;
  // The one sub-cell kept is the top-left target, now given photo 3; the other three areas keep
  // the first wall's pixels.
  second.composite.cells.resize(1);  // only the top-left cell is drawn again
  second.composite.cells[0].cell.photo = 3;
  plan.items.push_back(second);
  ASSERT_TRUE(doc.RunPlan(plan).ok());
  ASSERT_EQ(doc.layers.Count(), 2);
  const Bitmap32& b = doc.layers.At(1)->bitmap;
  EXPECT_EQ(b.Pixel(5, 5), colours[3]);
  EXPECT_EQ(b.Pixel(30, 30), colours[3]);
  EXPECT_EQ(b.Pixel(30, 5), colours[2]) << "left from the first wall";

  // Stop while the first wall's photos are drawn: neither wall makes a layer.
  doc.layers.Clear();
  const StopToken stop;
  // Every message pump asks to stop, so the first wall is interrupted while its photos are drawn.
  host.onPump = [stop](int) { stop.Stop(); };
  ASSERT_TRUE(doc.RunPlan(plan, stop).ok());
  EXPECT_EQ(doc.layers.Count(), 0);
}

}  // namespace
}  // namespace tessello
