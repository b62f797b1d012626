// The view draws from kept pictures (the whole canvas at view scale, and the layers below and
// above a dragged one); whatever path a repaint takes, the screen must be what composing every
// layer afresh draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

#include "core/layers/image_layer.h"
#include "gui/canvas/canvas_view.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

// A picture with colour and alpha that change across it, so smoothing and blending both show.
Bitmap32 Gradient(int w, int h, int seed, bool translucent) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t r = uint32_t(x * 255 / w + seed * 40) & 0xFF;
      const uint32_t g = uint32_t(y * 255 / h + seed * 70) & 0xFF;
      const uint32_t bl = uint32_t((x + y + seed * 13) * 3) & 0xFF;
      const uint32_t a = translucent ? 60 + uint32_t((x * 7 + y * 3) % 190) : 255;
      b.SetPixel(x, y, (a << 24) | (r << 16) | (g << 8) | bl);
    }
  }
  if (translucent) b.drawMode = DrawMode::Blend;
  return b;
}

class CanvasCacheTest : public ::testing::Test {
 protected:
  explicit CanvasCacheTest(int w = 600, int h = 400) : canvas(Gradient(w, h, 9, false)) {
    // Overlapping layers of every kind: opaque, translucent pixels, a master alpha, hidden.
    for (int i = 0; i < 48; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      const bool translucent = i % 3 != 0;
      layer->bitmap = Gradient(40 + i % 5 * 17, 30 + i % 7 * 11, i, translucent);
      if (i % 5 == 4) layer->bitmap.masterAlpha = 150;
      layer->visible = i != 20;
      const float x = float((i * 53) % (w - 60)) + 0.37f * float(i % 3);
      const float y = float((i * 37) % (h - 60)) + 0.61f * float(i % 2);
      layer->location = {x, y, x + 1.3f * float(layer->bitmap.Width()),
                         y + 0.9f * float(layer->bitmap.Height())};
      layers.push_back(std::move(layer));
    }
    view.layerCount = [this] { return int(layers.size()); };
    view.layerAt = [this](int i) -> Layer* { return layers[size_t(i)].get(); };
    view.SetBackground(&canvas);
    view.resize(500, 360);
    view.show();
  }

  QImage Shown() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Every kept picture thrown away and the view drawn anew.
  QImage FullRepaint() {
    view.CanvasChanged();
    return Shown();
  }
  // A press on the middle of the layer's frame, moves in steps, and the release.
  void Drag(Layer* layer, QPoint by, int steps, bool release = true) {
    view.SetFrameChild(layer);
    QWidget* vp = view.viewport();
    const QPoint from = view.ToScreen(layer->location).center().toPoint();
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    for (int s = 1; s <= steps; ++s) {
      const QPoint to = from + by * s / steps;
      QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(vp, &move);
      Shown();
    }
    if (release) QTest::mouseRelease(vp, Qt::LeftButton, {}, from + by);
  }

  Bitmap32 canvas;
  std::vector<std::unique_ptr<Layer>> layers;
  CanvasView view;
};

TEST_F(CanvasCacheTest, DraggedLayerEndsExactlyAsAFullRepaint) {
  view.SetZoom(0.8f);
  for (int index : {0, 17, 30, 47}) {
    Drag(layers[size_t(index)].get(), QPoint(37, 23), 6, false);
    const QImage during = Shown();
    const QImage reference = FullRepaint();
    // Mid-drag the layers above come from one picture: translucent pixels may round one level
    // apart, nothing more.
    EXPECT_TRUE(testing::PicturesNear(during, reference, testing::ColorsWithin(1))) << index;
    Drag(layers[size_t(index)].get(), QPoint(-61, 15), 5);
    const QImage after = Shown();
    EXPECT_EQ(after, FullRepaint()) << index;
  }
}

TEST_F(CanvasCacheTest, ZoomAndScrollShowTheFullRepaint) {
  const float zooms[] = {0.3f, 1.0f, 1.7f, 0.55f};
  for (float z : zooms) {
    view.SetZoom(z);
    EXPECT_EQ(Shown(), FullRepaint()) << z;
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() / 3);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const QImage scrolled = Shown();
    EXPECT_EQ(scrolled, FullRepaint()) << z;
  }
}

TEST_F(CanvasCacheTest, ReportedAndUnreportedLayerChangesAreDrawn) {
  view.SetZoom(1.2f);
  Shown();
  // New pixels in the same storage, reported by rectangle (a caption drawn again).
  Layer* caption = layers[25].get();
  caption->bitmap.Fill(0xC0FF00FFu);
  view.UpdateCanvasRect(caption->location);
  EXPECT_EQ(Shown(), FullRepaint());
  // Moved and restacked with nothing reported but a repaint (layers placed during a build).
  layers[3]->location.left += 30;
  layers[3]->location.right += 30;
  std::swap(layers[10], layers[40]);
  layers.push_back(std::make_unique<ImageLayer>());
  layers.back()->bitmap = Gradient(90, 60, 5, true);
  layers.back()->location = {100, 100, 190, 160};
  view.viewport()->update();
  const QImage shown = Shown();
  EXPECT_EQ(shown, FullRepaint());
  layers.erase(layers.begin() + 7);
  view.viewport()->update();
  const QImage afterRemoval = Shown();
  EXPECT_EQ(afterRemoval, FullRepaint());
}

// Zoomed in so far that the view keeps only the part around what is shown.
class CanvasCacheZoomedInTest : public CanvasCacheTest {
 protected:
  CanvasCacheZoomedInTest() : CanvasCacheTest(1100, 1000) {}
};

TEST_F(CanvasCacheZoomedInTest, KeptPartFollowsTheScroll) {
  view.SetZoom(5.0f);
  Drag(layers[12].get(), QPoint(20, 10), 3);
  EXPECT_EQ(Shown(), FullRepaint());
  for (int step = 0; step < 3; ++step) {
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 900);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 700);
    const QImage scrolled = Shown();
    EXPECT_EQ(scrolled, FullRepaint()) << step;
  }
}

}  // namespace
}  // namespace tessello
