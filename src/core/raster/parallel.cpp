#include "core/raster/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/support/thread_pool.h"

namespace tessello {
namespace {

std::atomic<int> g_bands{0};                   // 0: the pool's size
constexpr double kMinWorkPerThread = 1 << 19;  // far more than handing a band over costs

// The bands of one job. Whoever comes first takes the next band, the caller included, so the
// job finishes even when every pool thread is busy with something else.
struct BandJob {
  int rows, bands;
  const std::function<void(int, int)>* body;
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  int done = 0;

  void RunBands() {
    for (int b; (b = next.fetch_add(1)) < bands;) {
      (*body)(int(int64_t(rows) * b / bands), int(int64_t(rows) * (b + 1) / bands));
      std::lock_guard lock(mutex);
      if (++done == bands) finished.notify_all();
    }
  }
};

}  // namespace

int RasterThreads() {
  const int set = g_bands.load();
  return set > 0 ? set : ThreadPool::Instance().Size();
}
void SetRasterThreads(int threads) { g_bands = std::max(1, threads); }

void ForEachBand(int rows, double work, const std::function<void(int, int)>& body) {
  if (rows <= 0) return;
  const int bands = std::clamp(int(work / kMinWorkPerThread), 1, std::min(RasterThreads(), rows));
  // Inside a pool thread the job stays on that thread: its siblings are busy with work of their
  // own, and handing bands to them could only wait.
  if (bands == 1 || ThreadPool::InPoolThread()) {
    body(0, rows);
    return;
  }
  auto job = std::make_shared<BandJob>();
  job->rows = rows;
  job->bands = bands;
  job->body = &body;
  for (int b = 1; b < bands; ++b)
    ThreadPool::Instance().Submit([job] { job->RunBands(); }, kBandPriority);
  job->RunBands();
  std::unique_lock lock(job->mutex);
  job->finished.wait(lock, [&] { return job->done == bands; });
}

}  // namespace tessello
