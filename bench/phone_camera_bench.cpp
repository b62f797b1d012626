// Decoding speed of the phone and camera formats on real photographs, at full size and at a
// collage cell's size, and the cost of converting a photo's colours from its profile to sRGB
// next to the JPEG decode it belongs to. The photos come from bench/corpus.sh
// (TESSELLO_BENCH_PHOTOS, default /tmp/bench-photos); the first few are re-encoded once by the
// libraries' own tools (heif-enc, avifenc, cjxl) and as a DNG with an embedded preview, into
// /tmp/tessello-bench-formats. Reported per megapixel of photo, whatever size it decodes at, in
// process CPU time (steadier than wall time on a shared machine; a decoder's own threads count);
// the run ends with one table of every format at full and cell size and what colour management
// adds to a JPEG decode, and two for a phone-sized Display P3 photo (4032 x 3024, made from the
// largest corpus photo) read at full size, for a cell and for a tile: as a phone stores it (4:2:0)
// and as many cameras do (4:2:2).
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/imageio/codec_fixtures.h"
#include "core/imageio/color_profile.h"
#include "core/imageio/dng_fixture.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "core/raster/parallel.h"
#include "core/raster/resample.h"

namespace tessello {
namespace {

constexpr int kPhotos = 3;

struct Encoded {
  QByteArray bytes;
  double megapixels = 0;
};

struct Corpus {
  std::vector<Encoded> jpeg, heic, avif, jxl, dng;
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file, made by the tool on first use.
QByteArray MadeBy(const QString& out, const QString& program, const QStringList& args) {
  if (!QFile::exists(out)) QProcess::execute(program, args);
  return ReadAll(out);
}

const Corpus& Photos() {
  static const Corpus corpus = [] {
    Corpus c;
    const QByteArray env = qgetenv("TESSELLO_BENCH_PHOTOS");
    const QDir dir(env.isEmpty() ? QStringLiteral("/tmp/bench-photos")
                                 : QString::fromLocal8Bit(env));
    const QDir cache(QStringLiteral("/tmp/tessello-bench-formats"));
    QDir().mkpath(cache.path());
    const QStringList names =
        dir.entryList({"*.jpg", "*.jpeg"}, QDir::Files, QDir::Name).mid(0, kPhotos);
    for (const QString& name : names) {
      const QString src = dir.filePath(name),
                    base = cache.filePath(QFileInfo(name).completeBaseName());
      const QByteArray jpeg = ReadAll(src);
      Result<Picture> r = DecodePicture(jpeg, PictureFormat::Jpeg);
      if (!r.ok()) continue;
      const double mp = double(r->width) * r->height / 1e6;
      if (!QFile::exists(base + ".png")) (void)SavePicture(r->bitmap, base + ".png");
      c.jpeg.push_back({jpeg, mp});
      c.heic.push_back(
          {MadeBy(base + ".heic", "heif-enc", {"-q", "85", src, "-o", base + ".heic"}), mp});
      c.avif.push_back({MadeBy(base + ".avif", "avifenc", {"-s", "8", src, base + ".avif"}), mp});
      c.jxl.push_back(
          {MadeBy(base + ".jxl", "cjxl", {base + ".png", base + ".jxl", "-d", "1"}), mp});
      if (!QFile::exists(base + ".dng")) {
        // A camera's preview: the scene at a quarter of its sides, as a JPEG.
        Bitmap32 small(r->bitmap.Width() / 4, r->bitmap.Height() / 4);
        StretchDraw(small, QRectF(0, 0, small.Width(), small.Height()), r->bitmap);
        QByteArray preview;
        (void)EncodePicture(small, PictureFormat::Jpeg, &preview);
        QFile f(base + ".dng");
        if (f.open(QIODevice::WriteOnly))
          f.write(testing::MakeDng(r->bitmap, 1, preview, small.Width(), small.Height()));
      }
      c.dng.push_back({ReadAll(base + ".dng"), mp});
    }
    return c;
  }();
  return corpus;
}

const std::vector<Encoded>& Files(int format) {
  const Corpus& c = Photos();
  switch (format) {
    case 0:
      return c.jpeg;
    case 1:
      return c.heic;
    case 2:
      return c.avif;
    case 3:
      return c.jxl;
    default:
      return c.dng;
  }
}

// The megapixels of photo one iteration decodes; the table divides the CPU time by it.
void PerPhotoMegapixel(benchmark::State& state, double mpPerIteration) {
  state.counters["photo_MP"] = mpPerIteration;
}

// Arguments: format (0 JPEG, 1 HEIC, 2 AVIF, 3 JPEG XL, 4 DNG), size hint (0 = full size, 768 a
// large collage cell, 192 a grid tile or a thumbnail).
void BM_Decode(benchmark::State& state) {
  const std::vector<Encoded>& files = Files(int(state.range(0)));
  if (files.empty() || files.front().bytes.isEmpty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first (and install the codec tools)");
    return;
  }
  DecodeOptions o;
  o.sizeHint = int(state.range(1));
  // A DNG is known by its name, as every RAW file; the others by their content.
  const PictureFormat byName = state.range(0) == 4 ? PictureFormat::Raw : PictureFormat::Unknown;
  double mp = 0, outMp = 0;
  for (const Encoded& e : files) mp += e.megapixels;
  for (auto _ : state)
    for (const Encoded& e : files) {
      const Result<Picture> r = DecodePicture(e.bytes, byName, o);
      if (!r.ok()) state.SkipWithError(r.text().toUtf8().constData());
      outMp += double(r->bitmap.Width()) * r->bitmap.Height() / 1e6;
      benchmark::DoNotOptimize(r->bitmap.Bits());
    }
  PerPhotoMegapixel(state, mp);
  state.counters["out_MP"] = outMp / double(state.iterations());
}
BENCHMARK(BM_Decode)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 768, 192}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

QByteArray P3Profile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE p3{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  const double srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE p = cmsCreateRGBProfile(&white, &p3, curves);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(p, nullptr, &size);
  QByteArray out(int(size), '\0');
  cmsSaveProfileToMem(p, out.data(), &size);
  cmsCloseProfile(p);
  cmsFreeToneCurve(curve);
  return out;
}

// Arguments: 0 our tables, 1 Little CMS alone; threads for the raster bands; the size hint the
// photos were decoded with (0 = full size), so the cost compares with BM_Decode/0/that hint.
void BM_ColourConversion(benchmark::State& state) {
  const Corpus& c = Photos();
  if (c.jpeg.empty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  const EmbeddedColor p3{P3Profile(), 0, 0};
  const int before = RasterThreads();
  SetRasterThreads(int(state.range(1)));
  double mp = 0;
  std::vector<Bitmap32> work;
  DecodeOptions o;
  o.sizeHint = int(state.range(2));
  for (const Encoded& e : c.jpeg) {
    mp += e.megapixels;
    work.push_back(DecodePicture(e.bytes, PictureFormat::Jpeg, o)->bitmap);
  }
  for (auto _ : state)
    for (Bitmap32& b : work) {
      if (state.range(0) == 0)
        imageio::ConvertToSrgb(b, p3);
      else
        imageio::ConvertToSrgbWithLcms(b, p3);
      benchmark::DoNotOptimize(b.Bits());
    }
  SetRasterThreads(before);
  PerPhotoMegapixel(state, mp);
}
BENCHMARK(BM_ColourConversion)
    ->ArgsProduct({{0, 1}, {1, 4}, {0, 768}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The conversion kernel alone, on a row that stays in the first-level cache: 2048 pixels from the
// middle of a corpus photo converted over and over in place (the kernels cost the same whatever
// the colours), with the plain kernel (argument 0), the wide one (1), or the wide one taking the
// row as a JPEG's Y, Cb and Cr samples, libjpeg's RGB step included (2); 3 is 2 with the plain
// kernel.
void BM_MatrixRowInCache(benchmark::State& state) {
  const Corpus& c = Photos();
  if (c.jpeg.empty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  const int form = int(state.range(0));
  const imageio::RowConversion conversion({P3Profile(), 0, 0}, form == 0 || form == 3
                                                                   ? imageio::MatrixKernel::Plain
                                                                   : imageio::MatrixKernel::Best);
  if ((form == 1 || form == 2) && !imageio::HasWideMatrixKernel()) {
    state.SkipWithError("this processor runs the plain kernel only");
    return;
  }
  constexpr int kWidth = 2048;
  const Bitmap32 photo = DecodePicture(c.jpeg.front().bytes, PictureFormat::Jpeg)->bitmap;
  std::vector<Color32> row(kWidth);
  std::vector<uint8_t> planes[3];
  for (int x = 0; x < kWidth; ++x) {
    const Color32 p = photo.Pixel(x % photo.Width(), photo.Height() / 2);
    row[size_t(x)] = p;
    const double r = RedOf(p), g = GreenOf(p), b = BlueOf(p);
    const double ycc[3] = {0.299 * r + 0.587 * g + 0.114 * b,
                           128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                           128 + 0.5 * r - 0.418688 * g - 0.081312 * b};
    for (int k = 0; k < 3; ++k)
      planes[k].push_back(uint8_t(std::clamp(std::lround(ycc[k]), 0L, 255L)));
  }
  for (auto _ : state) {
    if (form == 2 || form == 3)
      conversion.ApplyJpegYcc(planes[0].data(), planes[1].data(), planes[2].data(), row.data(),
                              kWidth);
    else
      conversion.Apply(row.data(), kWidth);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(
      kWidth * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatrixRowInCache)->DenseRange(0, 3)->MeasureProcessCPUTime();

// The JPEG with the profile in one APP2 chunk right after SOI, as cameras and phones write it.
QByteArray WithIccProfile(const QByteArray& jpeg, const QByteArray& icc) {
  QByteArray chunk = QByteArray("ICC_PROFILE", 12) + char(1) + char(1) + icc;
  const int length = int(chunk.size()) + 2;
  QByteArray app2;
  app2 += char(0xFF), app2 += char(0xE2), app2 += char(length >> 8), app2 += char(length & 0xFF);
  return jpeg.left(2) + app2 + chunk + jpeg.mid(2);
}

// The whole cost of a Display P3 photo: decoding it with its colours converted (argument 0 = 1)
// or left as they are (0), at full size or for a cell (size hint), on one thread. The difference
// between the two is what colour management costs a decode.
void BM_DecodeP3Jpeg(benchmark::State& state) {
  const Corpus& c = Photos();
  if (c.jpeg.empty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  const QByteArray p3 = P3Profile();
  std::vector<QByteArray> files;
  double mp = 0;
  for (const Encoded& e : c.jpeg) {
    files.push_back(WithIccProfile(e.bytes, p3));
    mp += e.megapixels;
  }
  DecodeOptions o;
  o.convertToSrgb = state.range(0) != 0;
  o.sizeHint = int(state.range(1));
  const int before = RasterThreads();
  SetRasterThreads(1);
  for (auto _ : state)
    for (const QByteArray& f : files) {
      const Result<Picture> r = DecodePicture(f, PictureFormat::Jpeg, o);
      if (!r.ok() || r->color.icc.isEmpty()) state.SkipWithError("the profile was not read");
      benchmark::DoNotOptimize(r->bitmap.Bits());
    }
  SetRasterThreads(before);
  PerPhotoMegapixel(state, mp);
}
BENCHMARK(BM_DecodeP3Jpeg)
    ->ArgsProduct({{0, 1}, {0, 768}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A phone's photo: 4032 x 3024 in Display P3, made once from the largest corpus photo (its middle
// cropped to 4:3 and scaled) and kept in /tmp/tessello-bench-formats. Quality 90 with halved
// chroma, as phone cameras store it.
struct PhonePhoto {
  QByteArray bytes;
  double megapixels = 0;
};

const PhonePhoto& Phone() {
  static const PhonePhoto phone = [] {
    const QString path = QStringLiteral("/tmp/tessello-bench-formats/phone-p3-4032x3024.jpg");
    PhonePhoto p;
    if (!QFile::exists(path)) {
      const QByteArray env = qgetenv("TESSELLO_BENCH_PHOTOS");
      const QDir dir(env.isEmpty() ? QStringLiteral("/tmp/bench-photos")
                                   : QString::fromLocal8Bit(env));
      const QFileInfoList all = dir.entryInfoList({"*.jpg", "*.jpeg"}, QDir::Files, QDir::Size);
      if (all.isEmpty()) return p;
      const Result<Picture> r = DecodePicture(ReadAll(all.front().filePath()), PictureFormat::Jpeg);
      if (!r.ok()) return p;
      const Bitmap32& src = r->bitmap;
      // Scaled so that its middle 4:3 covers the phone's frame; the rest falls outside it.
      const double k = std::max(4032.0 / src.Width(), 3024.0 / src.Height());
      const double w = src.Width() * k, h = src.Height() * k;
      Bitmap32 phone(4032, 3024);
      StretchDraw(phone, QRectF((4032 - w) / 2, (3024 - h) / 2, w, h), src);
      SaveOptions o;
      o.jpegQuality = 90;
      QByteArray jpeg;
      if (!EncodePicture(phone, PictureFormat::Jpeg, &jpeg, o).ok()) return p;
      QDir().mkpath(QFileInfo(path).path());
      QFile f(path);
      if (f.open(QIODevice::WriteOnly)) f.write(WithIccProfile(jpeg, P3Profile()));
    }
    p.bytes = ReadAll(path);
    p.megapixels = 4032.0 * 3024 / 1e6;
    return p;
  }();
  return phone;
}

// The same scene as a camera's JPEG: chroma halved across only (4:2:2), as many cameras store
// it, quality 90, the same profile. Made once from the phone photo's pixels.
const PhonePhoto& Camera() {
  static const PhonePhoto camera = [] {
    const QString path = QStringLiteral("/tmp/tessello-bench-formats/camera-p3-4032x3024-422.jpg");
    PhonePhoto p;
    if (!QFile::exists(path)) {
      DecodeOptions o;
      o.convertToSrgb = false;
      const Result<Picture> r = DecodePicture(Phone().bytes, PictureFormat::Jpeg, o);
      if (!r.ok()) return p;
      QFile f(path);
      if (f.open(QIODevice::WriteOnly))
        f.write(WithIccProfile(testing::WriteYccJpeg(r->bitmap, 2, 1, 90), P3Profile()));
    }
    p.bytes = ReadAll(path);
    p.megapixels = 4032.0 * 3024 / 1e6;
    return p;
  }();
  return camera;
}

// A photo decoded as the collage reads it, at full size, for a cell (768) and for a grid tile
// (192), with its colours converted (argument 0 = 1) or left as stored (0), on one thread. Also
// counts the pixels that were converted, so the table can say what each one may cost.
void DecodeP3Photo(benchmark::State& state, const PhonePhoto& photo) {
  if (photo.bytes.isEmpty()) {
    state.SkipWithError("no photos: run bench/corpus.sh first");
    return;
  }
  DecodeOptions o;
  o.convertToSrgb = state.range(0) != 0;
  o.sizeHint = int(state.range(1));
  const int before = RasterThreads();
  SetRasterThreads(1);
  double outMp = 0;
  for (auto _ : state) {
    const Result<Picture> r = DecodePicture(photo.bytes, PictureFormat::Jpeg, o);
    if (!r.ok() || r->color.icc.isEmpty()) state.SkipWithError("the profile was not read");
    outMp = double(r->bitmap.Width()) * r->bitmap.Height() / 1e6;
    benchmark::DoNotOptimize(r->bitmap.Bits());
  }
  SetRasterThreads(before);
  PerPhotoMegapixel(state, photo.megapixels);
  state.counters["out_MP"] = outMp;
}

void BM_DecodePhoneP3(benchmark::State& state) { DecodeP3Photo(state, Phone()); }
void BM_DecodeCameraP3(benchmark::State& state) { DecodeP3Photo(state, Camera()); }
BENCHMARK(BM_DecodePhoneP3)
    ->ArgsProduct({{0, 1}, {0, 768, 192}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_DecodeCameraP3)
    ->ArgsProduct({{0, 1}, {0, 768, 192}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The console output as usual, and each run's CPU milliseconds per photo megapixel kept by name
// ("BM_Decode/3/768") for the table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto perPixel = r.counters.find("ns_per_pixel");
      if (!r.error_occurred && r.run_type == Run::RT_Iteration && perPixel != r.counters.end()) {
        const std::string name = r.run_name.function_name + "/" + r.run_name.args;
        const auto seen = nsPerPixel.find(name);
        nsPerPixel[name] = seen == nsPerPixel.end()
                               ? double(perPixel->second)
                               : std::min(seen->second, double(perPixel->second));
      }
      const auto mp = r.counters.find("photo_MP");
      if (r.error_occurred || r.run_type != Run::RT_Iteration || mp == r.counters.end() ||
          mp->second.value <= 0)
        continue;
      const std::string name = r.run_name.function_name + "/" + r.run_name.args;
      // With --benchmark_repetitions the quickest run counts: on a shared machine the others
      // measure the neighbours as much as the decoder.
      const double ms = r.GetAdjustedCPUTime() / mp->second.value;
      const auto seen = msPerMp.find(name);
      msPerMp[name] = seen == msPerMp.end() ? ms : std::min(seen->second, ms);
      const auto out = r.counters.find("out_MP");
      if (out != r.counters.end()) decodedPerPhoto[name] = out->second.value / mp->second.value;
    }
  }

  void PrintTable() const {
    auto cell = [&](const std::string& name) {
      const auto it = msPerMp.find(name);
      return it == msPerMp.end() ? std::string("     -") : Format("%6.2f", it->second);
    };
    std::printf("\nCPU ms per photo megapixel (cell = size hint 768, tile = size hint 192)\n");
    std::printf("%-34s %8s %8s %8s\n", "decode", "full", "cell", "tile");
    const char* formats[] = {"JPEG", "HEIC", "AVIF", "JPEG XL", "DNG (RAW)"};
    for (int f = 0; f < 5; ++f)
      std::printf("%-34s %8s %8s %8s\n", formats[f], cell(Name("BM_Decode", f, 0)).c_str(),
                  cell(Name("BM_Decode", f, 768)).c_str(), cell(Name("BM_Decode", f, 192)).c_str());
    std::printf("%-34s %8s %8s\n", "Display P3 JPEG, one thread", "full", "cell");
    std::printf("%-34s %8s %8s\n", "  decoded, colours as stored",
                cell(Name("BM_DecodeP3Jpeg", 0, 0)).c_str(),
                cell(Name("BM_DecodeP3Jpeg", 0, 768)).c_str());
    std::printf("%-34s %8s %8s\n", "  decoded and converted to sRGB",
                cell(Name("BM_DecodeP3Jpeg", 1, 0)).c_str(),
                cell(Name("BM_DecodeP3Jpeg", 1, 768)).c_str());
    std::printf("%-34s %8s %8s\n", "  conversion's share of the decode", Share(0).c_str(),
                Share(768).c_str());
    std::printf("%-34s %8s %8s\n", "conversion alone, our tables",
                cell("BM_ColourConversion/0/1/0").c_str(),
                cell("BM_ColourConversion/0/1/768").c_str());
    std::printf("%-34s %8s %8s\n", "conversion alone, Little CMS",
                cell("BM_ColourConversion/1/1/0").c_str(),
                cell("BM_ColourConversion/1/1/768").c_str());
    for (const auto& [name, label] :
         {std::pair<std::string, const char*>{"BM_MatrixRowInCache/0", "plain kernel"},
          {"BM_MatrixRowInCache/1", "wide kernel"},
          {"BM_MatrixRowInCache/2", "wide, from YCbCr"},
          {"BM_MatrixRowInCache/3", "plain, from YCbCr"}}) {
      const auto it = nsPerPixel.find(name);
      if (it != nsPerPixel.end())
        std::printf("conversion alone, %-19s %8.3f ns per pixel, rows in cache\n", label,
                    it->second);
    }
    PrintPhoneTable("BM_DecodePhoneP3", "Phone photo 4032x3024 P3, 1 thread");
    PrintPhoneTable("BM_DecodeCameraP3", "Same, 4:2:2 as cameras store it");
  }

  // Per megapixel of the photo; the conversion works on the pixels the decode gives (all of
  // them at full size, the reduced picture for a cell or a tile), so its budget per converted
  // pixel is a tenth of the plain decode spread over those pixels.
  void PrintPhoneTable(const char* function, const char* title) const {
    std::printf("\n%-34s %8s %8s %8s\n", title, "full", "cell", "tile");
    const int hints[3] = {0, 768, 192};
    auto row = [&](const char* label, auto value) {
      std::printf("%-34s", label);
      for (int hint : hints) std::printf(" %8s", value(hint).c_str());
      std::printf("\n");
    };
    auto ms = [&](int convert, int hint) {
      const auto it = msPerMp.find(Name(function, convert, hint));
      return it == msPerMp.end() ? -1.0 : it->second;
    };
    auto converted = [&](int hint) {
      const auto it = decodedPerPhoto.find(Name(function, 1, hint));
      return it == decodedPerPhoto.end() ? -1.0 : it->second;
    };
    auto known = [](double v) { return v >= 0; };
    row("  decoded MP per photo MP", [&](int h) {
      return known(converted(h)) ? Format("%8.3f", converted(h)) : std::string("     -");
    });
    row("  ms/MP, colours as stored",
        [&](int h) { return known(ms(0, h)) ? Format("%8.2f", ms(0, h)) : std::string("     -"); });
    row("  ms/MP, converted to sRGB",
        [&](int h) { return known(ms(1, h)) ? Format("%8.2f", ms(1, h)) : std::string("     -"); });
    row("  conversion's share", [&](int h) {
      return known(ms(0, h)) && known(ms(1, h))
                 ? Format("%+7.1f%%", 100.0 * (ms(1, h) - ms(0, h)) / ms(0, h))
                 : std::string("     -");
    });
    row("  ns per converted pixel, spent", [&](int h) {
      return known(ms(0, h)) && known(ms(1, h)) && converted(h) > 0
                 ? Format("%8.2f", (ms(1, h) - ms(0, h)) / converted(h))
                 : std::string("     -");
    });
    row("  ns per converted pixel, 10% goal", [&](int h) {
      return known(ms(0, h)) && converted(h) > 0 ? Format("%8.2f", 0.1 * ms(0, h) / converted(h))
                                                 : std::string("     -");
    });
  }

 private:
  static std::string Format(const char* format, double v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
  }
  static std::string Name(const char* function, int a, int b) {
    return std::string(function) + "/" + std::to_string(a) + "/" + std::to_string(b);
  }
  std::string Share(int hint) const {
    const auto plain = msPerMp.find(Name("BM_DecodeP3Jpeg", 0, hint));
    const auto converted = msPerMp.find(Name("BM_DecodeP3Jpeg", 1, hint));
    if (plain == msPerMp.end() || converted == msPerMp.end()) return "     -";
    return Format("%+5.1f%%", 100.0 * (converted->second - plain->second) / plain->second);
  }

  std::map<std::string, double> msPerMp;
  std::map<std::string, double> decodedPerPhoto;  // decoded megapixels per photo megapixel
  std::map<std::string, double> nsPerPixel;       // the kernels alone
};

}  // namespace
}  // namespace tessello

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tessello::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}
