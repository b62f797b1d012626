// Throughput of the raster engine's costly paths, in megapixels per second ("MP/s"): source
// pixels for reductions, target pixels for enlargements and warps.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "core/engine/photo_decoration.h"
#include "core/raster/blur.h"
#include "core/raster/parallel.h"
#include "core/raster/resample.h"
#include "core/raster/transform.h"
#include "core/support/cpu_features.h"

namespace tessello {
namespace {

// Something photo-like: smooth gradients with grain, opaque.
Bitmap32 Photo(int w, int h) {
  Bitmap32 b(w, h);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y) {
    Color32* row = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const int g = int(rng() % 16);
      row[x] = Argb(255, uint8_t((x * 255 / w + g) & 0xFF), uint8_t((y * 255 / h + g) & 0xFF),
                    uint8_t(((x + y) * 127 / (w + h) + g) & 0xFF));
    }
  }
  return b;
}

// The last argument of every benchmark is the thread count for large jobs.
void UseThreads(benchmark::State& state, int index) { SetRasterThreads(int(state.range(index))); }

// One thread is timed by CPU time (steady on a busy machine); two threads by wall-clock time.
#define BENCH_THREADS(fn)                                                   \
  BENCHMARK(fn)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond); \
  BENCHMARK(fn)->ArgName("threads")->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)

void SetRate(benchmark::State& state, double pixels) {
  state.counters["MP/s"] =
      benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DraftShrink(benchmark::State& state) {
  UseThreads(state, 0);
  const Bitmap32 src = Photo(4000, 3000);
  Bitmap32 dst(384, 216);
  for (auto _ : state) {
    StretchDraw(dst, QRectF(0, 0, 384, 216), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state, 4000.0 * 3000);
}
BENCH_THREADS(BM_DraftShrink);

void BM_DraftShrinkHalf(benchmark::State& state) {
  UseThreads(state, 0);
  const Bitmap32 src = Photo(4000, 3000);
  Bitmap32 dst(2000, 1500);
  for (auto _ : state) {
    StretchDraw(dst, QRectF(0, 0, 2000, 1500), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state, 4000.0 * 3000);
}
BENCH_THREADS(BM_DraftShrinkHalf);

void BM_DraftEnlarge(benchmark::State& state) {
  UseThreads(state, 0);
  const Bitmap32 src = Photo(960, 540);
  Bitmap32 dst(3840, 2160);
  for (auto _ : state) {
    StretchDraw(dst, QRectF(0, 0, 3840, 2160), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state, 3840.0 * 2160);
}
BENCH_THREADS(BM_DraftEnlarge);

// A half-transparent layer blended 1:1 over an opaque canvas (flattening, the view at 100 %).
void BM_BlendSameSize(benchmark::State& state) {
  UseThreads(state, 0);
  Bitmap32 src = Photo(2000, 1500);
  src.drawMode = DrawMode::Blend;
  src.masterAlpha = 160;
  Bitmap32 dst = Photo(2000, 1500);
  for (auto _ : state) {
    StretchDraw(dst, QRectF(0, 0, 2000, 1500), src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetRate(state, 2000.0 * 1500);
}
BENCH_THREADS(BM_BlendSameSize);

// A photo cell turned by 30 degrees onto a cleared layer (sun, spiral, chaos).
void BM_WarpRotate(benchmark::State& state) {
  UseThreads(state, 0);
  const Bitmap32 cell = Photo(1200, 800);
  AffineTransformation t;
  t.Rotate(600, 400, 30);
  const QRectF b1 = t.GetTransformedBounds(QRectF(0, 0, 1200, 800));
  t.Translate(b1.width() / 2 - 600, b1.height() / 2 - 400);
  Bitmap32 layer(int(std::nearbyint(b1.width())), int(std::nearbyint(b1.height())));
  for (auto _ : state) {
    layer.Clear();
    DrawTransformed(layer, cell, t);
    benchmark::DoNotOptimize(layer.Bits());
  }
  SetRate(state, double(layer.Width()) * layer.Height());
}
BENCH_THREADS(BM_WarpRotate);

// The road of photos: a 2W × 2H strip warped into a trapezoid on a 1920 × 1080 canvas.
void BM_WarpProjective(benchmark::State& state) {
  UseThreads(state, 0);
  const Bitmap32 strip = Photo(3840, 2160);
  ProjectiveTransformation t;
  t.srcRect = QRectF(0, 0, 3840, 2160);
  t.SetCorners({288, 0}, {1632, 0}, {1920, 1080}, {0, 1080});
  Bitmap32 layer(1920, 1080);
  for (auto _ : state) {
    layer.Clear();
    DrawTransformed(layer, strip, t);
    benchmark::DoNotOptimize(layer.Bits());
  }
  SetRate(state, 1920.0 * 1080);
}
BENCH_THREADS(BM_WarpProjective);

// The two resamples of a photo in the 10 × 10 grid on 3840 × 2160, by the portable loops (wide
// 0) and the wide-register ones (wide 1): the decoded photo into its cell, then the cell fitted
// sideways into its tile on the canvas (plain, and with a frame and a soft shadow, whose
// partly transparent rows take the premultiplied path).
void BM_GridPhotoToCell(benchmark::State& state) {
  const bool plainBefore = PlainKernelsForced();
  SetPlainKernels(state.range(0) == 0);
  const Bitmap32 decoded = Photo(480, 270);
  for (auto _ : state) benchmark::DoNotOptimize(Scaled(decoded, 384, 216, Resampler::Draft));
  SetRate(state, 480.0 * 270);
  SetPlainKernels(plainBefore);
}
BENCHMARK(BM_GridPhotoToCell)->ArgName("wide")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GridCellToTile(benchmark::State& state) {
  const bool plainBefore = PlainKernelsForced();
  SetPlainKernels(state.range(0) == 0);
  Bitmap32 cell = Photo(384, 216);
  cell.drawMode = DrawMode::Blend;
  if (state.range(1)) {
    DrawContour(cell, 3, 0xFFFFFFFF, 0, 0);
    DrawSoftShadow(cell, 5, 0xFF000000);
  }
  Bitmap32 canvas(3840, 2160, 0xFF000000);
  for (auto _ : state) {
    StretchDraw(canvas, QRectF(48, 0, 288, 216), cell);
    benchmark::DoNotOptimize(canvas.Bits());
  }
  SetRate(state, double(cell.Width()) * cell.Height());
  SetPlainKernels(plainBefore);
}
BENCHMARK(BM_GridCellToTile)
    ->ArgNames({"wide", "decorated"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A cell's soft shadow of 5 pixels: the blur, the shadow under the photo, alpha lifted off 0.
void BM_GridSoftShadow(benchmark::State& state) {
  const Bitmap32 cell = Photo(384, 216);
  for (auto _ : state) {
    Bitmap32 b = cell;
    DrawSoftShadow(b, 5, 0xFF000000);
    benchmark::DoNotOptimize(b.Bits());
  }
  SetRate(state, 384.0 * 216);
}
BENCHMARK(BM_GridSoftShadow)->Unit(benchmark::kMicrosecond);

void BM_BlurAlpha(benchmark::State& state) {
  Bitmap32 b = Photo(1600, 1200);
  for (auto _ : state) {
    BlurAlpha(b, double(state.range(0)));
    benchmark::DoNotOptimize(b.Bits());
  }
  SetRate(state, 1600.0 * 1200);
}
BENCHMARK(BM_BlurAlpha)->ArgName("radius")->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessello
