// The layer cache's codec against PNG at its fastest useful level: writing and reading one
// decorated photo layer (a photo of the corpus at a grid cell's size and at a full-HD layer's,
// framed and shadowed as a build makes it), and the bytes each takes. The photo comes from
// TESSELLO_BENCH_PHOTO (a JPEG of bench/corpus.sh).
#include <benchmark/benchmark.h>
#include <zstd.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <utility>
#include <vector>

#include "core/engine/photo_decoration.h"
#include "core/layercache/layer_cache.h"
#include "core/support/atomic_file.h"

namespace tessello {
namespace {

Bitmap32 Layer(int w, int h) {
  PhotoCell cell;
  cell.width = w;
  cell.height = h;
  cell.sizeHint = std::max(w, h);
  cell.decoration.contour = true;
  cell.decoration.contourPercent = 3;
  cell.decoration.contourColor = 0xFFFFFFFF;
  cell.decoration.shadow = true;
  cell.decoration.shadowSize = 8;
  Result<PreparedPhoto> p =
      PreparePhotoCell(cell, QString::fromLocal8Bit(qgetenv("TESSELLO_BENCH_PHOTO")));
  return p.ok() ? std::move(p->bitmap) : Bitmap32();
}

void Report(benchmark::State& state, const Bitmap32& b, qint64 bytes) {
  state.counters["bytes_per_pixel"] = double(bytes) / (double(b.Width()) * b.Height());
  state.counters["MB/s_raw"] = benchmark::Counter(double(b.Width()) * b.Height() * 4 / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// The cache's own path: compress, write atomically, read back, check and decompress.
void BM_CacheEntry(benchmark::State& state) {
  const Bitmap32 b = Layer(int(state.range(0)), int(state.range(1)));
  if (b.Empty()) return state.SkipWithError("TESSELLO_BENCH_PHOTO is not a photo");
  QTemporaryDir dir;
  LayerCache cache(dir.path(), qint64(1) << 40);
  const QString photo = QString::fromLocal8Bit(qgetenv("TESSELLO_BENCH_PHOTO"));
  const QByteArray key = cache.Key(photo, "bench");
  for (auto _ : state) {
    (void)cache.Store(key, {b, {}});
    benchmark::DoNotOptimize(cache.Find(key));
  }
  Report(state, b, QFileInfo(cache.EntryFile(key)).size());
}

// zstd at level 1 of the raw pixels alone, in memory: state.range(2) 0 times the encoding, 1 the
// decoding.
void BM_ZstdLevel1(benchmark::State& state) {
  const Bitmap32 b = Layer(int(state.range(0)), int(state.range(1)));
  if (b.Empty()) return state.SkipWithError("TESSELLO_BENCH_PHOTO is not a photo");
  const size_t raw = size_t(b.Width()) * b.Height() * 4;
  std::vector<char> packed(ZSTD_compressBound(raw)), back(raw);
  const size_t n = ZSTD_compress(packed.data(), packed.size(), b.Bits(), raw, 1);
  if (ZSTD_isError(n)) return state.SkipWithError("zstd failed");
  for (auto _ : state) {
    if (state.range(2) == 0)
      benchmark::DoNotOptimize(ZSTD_compress(packed.data(), packed.size(), b.Bits(), raw, 1));
    else
      benchmark::DoNotOptimize(ZSTD_decompress(back.data(), raw, packed.data(), n));
  }
  if (std::memcmp(back.data(), b.Bits(), raw) != 0 && state.range(2) == 1)
    return state.SkipWithError("zstd gave back other pixels");
  Report(state, b, qint64(n));
}

// PNG through Qt's writer at zlib level 1 and its reader, in memory; state.range(2) as above. Qt's
// PNG writer takes its level only from the quality, as (100 - quality) * 9 / 91: 89 is level 1
// (90 would be level 0, the pixels stored uncompressed; its compression option is not read).
QByteArray PngLevel1(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "PNG", 89) ? bytes : QByteArray();
}

void BM_PngLevel1(benchmark::State& state) {
  const Bitmap32 b = Layer(int(state.range(0)), int(state.range(1)));
  if (b.Empty()) return state.SkipWithError("TESSELLO_BENCH_PHOTO is not a photo");
  const QImage image = b.ToImage();
  const QByteArray png = PngLevel1(image);
  if (png.isEmpty()) return state.SkipWithError("the PNG writer failed");
  for (auto _ : state) {
    if (state.range(2) == 0)
      benchmark::DoNotOptimize(PngLevel1(image));
    else
      benchmark::DoNotOptimize(QImage::fromData(png, "PNG"));
  }
  Report(state, b, png.size());
}

// Cell of a 20 x 20 grid on a 4K page, and a full-HD layer; encoding, then decoding.
void Sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [w, h] : {std::pair{384, 216}, std::pair{1920, 1080}})
    for (int decode : {0, 1}) b->Args({w, h, decode});
}

BENCHMARK(BM_CacheEntry)->Args({384, 216})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZstdLevel1)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLevel1)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessello
