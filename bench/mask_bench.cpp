// The mask editor's pixel work on its 800 × 600 canvas: a pen segment per pointer move must take
// far less than a frame, and a whole-canvas undo step must be cheap to keep.
#include <benchmark/benchmark.h>

#include "core/masks/mask_history.h"
#include "core/masks/mask_painting.h"

namespace tessello {
namespace {

constexpr Color32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// One pointer move: a segment of the given length and pen width, alternating colours so each
// run really paints.
void BM_PenSegment(benchmark::State& state) {
  Bitmap32 canvas(800, 600, kWhite);
  const int length = int(state.range(0)), width = int(state.range(1));
  bool black = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawMaskLine(canvas, QPoint(200, 200),
                                          QPoint(200 + length, 200 + length / 2), width,
                                          black ? kBlack : kWhite));
    black = !black;
  }
}
BENCHMARK(BM_PenSegment)->Args({8, 20})->Args({40, 20})->Args({200, 20})->Args({200, 100});

void BM_FillWholeCanvas(benchmark::State& state) {
  Bitmap32 canvas(800, 600, kWhite);
  bool black = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FloodFillToBorder(canvas, QPoint(400, 300), black ? kBlack : kWhite));
    black = !black;
  }
}
BENCHMARK(BM_FillWholeCanvas);

void BM_RecordWholeCanvasStep(benchmark::State& state) {
  Bitmap32 canvas(800, 600, kWhite);
  DrawMaskLine(canvas, QPoint(100, 100), QPoint(700, 500), 60, kBlack);
  MaskHistory history;
  for (auto _ : state) {
    const Bitmap32 before = canvas;
    history.Record(before, canvas, InvertMask(canvas));
  }
}
BENCHMARK(BM_RecordWholeCanvasStep);

}  // namespace
}  // namespace tessello
