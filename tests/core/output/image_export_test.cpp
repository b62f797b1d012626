#include "core/output/image_export.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"

namespace tessello {
namespace {

class NoUi : public UiHost {
 public:
  MsgResult ShowMessageBox(const QString&, int) override { return MsgResult::Ok; }
  void BeginProgress(const QString&, const StopToken& stop) override {}
  void SetProgressMax(int) override {}
  void SetProgress(int) override {}
  void EndProgress() override {}
  void PumpMessages() override {}
};

// Background plus the visible layers at scale 1, opaque, the canvas's own size.
TEST(ImageExport, PictureIsTheOpaqueCanvasWithVisibleLayers) {
  NoUi ui;
  CollageDocument doc(&ui);
  doc.canvas.SetSize(60, 40, 0x80FFFFFF);  // a half-transparent background still exports opaque
  auto* shown = doc.layers.Add(std::make_unique<TImageLayer>());
  shown->bitmap.SetSize(2, 2, 0xFFFF0000);
  shown->bitmap.drawMode = DrawMode::Blend;
  shown->location = {10, 10, 30, 20};  // stretched to 20 x 10
  auto* hidden = doc.layers.Add(std::make_unique<TImageLayer>());
  hidden->bitmap.SetSize(2, 2, 0xFF00FF00);
  hidden->location = {40, 0, 60, 40};
  hidden->visible = false;

  const Bitmap32 pic = CollagePicture(doc);
  ASSERT_EQ(pic.Width(), 60);
  ASSERT_EQ(pic.Height(), 40);
  EXPECT_EQ(pic.Pixel(20, 15), 0xFFFF0000u);
  EXPECT_EQ(pic.Pixel(50, 20), 0xFFFFFFFFu);
  EXPECT_EQ(pic.Pixel(0, 0), 0xFFFFFFFFu);

  QTemporaryDir dir;
  for (const char* name : {"a.png", "b.bmp", "c.jpg"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(name);
    ASSERT_TRUE(SaveCollageImage(doc, path).ok());
    const QImage back(path);
    ASSERT_EQ(back.size(), QSize(60, 40));
    EXPECT_FALSE(back.hasAlphaChannel());
    const QRgb c = back.pixel(20, 15);
    EXPECT_GT(qRed(c), 230);
    EXPECT_LT(qGreen(c), 30);
  }
  EXPECT_FALSE(SaveCollageImage(doc, dir.filePath("no/such/folder/x.png")).ok());
}

}  // namespace
}  // namespace tessello
