#include "core/output/psd_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

#include "core/engine/failure_notices.h"
#include "core/imageio/picture_reader.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/output/image_export.h"
#include "core/output/print_layout.h"
#include "core/output/psd_check.h"
#include "core/project/collage_fixture.h"
#include "core/raster/resample.h"

namespace tessello {
namespace {

// The file an export command wrote, empty when none; a failure fails the test.
QString Written(const Result<QString>& exported) {
  EXPECT_TRUE(exported.ok()) << exported.text().toStdString();
  return exported.ok() ? *exported : QString();
}

using testing::FixtureCollage;
using testing::ScriptedUi;

class ScriptedDialogs : public FileDialogs {
 public:
  std::optional<QString> answer;
  int asked = 0;
  QString filter, suggested;
  std::optional<QStringList> OpenFiles(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> SaveFile(const QString&, const QString& f, const QString& s) override {
    ++asked;
    filter = f;
    suggested = s;
    return answer;
  }
  std::optional<QString> Folder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> Color(const QColor&) override { return {}; }
};

// Every layer in stack order, hidden ones too, at the size and rounded place it shows at; the
// base is the background made opaque; the progress walks i * 100 / n.
TEST(PsdExport, CopyLayersTakesEveryLayerInStackOrder) {
  FixtureCollage f;
  ASSERT_EQ(f.doc.layers.Count(), 22);
  f.doc.layers.At(5)->visible = false;
  // A photo enlarged on the canvas is written at the size it shows at.
  Layer* big = f.doc.layers.At(7);
  big->location.right += 100;
  big->location.bottom += 60;
  const QRect bigPlace = PixelRect(big->location.ToQRectF());
  f.doc.canvas.SetPixel(0, 0, 0x00123456);

  LayeredImage image;
  CopyLayers(f.doc, image);
  EXPECT_TRUE(image.complete);
  EXPECT_EQ(image.base.Width(), 640);
  EXPECT_EQ(image.base.Pixel(0, 0), 0xFF123456u);
  ASSERT_EQ(image.layers.size(), 22u);
  std::vector<int> progress;
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    const Layer* l = f.doc.layers.At(i);
    const PsdLayer& p = image.layers[size_t(i)];
    const QRect place = PixelRect(l->location.ToQRectF());
    EXPECT_EQ(QRect(p.left, p.top, p.bitmap.Width(), p.bitmap.Height()), place);
    if (place.size() == QSize(l->bitmap.Width(), l->bitmap.Height())) {
      EXPECT_TRUE(p.bitmap == l->bitmap);
    }
    EXPECT_EQ(p.visible, i != 5);
    progress.push_back(int(std::lrint(i * 100.0 / 22)));
  }
  EXPECT_EQ(f.host.progress, progress);
  EXPECT_EQ(image.layers[7].bitmap.Width(), bigPlace.width());
  EXPECT_EQ(image.layers[7].bitmap.Height(), bigPlace.height());
  EXPECT_GT(bigPlace.width(), big->bitmap.Width());
  EXPECT_EQ(image.layers[0].name, "photo00.jpg");
  EXPECT_EQ(image.layers[20].name, "Лето 2026");
  EXPECT_EQ(image.layers[21].name, "Second caption");
}

TEST(PsdExport, PositionsRoundHalfToEven) {
  ScriptedUi host{MsgResult::Ok};
  CollageDocument doc(&host);
  doc.canvas.SetSize(100, 80, 0xFFFFFFFF);
  const struct {
    float left, top;
    int x, y;
  } cases[] = {
      {10.5f, 20.4f, 10, 20}, {11.5f, 20.6f, 12, 21}, {-0.5f, -1.5f, 0, -2}, {3.49f, 0.5f, 3, 0}};
  for (const auto& c : cases) {
    auto* l = doc.layers.Add(std::make_unique<ImageLayer>());
    l->bitmap.SetSize(4, 3, 0xFF00FF00);
    l->location = {c.left, c.top, c.left + 4, c.top + 3};
  }
  LayeredImage image;
  CopyLayers(doc, image);
  ASSERT_EQ(image.layers.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(image.layers[i].left, cases[i].x) << i;
    EXPECT_EQ(image.layers[i].top, cases[i].y) << i;
  }
}

// The file as two other readers see it: ag-psd finds the background and the 22 layers in order
// with their places, sizes, visibility and exact pixels, and the merged picture of the collage;
// ImageMagick reads it without a warning. Our own reader gets the merged picture back too.
TEST(PsdExport, FileReadsBackInOtherReaders) {
  FixtureCollage f;
  f.doc.layers.At(2)->visible = false;
  f.doc.layers.At(4)->bitmap.masterAlpha = 128;
  const QString path = f.dir.filePath("collage.psd");
  ASSERT_TRUE(SaveCollagePsd(f.doc, path).ok());
  EXPECT_EQ(f.host.begun, 1);
  EXPECT_EQ(f.host.ended, 1);

  const testing::AgPsd psd = testing::ReadWithAgPsd(path);
  ASSERT_EQ(psd.error, "") << psd.error.toStdString();
  EXPECT_EQ(psd.width, 640);
  EXPECT_EQ(psd.height, 480);
  const Bitmap32 flat = CollagePicture(f.doc);
  EXPECT_EQ(psd.compositeSha1, testing::RgbaSha1(flat));
  ASSERT_EQ(psd.layers.size(), 23u);
  EXPECT_EQ(psd.layers[0].name, "Background");
  EXPECT_EQ(psd.layers[0].rgbaSha1, testing::RgbaSha1(f.doc.canvas, true));
  for (int i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    const Layer* l = f.doc.layers.At(i);
    const testing::AgPsdLayer& a = psd.layers[size_t(i + 1)];
    const QRect place = PixelRect(l->location.ToQRectF());
    EXPECT_EQ(QRect(QPoint(a.left, a.top), QPoint(a.right - 1, a.bottom - 1)), place);
    EXPECT_EQ(a.hidden, i == 2);
    EXPECT_NEAR(a.opacity, i == 4 && l->bitmap.drawMode == DrawMode::Blend ? 128 / 255.0 : 1.0,
                0.003);
    Bitmap32 shown =
        Scaled(l->bitmap, place.width(), place.height(), l->bitmap.resampler, l->bitmap.edgeMode);
    if (l->bitmap.drawMode == DrawMode::Opaque) shown.SetAlpha(255);
    EXPECT_EQ(a.rgbaSha1, testing::RgbaSha1(shown));
  }
  EXPECT_EQ(psd.layers[21].name, "Лето 2026");

  const testing::ProcessResult id = testing::Identify(path);
  EXPECT_EQ(id.exitCode, 0) << id.err.toStdString();
  // One frame for the merged picture, then one per layer, the background included.
  EXPECT_EQ(id.out.trimmed().split('\n').size(), 24) << id.out.toStdString();

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const Result<Picture> merged = DecodePicture(file.readAll(), PictureFormat::Psd);
  ASSERT_EQ(merged.text(), "");
  EXPECT_TRUE(merged->bitmap == flat);
}

// Another editor stacking the layers over the base sees the collage as it is here: photos the
// user enlarged, shrank, moved off the pixel grid or faded, captions, a hidden photo; each layer
// composited by ImageMagick gives the flat export within one level.
TEST(PsdExport, LayersStackedByAnotherReaderShowTheCollage) {
  FixtureCollage f;
  auto resize = [&f](int i, float dw, float dh, float dx = 0, float dy = 0) {
    FloatRect& r = f.doc.layers.At(i)->location;
    r = {r.left + dx, r.top + dy, r.right + dx + dw, r.bottom + dy + dh};
  };
  resize(7, 130, 70);                  // enlarged over its neighbours
  resize(9, -60, -25);                 // shrunk
  resize(11, 3.3f, 1.6f, 0.5f, 7.4f);  // off the pixel grid
  resize(18, 200, 200, 120, 90);       // partly off the canvas
  f.doc.layers.At(12)->bitmap.masterAlpha = 140;
  f.doc.layers.At(12)->bitmap.drawMode = DrawMode::Blend;
  f.doc.layers.At(14)->visible = false;
  const QString path = f.dir.filePath("stacked.psd");
  ASSERT_TRUE(SaveCollagePsd(f.doc, path).ok());
  QString why;
  const QImage stacked = testing::FlattenWithImageMagick(path, &why);
  ASSERT_FALSE(stacked.isNull()) << why.toStdString();
  const QImage flat = CollagePicture(f.doc).ToImage();
  EXPECT_TRUE(testing::StackedLikeFlat(stacked, flat));
}

// The file streamed layer by layer from the document is, byte for byte, the one assembled from
// all the layers copied at once: photos resized, moved off the pixel grid, faded and hidden, and
// the captions.
TEST(PsdExport, StreamedFileIsTheOneAssembledInMemory) {
  FixtureCollage f;
  FloatRect& r = f.doc.layers.At(7)->location;
  r = {r.left + 0.5f, r.top + 7.4f, r.right + 130, r.bottom + 70};
  f.doc.layers.At(3)->visible = false;
  f.doc.layers.At(12)->bitmap.masterAlpha = 140;
  f.doc.layers.At(12)->bitmap.drawMode = DrawMode::Blend;
  const QString path = f.dir.filePath("streamed.psd");
  ASSERT_TRUE(SaveCollagePsd(f.doc, path).ok());

  LayeredImage image;
  CopyLayers(f.doc, image);
  QByteArray assembled;
  ASSERT_TRUE(EncodeLayeredPsd(image.base, image.layers, CollagePicture(f.doc), &assembled,
                               QStringLiteral("Background"), PrintDpi(f.doc.settings))
                  .ok());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray streamed = file.readAll();
  EXPECT_EQ(streamed.size(), assembled.size());
  EXPECT_TRUE(streamed == assembled);
}

// Stop pressed during the copy: the file holds the layers copied so far, and its merged picture
// shows just those.
TEST(PsdExport, StopWritesTheLayersCopiedSoFar) {
  FixtureCollage f;
  f.host.onPump = [&f](int pump) {
    if (pump == 6) f.host.shownStop.Stop();
  };
  const QString path = f.dir.filePath("stopped.psd");
  ASSERT_TRUE(SaveCollagePsd(f.doc, path).ok());
  const testing::AgPsd psd = testing::ReadWithAgPsd(path);
  ASSERT_EQ(psd.error, "") << psd.error.toStdString();
  ASSERT_EQ(psd.layers.size(), 6u);  // the background and five layers
  EXPECT_EQ(psd.layers[5].name, "photo04.jpg");
  CollageDocument partial(&f.host);
  partial.canvas = f.doc.canvas;
  for (int i = 0; i < 5; ++i) partial.layers.Add(f.doc.layers.At(i)->Clone());
  EXPECT_EQ(psd.compositeSha1, testing::RgbaSha1(CollagePicture(partial)));
}

TEST(PsdExport, CommandAsksForTheFileAndReportsFailure) {
  FixtureCollage f;
  f.doc.ProjectName = "Trip";
  ScriptedDialogs dialogs;

  // Cancel writes nothing.
  EXPECT_EQ(Written(SavePsd(f.doc, dialogs)), "");
  EXPECT_EQ(dialogs.filter, "Файлы Photoshop (*.psd)|*.psd");
  EXPECT_EQ(dialogs.suggested, "Trip");

  // A name typed without an extension gets ".psd".
  dialogs.answer = f.dir.filePath("named");
  EXPECT_EQ(Written(SavePsd(f.doc, dialogs)), f.dir.filePath("named.psd"));
  EXPECT_TRUE(QFile::exists(f.dir.filePath("named.psd")));
  EXPECT_TRUE(f.host.asked.isEmpty());

  dialogs.answer = f.dir.filePath("no/such/folder/x.psd");
  const Result<QString> failed = SavePsd(f.doc, dialogs);
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(f.host.asked.isEmpty()) << "the command tells it";
  const FailureNotice notice = ExportFailureNotice(failed.status());
  EXPECT_TRUE(notice.text.startsWith("Сохранение изображения невозможно.\r\n"));
  EXPECT_GT(notice.text.size(), QString("Сохранение изображения невозможно.\r\n").size());
  EXPECT_EQ(notice.flags, mb::Ok | mb::IconError);
  EXPECT_EQ(f.host.begun, f.host.ended);

  // Without a canvas nothing is asked.
  ScriptedUi host{MsgResult::Ok};
  CollageDocument empty(&host);
  const int asked = dialogs.asked;
  EXPECT_EQ(Written(SavePsd(empty, dialogs)), "");
  EXPECT_EQ(dialogs.asked, asked);
}

}  // namespace
}  // namespace tessello
