// What a step of a pan costs: a photo filling an 800 x 800 cell (a 2 % frame, as the index grid
// draws it) dragged sideways, one window per mouse move. The photo is a 24-megapixel JPEG
// (6000 x 4000) made here, or the file named by TESSELLO_BENCH_PAN_PHOTO. "Decoding each move"
// reads the file for every step as the drag once did; "from one read" is the drag's own step,
// the photo read when the drag began. Items per second are mouse moves per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/engine/photo_decoration.h"
#include "core/imageio/picture_writer.h"
#include "core/layers/image_layer.h"
#include "core/project/layer_photo.h"

namespace tessello {
namespace {

const QString& PanPhoto() {
  static QTemporaryDir dir;
  static const QString file = [] {
    const QByteArray env = qgetenv("TESSELLO_BENCH_PAN_PHOTO");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    // Detail everywhere, so the decoder works as hard as on a real photo.
    Bitmap32 img(6000, 4000);
    for (int y = 0; y < img.Height(); ++y) {
      Color32* row = img.ScanLine(y);
      for (int x = 0; x < img.Width(); ++x)
        row[x] = 0xFF000000u | Color32((x * 7 + y) & 255) << 16 | Color32((x ^ y) & 255) << 8 |
                 Color32((x * y / 97) & 255);
    }
    const QString path = dir.filePath("large.jpg");
    if (!SavePicture(img, path).ok()) return QString();
    return path;
  }();
  return file;
}

PhotoCell PanCell() {
  PhotoCell cell;
  cell.width = cell.height = cell.sizeHint = 800;
  cell.fill = true;
  cell.opaque = true;
  cell.decoration.contour = true;
  cell.decoration.contourPercent = 2;
  cell.decoration.contourColor = 0xFFFFFFFFu;
  cell.crop = QRectF(1 / 6.0, 0, 2 / 3.0, 1);  // the middle of a 3:2 photo
  return cell;
}

// The window of the n-th move: to and fro across the photo.
double ShiftOf(int64_t n) { return double(n % 40) * 10 - 200; }

void BM_PanDecodingEachMove(benchmark::State& state) {
  PhotoCell cell = PanCell();
  const QRectF from = cell.crop;
  int64_t n = 0;
  for (auto _ : state) {
    cell.crop = from.translated(-ShiftOf(n++) / 800 * from.width(), 0);
    Result<PreparedPhoto> made = PreparePhotoCell(cell, PanPhoto());
    if (!made.ok()) state.SkipWithError(made.status().text().toStdString().c_str());
    benchmark::DoNotOptimize(made);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PanFromOneRead(benchmark::State& state) {
  ImageLayer layer;
  layer.FileName = PanPhoto();
  layer.location = FloatRect{0, 0, 800, 800};
  PhotoPlacement placement;
  placement.cell = PanCell();
  layer.placement = placement;
  PhotoPan pan(layer);
  int64_t n = 0;
  for (auto _ : state) {
    const Status moved = pan.MoveTo(QPointF(ShiftOf(n++), 0));
    if (!moved.ok()) state.SkipWithError(moved.text().toStdString().c_str());
    benchmark::DoNotOptimize(layer.bitmap);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PanDecodingEachMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanFromOneRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessello
