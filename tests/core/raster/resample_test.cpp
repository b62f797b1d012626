#include "core/raster/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/raster/blend.h"
#include "core/support/cpu_features.h"
#include "raster_compare.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::FloatPixel;
using testing::PicturesNear;
using testing::RandomBitmap;

// Source-axis weights of target index d, straight from the definitions, in floating point.
std::vector<std::pair<int, double>> AxisWeights(int S, int D, int d, Resampler r, EdgeMode e) {
  std::vector<std::pair<int, double>> w;
  const double s = double(S) / D;
  if (r == Resampler::Nearest || S == D) {
    w.emplace_back(int(std::floor((d + 0.5) * s)), 1.0);
  } else if (D > S) {
    const double c = (d + 0.5) * s - 0.5;
    const int i0 = int(std::floor(c));
    w.emplace_back(i0, 1 - (c - i0));
    w.emplace_back(i0 + 1, c - i0);
  } else if (r == Resampler::Draft) {
    const double a = d * s, b = (d + 1) * s;
    for (int i = int(std::floor(a)); i < b; ++i) {
      const double ov = std::min(b, i + 1.0) - std::max(a, double(i));
      if (ov > 0) w.emplace_back(i, ov / s);
    }
  } else {
    const double c = (d + 0.5) * s;
    double sum = 0;
    for (int i = int(c - s) - 1; i <= int(c + s) + 1; ++i) {
      const double t = 1 - std::abs(i + 0.5 - c) / s;
      if (t > 0) {
        w.emplace_back(i, t);
        sum += t;
      }
    }
    for (auto& p : w) p.second /= sum;
  }
  std::vector<std::pair<int, double>> out;
  for (auto [i, x] : w) {
    if (i < 0 || i >= S) {
      if (e == EdgeMode::Transparent) continue;
      i = std::clamp(i, 0, S - 1);
    }
    out.emplace_back(i, x);
  }
  return out;
}

Color32 ReferenceBlend(Color32 s, Color32 d, int master) {
  const double sa = AlphaOf(s) / 255.0 * master / 255.0, da = AlphaOf(d) / 255.0;
  const double ao = sa + da * (1 - sa);
  if (ao <= 0) return 0;
  auto c = [&](int cs, int cd) {
    return uint8_t(std::lround((cs * sa + cd * da * (1 - sa)) / ao));
  };
  return Argb(uint8_t(std::lround(ao * 255)), c(RedOf(s), RedOf(d)), c(GreenOf(s), GreenOf(d)),
              c(BlueOf(s), BlueOf(d)));
}

// The whole stretch draw done per target pixel in floating point.
Bitmap32 ReferenceStretch(Bitmap32 dst, const QRectF& rect, const Bitmap32& src,
                          const QRect& clip) {
  const int L = int(std::nearbyint(rect.left())), T = int(std::nearbyint(rect.top()));
  const int D = int(std::nearbyint(rect.right())) - L, E = int(std::nearbyint(rect.bottom())) - T;
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      if (x < L || x >= L + D || y < T || y >= T + E || !clip.contains(x, y)) continue;
      FloatPixel p;
      for (auto [j, wy] : AxisWeights(src.Height(), E, y - T, src.resampler, src.edgeMode))
        for (auto [i, wx] : AxisWeights(src.Width(), D, x - L, src.resampler, src.edgeMode))
          p.Add(src.Pixel(i, j), wx * wy);
      const Color32 s = p.ToColor();
      Color32& d = dst.ScanLine(y)[x];
      d = src.drawMode == DrawMode::Opaque ? s : ReferenceBlend(s, d, src.masterAlpha);
    }
  return dst;
}

TEST(Blend, MatchesTheFormulaIncludingTransparentTargets) {
  std::mt19937 rng(7);
  const uint32_t alphas[] = {0, 1, 64, 128, 200, 254, 255};
  for (int n = 0; n < 20000; ++n) {
    const Color32 s = (rng() & 0x00FFFFFF) | (alphas[rng() % 7] << 24);
    const Color32 d = (rng() & 0x00FFFFFF) | (alphas[rng() % 7] << 24);
    const int m = n % 3 == 0 ? 255 : int(rng() % 256);
    const Color32 got = BlendPixel(s, d, m), want = ReferenceBlend(s, d, m);
    ASSERT_LE(std::abs(AlphaOf(got) - AlphaOf(want)), 1) << std::hex << s << " " << d << " " << m;
    if (AlphaOf(want) >= 2) {
      ASSERT_LE(std::abs(RedOf(got) - RedOf(want)), 1) << std::hex << s << " " << d << " " << m;
      ASSERT_LE(std::abs(GreenOf(got) - GreenOf(want)), 1);
      ASSERT_LE(std::abs(BlueOf(got) - BlueOf(want)), 1);
    }
  }
  // Onto a cleared layer the source keeps its colour and takes alpha × master alpha.
  EXPECT_EQ(BlendPixel(0x80336699, 0x00000000, 255), 0x80336699u);
  EXPECT_EQ(BlendPixel(0xFF336699, 0x00000000, 128), 0x80336699u);
  EXPECT_EQ(BlendPixel(0x00336699, 0xFF000000, 255), 0xFF000000u);
}

struct StretchCase {
  const char* name;
  QSize src;
  QRectF rect;
  Resampler resampler;
  EdgeMode edge;
  DrawMode mode;
  uint8_t master;
  QRect clip;
};

TEST(StretchDraw, MatchesFloatReference) {
  const QRect all(0, 0, 1000, 1000);
  const StretchCase cases[] = {
      {"draft shrink",
       {37, 23},
       {0, 0, 11, 7},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Opaque,
       255,
       all},
      {"draft shrink blended",
       {37, 23},
       {1, 2, 11, 7},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       180,
       all},
      {"draft enlarge",
       {9, 7},
       {0, 0, 31, 20},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Opaque,
       255,
       all},
      {"draft enlarge, transparent edge",
       {9, 7},
       {0, 0, 31, 20},
       Resampler::Draft,
       EdgeMode::Transparent,
       DrawMode::Opaque,
       255,
       all},
      {"draft shrink across, enlarge down",
       {40, 5},
       {0, 0, 13, 17},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       255,
       all},
      {"draft shrink across only",
       {37, 9},
       {2, 1, 11, 9},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       200,
       all},
      {"linear enlarge across only, transparent edge",
       {9, 7},
       {0, 3, 25, 7},
       Resampler::Linear,
       EdgeMode::Transparent,
       DrawMode::Opaque,
       255,
       all},
      {"linear shrink",
       {37, 23},
       {0, 0, 11, 7},
       Resampler::Linear,
       EdgeMode::Clamp,
       DrawMode::Opaque,
       255,
       all},
      {"linear shrink, transparent edge",
       {37, 23},
       {0, 0, 11, 7},
       Resampler::Linear,
       EdgeMode::Transparent,
       DrawMode::Opaque,
       255,
       all},
      {"linear enlarge",
       {9, 7},
       {0, 0, 25, 29},
       Resampler::Linear,
       EdgeMode::Clamp,
       DrawMode::Blend,
       100,
       all},
      {"nearest",
       {13, 9},
       {0, 0, 40, 5},
       Resampler::Nearest,
       EdgeMode::Clamp,
       DrawMode::Opaque,
       255,
       all},
      {"1:1 blended",
       {13, 9},
       {3, 4, 13, 9},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       77,
       all},
      // Half-pixel edges round to even: the rectangle becomes (-6, 4)-(21, 30); partly outside.
      {"off the edge",
       {15, 11},
       {-5.5, 3.5, 26.5, 26.4},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       255,
       all},
      {"clipped",
       {15, 11},
       {2, 1, 30, 20},
       Resampler::Draft,
       EdgeMode::Clamp,
       DrawMode::Blend,
       255,
       QRect(5, 4, 9, 8)},
  };
  // Each case with partly transparent pixels and with an opaque photo, which takes other paths.
  for (const bool opaque : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (opaque ? ", opaque" : ""));
      Bitmap32 src = RandomBitmap(c.src.width(), c.src.height(), 11, opaque);
      src.resampler = c.resampler;
      src.edgeMode = c.edge;
      src.drawMode = c.mode;
      src.masterAlpha = c.master;
      const Bitmap32 before = RandomBitmap(24, 24, 12);
      Bitmap32 dst = before;
      StretchDraw(dst, c.rect, src, c.clip);
      // Blending onto faint pixels magnifies the 8-bit rounding of the sample, hence colours are
      // compared from alpha 32 up.
      EXPECT_TRUE(PicturesNear(dst, ReferenceStretch(before, c.rect, src, c.clip), {1, 1, 32}));
    }
}

TEST(StretchDraw, BoxAveragingIsExact) {
  // 4 × 2 → 2 × 1: each target pixel is the mean of a 2 × 2 block.
  Bitmap32 src(4, 2);
  const Color32 px[] = {0xFF0A1400, 0xFF142800, 0xFF646464, 0xFFC8C8C8,
                        0xFF1E3C00, 0xFF285000, 0xFF000000, 0xFF646464};
  for (int i = 0; i < 8; ++i) src.SetPixel(i % 4, i / 4, px[i]);
  Bitmap32 half = Scaled(src, 2, 1, Resampler::Draft);
  EXPECT_EQ(half.Pixel(0, 0), 0xFF193200u);  // (10+20+30+40)/4 = 25, (20+40+60+80)/4 = 50
  EXPECT_EQ(half.Pixel(1, 0), 0xFF646464u);  // (100+200+0+100)/4 = 100
  // 3 → 2: target pixels cover 1.5 source pixels each.
  Bitmap32 row(3, 1);
  row.SetPixel(0, 0, 0xFF000000);
  row.SetPixel(1, 0, 0xFF5A5A5A);  // 90
  row.SetPixel(2, 0, 0xFFB4B4B4);  // 180
  Bitmap32 two = Scaled(row, 2, 1, Resampler::Draft);
  EXPECT_EQ(two.Pixel(0, 0), 0xFF1E1E1Eu);  // (0 + 90 / 2) / 1.5 = 30
  EXPECT_EQ(two.Pixel(1, 0), 0xFF969696u);  // (90 / 2 + 180) / 1.5 = 150
  // A transparent pixel lends no colour to the average: only alpha drops.
  Bitmap32 mixed(2, 1);
  mixed.SetPixel(0, 0, 0xFFFF0000);
  mixed.SetPixel(1, 0, 0x000000FF);
  EXPECT_EQ(Scaled(mixed, 1, 1, Resampler::Draft).Pixel(0, 0), 0x80FF0000u);
}

TEST(StretchDraw, EnlargingInterpolatesAndFadesTransparentEdges) {
  Bitmap32 src(2, 1);
  src.SetPixel(0, 0, 0xFF000000);
  src.SetPixel(1, 0, 0xFF646464);  // 100
  Bitmap32 clamp = Scaled(src, 4, 1, Resampler::Draft);
  EXPECT_EQ(clamp.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(clamp.Pixel(1, 0), 0xFF191919u);  // 25
  EXPECT_EQ(clamp.Pixel(2, 0), 0xFF4B4B4Bu);  // 75
  EXPECT_EQ(clamp.Pixel(3, 0), 0xFF646464u);
  Bitmap32 faded = Scaled(src, 4, 1, Resampler::Draft, EdgeMode::Transparent);
  EXPECT_EQ(faded.Pixel(0, 0), 0xBF000000u);  // a quarter of the sample lies outside
  EXPECT_EQ(faded.Pixel(3, 0), 0xBF646464u);  // colour kept, no dark fringe
}

TEST(StretchDraw, NearestRepeatsAndDropsWholePixels) {
  Bitmap32 ramp(256, 1);
  for (int x = 0; x < 256; ++x) ramp.SetPixel(x, 0, Argb(255, x, x, x));
  ramp.resampler = Resampler::Nearest;
  Bitmap32 wide(2048, 2);
  StretchDraw(wide, QRectF(0, 0, 2048, 2), ramp);
  for (int x = 0; x < 2048; ++x) ASSERT_EQ(BlueOf(wide.Pixel(x, 1)), x / 8) << x;
  Bitmap32 narrow(64, 1);
  StretchDraw(narrow, QRectF(0, 0, 64, 1), ramp);
  for (int x = 0; x < 64; ++x) ASSERT_EQ(BlueOf(narrow.Pixel(x, 0)), 4 * x + 2) << x;
}

TEST(StretchDraw, OpaqueSameSizeCopiesExactly) {
  Bitmap32 src = RandomBitmap(31, 17, 5);
  Bitmap32 dst = RandomBitmap(40, 30, 6);
  StretchDraw(dst, QRectF(4.4, 6.6, 31, 17), src);  // rounds to (4, 7), same size
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) ASSERT_EQ(dst.Pixel(x + 4, y + 7), src.Pixel(x, y));
  const Bitmap32 before = dst;
  StretchDraw(dst, QRectF(0, 0, 0.4, 30), src);  // rounds to nothing
  StretchDraw(dst, QRectF(0, 0, NAN, 10), src);
  EXPECT_EQ(dst, before);
}

