// JPEG decoding speed on real photographs, at full size and with the size hints the program
// uses (reduced-scale DCT decoding). Photos come from bench/corpus.sh, in the folder named by
// TESSELLO_BENCH_PHOTOS (default /tmp/bench-photos). Reported as megapixels of photo per second:
// the photo's stored size, whatever scale it is decoded at.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <vector>

#include "core/imageio/picture_reader.h"

namespace tessello {
namespace {

struct Corpus {
  std::vector<QByteArray> files;
  std::vector<double> megapixels;
  double total = 0;
};

const Corpus& Photos() {
  static const Corpus corpus = [] {
    Corpus c;
    const QByteArray env = qgetenv("TESSELLO_BENCH_PHOTOS");
    const QDir dir(env.isEmpty() ? QStringLiteral("/tmp/bench-photos")
                                 : QString::fromLocal8Bit(env));
    for (const QString& name :
         dir.entryList({"*.jpg", "*.jpeg", "*.JPG"}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(name));
      if (!f.open(QIODevice::ReadOnly)) continue;
      QByteArray bytes = f.readAll();
      DecodeOptions header;
      header.headerOnly = true;
      const Result<Picture> r = DecodePicture(bytes, PictureFormat::Jpeg, header);
      if (!r.ok()) continue;
      c.megapixels.push_back(double(r->width) * r->height / 1e6);
      c.total += c.megapixels.back();
      c.files.push_back(std::move(bytes));
    }
    return c;
  }();
  return corpus;
}

// One iteration decodes the whole corpus once, so every photo weighs by its size.
void BM_JpegDecode(benchmark::State& state) {
  const Corpus& c = Photos();
  if (c.files.empty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  DecodeOptions o;
  o.sizeHint = int(state.range(0));
  double decodedMp = 0;
  for (auto _ : state) {
    for (const QByteArray& f : c.files) {
      const Result<Picture> r = DecodePicture(f, PictureFormat::Jpeg, o);
      if (!r.ok()) state.SkipWithError("a photo failed to decode");
      decodedMp += double(r->bitmap.Width()) * r->bitmap.Height() / 1e6;
      benchmark::DoNotOptimize(r->bitmap.Bits());
    }
  }
  state.counters["photo_MP/s"] =
      benchmark::Counter(c.total * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ms/photo_MP"] =
      benchmark::Counter(c.total * double(state.iterations()) / 1000.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["out_MP"] = decodedMp / double(state.iterations());
  state.counters["photos"] = double(c.files.size());
}
// 0 = full size; 1920 and 768 are collage cells, 384 and 160 small cells and thumbnails.
BENCHMARK(BM_JpegDecode)
    ->Arg(0)
    ->Arg(1920)
    ->Arg(768)
    ->Arg(384)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_JpegHeaderOnly(benchmark::State& state) {
  const Corpus& c = Photos();
  if (c.files.empty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  DecodeOptions o;
  o.headerOnly = true;
  for (auto _ : state)
    for (const QByteArray& f : c.files)
      benchmark::DoNotOptimize(DecodePicture(f, PictureFormat::Jpeg, o)->width);
  state.counters["photos/s"] = benchmark::Counter(
      double(c.files.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JpegHeaderOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessello
