#include "core/raster/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tessello {
namespace {

std::atomic<int> g_threads{std::clamp(int(std::thread::hardware_concurrency()), 1, 4)};
constexpr double kMinWorkPerThread = 1 << 19;  // far more than starting a thread costs

}  // namespace

int RasterThreads() { return g_threads.load(); }
void SetRasterThreads(int threads) { g_threads = std::max(1, threads); }

void ForEachBand(int rows, double work, const std::function<void(int, int)>& body) {
  if (rows <= 0) return;
  const int bands = std::clamp(int(work / kMinWorkPerThread), 1, std::min(RasterThreads(), rows));
  if (bands == 1) {
    body(0, rows);
    return;
  }
  std::vector<std::thread> helpers;
  helpers.reserve(bands - 1);
  for (int b = 1; b < bands; ++b) {
    const int from = int(int64_t(rows) * b / bands), to = int(int64_t(rows) * (b + 1) / bands);
    try {
      helpers.emplace_back(body, from, to);
    } catch (...) {
      body(from, to);  // no thread to be had: do that band here
    }
  }
  body(0, int(int64_t(rows) / bands));
  for (auto& t : helpers) t.join();
}

}  // namespace tessello