// The hand-written wide loops must give the portable loops' very integers: rows whose width is
// and is not a multiple of four, one to many taps per target, enlargements, transparent edges,
// rows of opaque photos beside partly transparent ones, and clipped, sideways-only draws.
TEST(StretchDraw, WideLoopsGiveThePortableIntegers) {
  if (!ProcessorRuns(InstructionSet::Avx2)) GTEST_SKIP() << "no AVX2 on this processor";
  const bool plainBefore = PlainKernelsForced();
  struct Case {
    QSize src, dst;
    Resampler resampler;
    EdgeMode edge;
  };
  const Case cases[] = {
      {{480, 270}, {384, 216}, Resampler::Draft, EdgeMode::Clamp},   // a photo into its cell
      {{384, 216}, {288, 216}, Resampler::Draft, EdgeMode::Clamp},   // a cell fitted sideways
      {{41, 13}, {7, 5}, Resampler::Draft, EdgeMode::Clamp},         // many taps
      {{997, 3}, {5, 3}, Resampler::Draft, EdgeMode::Clamp},         // very many
      {{23, 9}, {9, 31}, Resampler::Linear, EdgeMode::Transparent},  // tent, transparent edge
      {{9, 7}, {30, 7}, Resampler::Draft, EdgeMode::Clamp},          // enlarged sideways
      {{9, 7}, {31, 20}, Resampler::Draft, EdgeMode::Transparent},   // enlarged, faded edge
      {{6, 5}, {5, 4}, Resampler::Draft, EdgeMode::Clamp},           // span barely wide
      {{101, 37}, {67, 37}, Resampler::Linear, EdgeMode::Clamp},     // tent sideways only
  };
  auto run = [&](bool wide, const Bitmap32& src, const Case& c, const QRect& clip) {
    SetPlainKernels(!wide);
    std::pair<Bitmap32, Bitmap32> out{
        Scaled(src, c.dst.width(), c.dst.height(), c.resampler, c.edge),
        Bitmap32(c.dst.width() + 6, c.dst.height() + 4, 0xFF204060)};
    StretchDraw(out.second, QRectF(3, 2, c.dst.width(), c.dst.height()), src, clip);
    SetPlainKernels(plainBefore);
    return out;
  };
  for (const Case& c : cases)
    for (const int kind : {0, 1, 2}) {  // opaque, partly transparent, an opaque photo with holes
      SCOPED_TRACE(std::to_string(c.src.width()) + "x" + std::to_string(c.src.height()) + " -> " +
                   std::to_string(c.dst.width()) + "x" + std::to_string(c.dst.height()) +
                   ", kind " + std::to_string(kind));
      Bitmap32 src = RandomBitmap(c.src.width(), c.src.height(), 31 + kind, kind != 1);
      if (kind == 2) src.SetPixel(c.src.width() / 2, c.src.height() / 2, 0x40FFFFFF);
      src.resampler = c.resampler;
      src.edgeMode = c.edge;
      src.drawMode = DrawMode::Blend;
      for (const QRect& clip : {QRect(0, 0, 2000, 2000), QRect(4, 3, c.dst.width() / 2 + 1, 3)}) {
        const auto portable = run(false, src, c, clip), wide = run(true, src, c, clip);
        EXPECT_EQ(wide.first, portable.first);
        EXPECT_EQ(wide.second, portable.second);
      }
    }
}

// In a row with transparent pixels, the opaque runs are finished apart from the rest: every
// target whose taps read only opaque pixels is what it is in the wholly opaque picture, on both
// sides of a transparent column and left of a transparent margin, across only and both ways.
TEST(StretchDraw, OpaqueRunsBesideTransparentPixelsKeepTheirValues) {
  const int W = 61, H = 23, hole = 30, margin = 56;
  const Bitmap32 opaque = RandomBitmap(W, H, 41, true);
  Bitmap32 mixed = opaque;
  for (int y = 0; y < H; ++y) {
    mixed.SetPixel(hole, y, mixed.Pixel(hole, y) & 0x00FFFFFFu);
    for (int x = margin; x < W; ++x)
      mixed.SetPixel(x, y, (mixed.Pixel(x, y) & 0xFFFFFF) | 0x60000000);
  }
  for (const QSize size : {QSize(40, H), QSize(40, 15)}) {
    const Bitmap32 a = Scaled(opaque, size.width(), size.height(), Resampler::Draft);
    const Bitmap32 b = Scaled(mixed, size.width(), size.height(), Resampler::Draft);
    int compared = 0;
    for (int x = 0; x < size.width(); ++x) {
      const int first = x * W / size.width(), last = ((x + 1) * W - 1) / size.width();
      if ((first <= hole && hole <= last) || last >= margin) continue;
      ++compared;
      for (int y = 0; y < size.height(); ++y)
        ASSERT_EQ(b.Pixel(x, y), a.Pixel(x, y))
            << x << "," << y << " of " << size.width() << "x" << size.height();
    }
    EXPECT_GT(compared, 30);
  }
}

TEST(StretchDraw, LargeShrinkKeepsTheMean) {
  // Many taps per target pixel: the fixed weights must still add up.
  Bitmap32 src(997, 3, 0xFF808080);
  for (int x = 0; x < 997; x += 2) src.SetPixel(x, 1, 0xFF000000);
  Bitmap32 one = Scaled(src, 1, 1, Resampler::Draft);
  const double mean = (128.0 * (997 * 3 - 499)) / (997 * 3);
  EXPECT_NEAR(BlueOf(one.Pixel(0, 0)), mean, 1.0);
}

}  // namespace
}  // namespace tessello
