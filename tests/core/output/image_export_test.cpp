#include "core/output/image_export.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"

namespace tessello {
namespace {

// Background plus the visible layers at scale 1, opaque, the canvas's own size.
TEST(ImageExport, PictureIsTheOpaqueCanvasWithVisibleLayers) {
  SilentUiHost ui;
  CollageDocument doc(&ui);
  doc.canvas.SetSize(60, 40, 0x80FFFFFF);  // a half-transparent background still exports opaque
  auto* shown = doc.layers.Add(std::make_unique<ImageLayer>());
  shown->bitmap.SetSize(2, 2, 0xFFFF0000);
  shown->bitmap.drawMode = DrawMode::Blend;
  shown->location = {10, 10, 30, 20};  // stretched to 20 x 10
  auto* hidden = doc.layers.Add(std::make_unique<ImageLayer>());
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

// The resolution ImageMagick reads from the file, in pixels per inch.
QString DpiOf(const QString& path) {
  QProcess p;
  p.start("convert", {path, "-units", "PixelsPerInch", "-format", "%x %y", "info:"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A print shop or a layout program sizes the exported collage by the resolution it records: the
// wizard's dpi, else the default print resolution.
TEST(ImageExport, FlatPictureRecordsTheCollagesDpi) {
  SilentUiHost ui;
  CollageDocument doc(&ui);
  doc.canvas.SetSize(8, 6, 0xFF336699);
  QTemporaryDir dir;
  for (const int dpi : {254, 0}) {
    doc.settings.dpi = dpi;
    const QString want = dpi ? QStringLiteral("254 254") : QStringLiteral("300 300");
    for (const char* name : {"a.jpg", "b.png", "c.tif"}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(dpi));
      const QString path = dir.filePath(name);
      ASSERT_TRUE(SaveCollageImage(doc, path).ok());
      EXPECT_EQ(DpiOf(path), want);
    }
  }
}

}  // namespace
}  // namespace tessello
