// Reopening a saved project against the floor of its work: decoding each photo layer's file at
// the layer's size on every core. The project comes from TESSELLO_BENCH_PROJECT (bench/run_all.sh
// saves a 400-photo grid with "tessello make ... -o NAME.tslo").
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/collage_document.h"
#include "core/engine/photo_decoration.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/project/project_io.h"
#include "core/support/app_folders.h"
#include "core/support/thread_pool.h"

namespace tessello {
namespace {

// Read on every call, so an unset variable skips both benchmarks instead of failing them.
QString ProjectPath() { return QString::fromLocal8Bit(qgetenv("TESSELLO_BENCH_PROJECT")); }

// An open counts only when loading succeeds, reports no notices and sends the host no messages;
// anything else makes the caller skip.
bool Reopen(CollageDocument& doc, SilentUiHost& host) {
  const Result<OpenFailures> opened = LoadCollageProject(doc, ProjectPath(), ProgramFolder());
  return opened.ok() && opened->Notices().empty() && host.messages.isEmpty();
}

void BM_ReopenProject(benchmark::State& state) {
  if (ProjectPath().isEmpty()) return state.SkipWithError("TESSELLO_BENCH_PROJECT is not set");
  // Each iteration builds a fresh host and document, so the timed work includes their construction
  // and teardown as well as the load.
  for (auto _ : state) {
    SilentUiHost host;
    CollageDocument doc(&host);
    if (!Reopen(doc, host)) return state.SkipWithError("the project did not open");
    benchmark::DoNotOptimize(doc.layers.Count());
  }
}

struct LayerPhoto {
  QString file;
  int width, height;
};

void BM_DecodeLayerPhotosOnAllCores(benchmark::State& state) {
  if (ProjectPath().isEmpty()) return state.SkipWithError("TESSELLO_BENCH_PROJECT is not set");
  std::vector<LayerPhoto> photos;
  {
    SilentUiHost host;
    CollageDocument doc(&host);
    if (!Reopen(doc, host)) return state.SkipWithError("the project did not open");
    // Only image layers are kept, with sizes rounded to the nearest pixel: 199.6 x 150.4 becomes
    // 200 x 150.
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (const auto* l = dynamic_cast<const ImageLayer*>(doc.layers.At(i)))
        photos.push_back(
            {l->FileName, int(l->location.Width() + 0.5f), int(l->location.Height() + 0.5f)});
  }
  ThreadPool& pool = ThreadPool::Instance();
  for (auto _ : state) {
    // Workers claim indices from this shared counter, so each photo is decoded once per iteration
    // whatever the pool size.
    std::atomic<size_t> next{0};
    std::mutex m;
    std::condition_variable cv;
    int running = pool.Size();
    for (int t = 0; t < pool.Size(); ++t)
      pool.Submit([&] {
        // Each worker keeps taking the next unclaimed index until the list runs out, so faster
        // threads decode more photos.
        for (size_t i; (i = next++) < photos.size();) {
          const LayerPhoto& p = photos[i];
          benchmark::DoNotOptimize(
              LoadPhotoToView(p.file, std::max(p.width, p.height), p.width, p.height).ok());
        }
        std::lock_guard lock(m);
        // Decrementing under the mutex keeps the wait below from missing the last notify.
        if (--running == 0) cv.notify_all();
      });
    std::unique_lock lock(m);
    // Waiting here also keeps next, m and cv, which the tasks hold by reference, alive until the
    // last task is done.
    cv.wait(lock, [&] { return running == 0; });
  }
  state.SetLabel(std::to_string(photos.size()) + " photos");
}

// Real time is measured because the decoding runs on pool threads, not the timing thread.
BENCHMARK(BM_ReopenProject)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_DecodeLayerPhotosOnAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace tessello

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // text layers and backgrounds draw with Qt's fonts
  const tessello::PoolTasksFinishFirst poolTasksFinishFirst;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
