// What choosing the crop costs: the cells of a 100-photo index grid on a 3840 x 2160 canvas
// (10 x 10 cells of 384 x 216) filled from the corpus photos (bench/corpus.sh, or the folder
// named by TESSELLO_BENCH_PHOTOS), each window chosen from its photo (faces, else detail) against
// the same cells cut at the middle. Each cell is made from its file as a build makes it (decode,
// window, scale), without the layer cache; the process's CPU time, and photos per CPU second.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QStringList>

#include "core/engine/photo_decoration.h"

namespace tessello {
namespace {

const QStringList& Photos() {
  static const QStringList files = [] {
    const QByteArray env = qgetenv("TESSELLO_BENCH_PHOTOS");
    const QDir dir(env.isEmpty() ? QStringLiteral("/tmp/bench-photos")
                                 : QString::fromLocal8Bit(env));
    QStringList out;
    for (const QString& name :
         dir.entryList({"*.jpg", "*.jpeg", "*.JPG", "*.png"}, QDir::Files, QDir::Name))
      out << dir.filePath(name);
    return out;
  }();
  return files;
}

constexpr int kCells = 100;

void FilledGrid(benchmark::State& state, bool chooseWindow) {
  const QStringList& files = Photos();
  if (files.isEmpty()) {
    state.SkipWithError("no photos: run bench/corpus.sh");
    return;
  }
  PhotoCell cell;
  cell.width = 384;
  cell.height = 216;
  cell.sizeHint = 384;
  cell.fill = true;
  // Any window centred on the photo's middle is cut there, at the cell's proportions.
  if (!chooseWindow) cell.crop = QRectF(0.25, 0.25, 0.5, 0.5);
  for (auto _ : state) {
    for (int i = 0; i < kCells; ++i) {
      Result<PreparedPhoto> made = PreparePhotoCell(cell, files[i % files.size()]);
      if (!made.ok()) state.SkipWithError(made.status().text().toStdString().c_str());
      benchmark::DoNotOptimize(made);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_GridCutAtTheMiddle(benchmark::State& state) { FilledGrid(state, false); }
void BM_GridCutKeepingFaces(benchmark::State& state) { FilledGrid(state, true); }
BENCHMARK(BM_GridCutAtTheMiddle)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_GridCutKeepingFaces)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace tessello
