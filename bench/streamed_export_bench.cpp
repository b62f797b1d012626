// The command line's flat export made while the build runs (each layer drawn as it comes, final
// rows encoded at once) against the export after the build, on the same photos: what overlapping
// the encode with the last decodes gains in wall time. The photos come from the folders named by
// TESSELLO_BENCH_N100 and TESSELLO_BENCH_N100X (bench/run_all.sh passes the peers' sets); each
// build writes a 3840 x 2160 JPEG as "tessello make" does.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "core/background/draw_fon.h"
#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/output/image_export.h"
#include "core/output/print_layout.h"
#include "core/output/streamed_picture.h"
#include "core/project/templates.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"
#include "core/support/app_folders.h"
#include "core/support/thread_pool.h"

namespace tessello {
namespace {

QStringList PhotosIn(const char* variable) {
  const QString folder = QString::fromLocal8Bit(qgetenv(variable));
  QStringList files;
  if (folder.isEmpty()) return files;
  for (const QString& name :
       QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
    files << QDir(folder).filePath(name);
  return files;
}

// The settings "make --style STYLE" starts from, as the command line reads them.
bool StyleSettings(int style, CollageSettings& s) {
  s = ReadDefaultCollageset();
  const QString file = FirstShippedTemplateOf(style, ProgramFolder());
  return !file.isEmpty() && LoadCollageSettings(file, s, ProgramFolder()).ok();
}

// The peers' grid: 10 x 10 tiles, no margins, photos keep their proportions, black background.
bool GridSettings(CollageSettings& s) {
  if (!StyleSettings(7, s)) return false;
  s.rows = s.cols = 10;
  s.gapX = s.gapY = 0;
  s.doubled = true;
  s.CenterPhoto = false;
  s.backgroundIndex = 1;
  s.backgroundcolor1 = 0;
  return true;
}

bool EllipseSettings(CollageSettings& s) {
  if (!StyleSettings(1, s)) return false;
  s.backgroundIndex = 1;
  s.backgroundcolor1 = 0xFFFFFF;
  return true;
}

void RunBuilds(benchmark::State& state, const QStringList& photos,
               bool (*settings)(CollageSettings&)) {
  CollageSettings s;
  if (photos.isEmpty()) return state.SkipWithError("the photo folder variable is not set");
  if (!settings(s)) return state.SkipWithError("the shipped template was not found");
  s.W = 3840;
  s.H = 2160;
  const bool streamed = state.range(0) != 0;
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.jpg"));
  for (auto _ : state) {
    SilentUiHost host(MsgResult::Yes);
    CollageDocument doc(&host);
    doc.settings = s;
    doc.photos = photos;
    DrawFon(doc.canvas, s, s.backgroundIndex);
    ProgramRandom().Pin(1);
    StreamedPicture picture(doc, out, PrintDpi(s));
    if (streamed) doc.buildObserver = &picture;
    if (!doc.DoCollage(true).ok()) return state.SkipWithError("the build failed");
    const Status written =
        streamed ? picture.Finish() : SaveCollagePicture(TakeCollagePicture(doc), out, PrintDpi(s));
    if (!written.ok()) return state.SkipWithError("the picture was not written");
    state.counters["rows_early"] = picture.RowsWrittenEarly();
  }
}

void BM_GridN100(benchmark::State& state) {
  RunBuilds(state, PhotosIn("TESSELLO_BENCH_N100"), GridSettings);
}
void BM_GridN100x(benchmark::State& state) {
  RunBuilds(state, PhotosIn("TESSELLO_BENCH_N100X"), GridSettings);
}
void BM_Ellipse100(benchmark::State& state) {
  RunBuilds(state, PhotosIn("TESSELLO_BENCH_N100X"), EllipseSettings);
}

// streamed:0 is the export after the build, streamed:1 the one made during it.
void StreamedOrNot(benchmark::internal::Benchmark* b) {
  b->ArgName("streamed")
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->MeasureProcessCPUTime()
      ->UseRealTime();
}
BENCHMARK(BM_GridN100)->Apply(StreamedOrNot);
BENCHMARK(BM_GridN100x)->Apply(StreamedOrNot);
BENCHMARK(BM_Ellipse100)->Apply(StreamedOrNot);

}  // namespace
}  // namespace tessello

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // backgrounds draw with Qt
  const tessello::PoolTasksFinishFirst poolTasksFinishFirst;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
