// The mosaic's layout, which runs before any photo is read, for thousands of photos: 4,000 must
// be laid out well under 200 ms, so a rebuild or a "Shuffle" waits on the photos, not on it.
#include <benchmark/benchmark.h>

#include "core/layouts/mosaic.h"

namespace tessello {
namespace {

// Camera, phone and panorama proportions, a few photos marked large.
std::vector<MosaicPhoto> Photos(int count) {
  const double aspects[] = {1.5, 2.0 / 3, 4.0 / 3, 3.0 / 4, 16.0 / 9, 1.0, 4.0};
  std::vector<MosaicPhoto> photos(count);
  for (int i = 0; i < count; ++i) {
    photos[i].aspect = aspects[(i * 7 + i / 3) % 7];
    if (i % 97 == 5) photos[i].weight = kMosaicLarge;
    if (i % 389 == 11) photos[i].weight = kMosaicLarger;
  }
  return photos;
}

void BM_LayoutMosaic(benchmark::State& state) {
  const std::vector<MosaicPhoto> photos = Photos(int(state.range(0)));
  std::uint32_t seed = 0;
  bool filled = true;
  for (auto _ : state) {
    const MosaicLayout m = LayoutMosaic(photos, 14043, 9933, 6, seed++);
    filled = filled && m.filled;
    benchmark::DoNotOptimize(m.cells.data());
  }
  state.counters["filled"] = filled;
}
BENCHMARK(BM_LayoutMosaic)->Arg(50)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessello
