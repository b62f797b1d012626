/*
 * Tests the affine and projective transformations and the raster drawing built on them.
 * ReferenceWarp is a slow reference: for each target pixel it maps the pixel's centre back through
 * ReverseTransform and samples bilinearly, and DrawTransformed must match it within a tolerance.
 * Other tests check where points and bounds land, that degenerate mappings are invalid and draw
 * nothing, that MakeFrameTransparent changes only the border's alpha, and that the raster thread
 * count leaves every output pixel unchanged. The thread test changes a process-wide setting and
 * restores it at the end.
 */
#include "core/raster/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/raster/parallel.h"
#include "core/raster/resample.h"
#include "raster_compare.h"
#include "support/picture_compare.h"

namespace tessello {
namespace {

using testing::FloatPixel;
using testing::PicturesNear;
using testing::RandomBitmap;

// Per target pixel: map its centre back, sample bilinearly with transparent surroundings.
template <class T>
Bitmap32 ReferenceWarp(int w, int h, const Bitmap32& src, const T& t) {
  Bitmap32 out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QPointF p = t.ReverseTransform(QPointF(x + 0.5, y + 0.5));
      // Subtracting 0.5 turns a continuous position into pixel-centre coordinates, so a point
      // exactly on a centre puts all of its weight on one pixel. Example: a reverse point of (3.5,
      // 2.5) gives u=3 and v=2, so fx=fy=0.
      const double u = p.x() - 0.5, v = p.y() - 0.5;
      // The code uses floor rather than truncation so that a position left of or above the source
      // picks index -1 and the fractions stay in [0,1). Example: u=-0.25 gives i=-1 and fx=0.75.
      const int i = int(std::floor(u)), j = int(std::floor(v));
      const double fx = u - i, fy = v - j;
      FloatPixel s;
      for (int dj = 0; dj < 2; ++dj)
        for (int di = 0; di < 2; ++di) {
          const int ii = i + di, jj = j + dj;
          // Neighbours outside the source add nothing, so they act as the transparent
          // surroundings. Near the edges the weights that are added sum to less than 1.
          if (ii < 0 || jj < 0 || ii >= src.Width() || jj >= src.Height()) continue;
          // The bilinear weight is the product of the horizontal and vertical weights, and the
          // four products sum to 1.
          s.Add(src.Pixel(ii, jj), (di ? fx : 1 - fx) * (dj ? fy : 1 - fy));
        }
      out.SetPixel(x, y, s.ToColor());
    }
  return out;
}

// Checks all four of left, top, width and height to 1e-9.
void ExpectRect(const QRectF& r, double l, double t, double w, double h) {
  EXPECT_NEAR(r.left(), l, 1e-9);
  EXPECT_NEAR(r.top(), t, 1e-9);
  EXPECT_NEAR(r.width(), w, 1e-9);
  EXPECT_NEAR(r.height(), h, 1e-9);
}

TEST(AffineTransformation, RotationTurnsCounterClockwiseOnScreenAndBoundsFollow) {
  AffineTransformation t;
  // Rotates by 90 degrees about the point (50, 25).
  t.Rotate(50, 25, 90);
  // The middle of the right edge goes up.
  const QPointF p = t.Transform(QPointF(100, 25));
  // The point (100, 25) lies 50 right of the centre, and a quarter turn puts it 50 above it at
  // (50, -25), so a smaller y means up on screen.
  EXPECT_NEAR(p.x(), 50, 1e-9);
  EXPECT_NEAR(p.y(), -25, 1e-9);
  // The 100×50 rectangle turns into a box 50 wide and 100 tall, still centred on (50, 25), which
  // gives left 25 and top -25.
  ExpectRect(t.GetTransformedBounds(QRectF(0, 0, 100, 50)), 25, -25, 50, 100);

  struct Case {
    double degrees, w, h;
  };
  // The expected bounds are w·|cos|+h·|sin| wide. At 45° that is 150/√2 ≈ 106.07 each way. At -30°
  // the width is 100·cos30°+50·0.5 ≈ 111.6.
  for (const Case c :
       {Case{0, 100, 50}, Case{45, 150 / std::sqrt(2.0), 150 / std::sqrt(2.0)}, Case{180, 100, 50},
        Case{-30, 100 * std::cos(M_PI / 6) + 50 * 0.5, 100 * 0.5 + 50 * std::cos(M_PI / 6)}}) {
    // Rotation about the centre, then the shift that makes the bounds start at the origin.
    AffineTransformation r;
    r.srcRect = QRectF(0, 0, 100, 50);
    r.Rotate(50, 25, c.degrees);
    const QRectF b1 = r.GetTransformedBounds();
    // A rotation about the centre keeps its bounds centred on (50, 25). Shifting by half the
    // bounds size minus that centre therefore moves their top-left corner to the origin.
    r.Translate(b1.width() / 2 - 50, b1.height() / 2 - 25);
    ExpectRect(r.GetTransformedBounds(), 0, 0, c.w, c.h);
    // This round trip checks that ReverseTransform inverts the combined rotation and translation.
    const QPointF back = r.ReverseTransform(r.Transform(QPointF(13, 7)));
    EXPECT_NEAR(back.x(), 13, 1e-9);
    EXPECT_NEAR(back.y(), 7, 1e-9);
  }
}

TEST(ProjectiveTransformation, CornersLandWhereAskedAndBoundsHoldThem) {
  // A 1000 × 800 room with its back wall at (200, 160)-(800, 640): the left wall's corners.
  ProjectiveTransformation t;
  t.srcRect = QRectF(0, 0, 1000, 800);
  // corners[i] receives source corner i, in the order top-left, top-right, bottom-right,
  // bottom-left used by src below.
  t.SetCorners({0, 0}, {200, 160}, {200, 640}, {0, 800});
  ASSERT_TRUE(t.IsValid());
  const QPointF src[4] = {{0, 0}, {1000, 0}, {1000, 800}, {0, 800}};
  for (int i = 0; i < 4; ++i) {
    const QPointF p = t.Transform(src[i]);
    EXPECT_NEAR(p.x(), t.corners[i].x(), 1e-6);
    EXPECT_NEAR(p.y(), t.corners[i].y(), 1e-6);
  }
  // The bounds are the box around the four corners: x from 0 to 200 and y from 0 to 800.
  ExpectRect(t.GetTransformedBounds(), 0, 0, 200, 800);
  const QPointF back = t.ReverseTransform(t.Transform(QPointF(321, 456)));
  EXPECT_NEAR(back.x(), 321, 1e-6);
  EXPECT_NEAR(back.y(), 456, 1e-6);
  // Straight lines stay straight: the middle of the top edge lies on the line from (0,0) to
  // (200,160).
  const QPointF mid = t.Transform(QPointF(500, 0));
  // An equal y/x ratio means the point lies on the line through the origin and (200, 160).
  EXPECT_NEAR(mid.y() / mid.x(), 160.0 / 200.0, 1e-9);
  EXPECT_GT(mid.x(), 100);  // perspective: the near half takes more than half the length

  // The road of photos: far edge from 15 % to 85 % along the top, near edge the whole bottom.
  ProjectiveTransformation road;
  road.srcRect = QRectF(0, 0, 2000, 1000);
  road.SetCorners({150, 0}, {850, 0}, {1000, 500}, {0, 500});
  // The bounds follow the corners alone, whatever the source size: x from 0 to 1000 and y from 0
  // to 500.
  ExpectRect(road.GetTransformedBounds(), 0, 0, 1000, 500);

  ProjectiveTransformation flat;
  flat.srcRect = QRectF(0, 0, 10, 10);
  flat.SetCorners({0, 0}, {5, 5}, {10, 10}, {0, 10});  // three corners on one line
  EXPECT_FALSE(flat.IsValid());
  flat.SetCorners({0, 0}, {10, 0}, {10, 10}, {0, 10});
  // Good corners do not help here, because a source rectangle of zero width also makes the mapping
  // invalid.
  flat.srcRect = QRectF(0, 0, 0, 10);
  EXPECT_FALSE(flat.IsValid());
}

TEST(DrawTransformed, MatchesFloatReference) {
  const Bitmap32 src = RandomBitmap(23, 17, 3);
  AffineTransformation rot;
  rot.Rotate(11.5, 8.5, 33);
  rot.Translate(6, 9);
  Bitmap32 a(40, 40);
  DrawTransformed(a, src, rot);
  EXPECT_TRUE(PicturesNear(a, ReferenceWarp(40, 40, src, rot), {1, 1, 16}));

  ProjectiveTransformation pr;
  pr.srcRect = QRectF(0, 0, 23, 17);
  pr.SetCorners({5, 2}, {30, 8}, {35, 30}, {1, 36});
  Bitmap32 b(40, 40);
  DrawTransformed(b, src, pr);
  EXPECT_TRUE(PicturesNear(b, ReferenceWarp(40, 40, src, pr), {1, 1, 16}));
}

TEST(DrawTransformed, IdentityCopiesAndEdgesFadeWithoutDarkFringes) {
  const Bitmap32 src = RandomBitmap(9, 7, 4);
  Bitmap32 same(9, 7);
  // Under the identity each target centre maps back onto the same source centre, so fx=fy=0 and
  // exactly one source pixel contributes.
  DrawTransformed(same, src, AffineTransformation());
  // Samples fall on pixel centres: every pixel with any alpha comes through unchanged.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      if (AlphaOf(src.Pixel(x, y))) {
        ASSERT_EQ(same.Pixel(x, y), src.Pixel(x, y)) << x << "," << y;
      }

  // An opaque red card turned by 30 degrees onto a cleared layer.
  Bitmap32 card(40, 20, 0xFFE01010);
  AffineTransformation t;
  t.srcRect = QRectF(0, 0, 40, 20);
  t.Rotate(20, 10, 30);
  const QRectF b1 = t.GetTransformedBounds();
  // This centring is the same as in the rotation test, so the card's bounds start at the origin of
  // the layer.
  t.Translate(b1.width() / 2 - 20, b1.height() / 2 - 10);
  const QRectF b2 = t.GetTransformedBounds();
  // The layer size is the rounded bounds. At 30° that is 40·cos30°+20·0.5 ≈ 44.6 → 45 wide and
  // 40·0.5+20·cos30° ≈ 37.3 → 37 tall.
  Bitmap32 layer(int(std::nearbyint(b2.width())), int(std::nearbyint(b2.height())));
  DrawTransformed(layer, card, t);
  int partial = 0, opaque = 0;
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) {
      const Color32 p = layer.Pixel(x, y);
      if (AlphaOf(p) == 0) continue;
      // Only alpha may vary. Mixing in the transparent surroundings must not alter the low 24
      // colour bits of any visible pixel.
      ASSERT_EQ(p & 0x00FFFFFFu, 0x00E01010u) << "colour changed at " << x << "," << y;
      (AlphaOf(p) == 255 ? opaque : partial)++;
    }
  EXPECT_EQ(AlphaOf(layer.Pixel(0, 0)), 0);  // the corners of the layer lie outside the card
  EXPECT_EQ(AlphaOf(layer.Pixel(layer.Width() - 1, layer.Height() - 1)), 0);
  EXPECT_GT(partial, 100);                       // soft edges all round
  // Partial pixels count as half on average. The card covers 40×20 = 800 pixels, and the tolerance
  // of 40 is 5 %.
  EXPECT_NEAR(opaque + partial / 2.0, 800, 40);  // and the card keeps its area
}

TEST(DrawTransformed, DegenerateTransformationsDrawNothing) {
  const Bitmap32 src(8, 8, 0xFFFFFFFF);
  Bitmap32 dst(8, 8);
  AffineTransformation squash;
  // A y scale of 0 flattens the picture to no height, so the mapping cannot be inverted.
  squash.Scale(1, 0);
  DrawTransformed(dst, src, squash);
  ProjectiveTransformation line;
  line.srcRect = QRectF(0, 0, 8, 8);
  // All four corners lie on the line y=x, so the quadrilateral has no area.
  line.SetCorners({0, 0}, {4, 4}, {8, 8}, {2, 2});
  DrawTransformed(dst, src, line);
  // The target must still equal a fresh 8×8 bitmap, so neither call drew anything.
  EXPECT_EQ(dst, Bitmap32(8, 8));
}

TEST(Bitmap32, FrameTransparencyKeepsColoursAndInterior) {
  // Sizes 1 and 2 have no interior, so every pixel is on the frame. Sizes 3 and 5 have inner
  // pixels that must stay opaque.
  for (int size : {1, 2, 3, 5}) {
    Bitmap32 b(size, size + 1, 0xFF123456);
    b.MakeFrameTransparent();
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const bool frame = x == 0 || y == 0 || x == b.Width() - 1 || y == b.Height() - 1;
        // Frame pixels lose only their alpha byte and keep the colour bits 0x123456.
        ASSERT_EQ(b.Pixel(x, y), frame ? 0x00123456u : 0xFF123456u)
            << size << ": " << x << "," << y;
      }
  }
}

TEST(RasterThreads, LargeJobsGiveTheSamePixelsOnOneThreadOrSeveral) {
  Bitmap32 src = RandomBitmap(1500, 1100, 9);
  src.drawMode = DrawMode::Blend;
  AffineTransformation rot;
  rot.Rotate(750, 550, 17);
  ProjectiveTransformation road;
  road.srcRect = QRectF(0, 0, 1500, 1100);
  road.SetCorners({200, 0}, {1000, 10}, {1300, 1000}, {0, 900});
  // Each call runs every job at the given thread count and returns the two scaled pictures and the
  // drawn canvas.
  auto run = [&](int threads) {
    SetRasterThreads(threads);
    std::vector<Bitmap32> out;
    out.push_back(Scaled(src, 1100, 700, Resampler::Draft));
    out.push_back(Scaled(src, 2000, 1300, Resampler::Linear));
    Bitmap32 canvas = RandomBitmap(1600, 1400, 10);  // big enough to be split
    // The destination rectangle has fractional edges and starts left of the canvas.
    StretchDraw(canvas, QRectF(-20.3, 10.7, 1250, 1400), src);
    DrawTransformed(canvas, src, rot);
    DrawTransformed(canvas, src, road);
    out.push_back(canvas);
    return out;
  };
  const int before = RasterThreads();
  const auto one = run(1), several = run(3);
  // The count is process-wide, so it is restored for the tests that follow.
  SetRasterThreads(before);
  // The test demands exact equality, not nearness: splitting the work among threads must not
  // change any pixel.
  for (size_t i = 0; i < one.size(); ++i) EXPECT_TRUE(one[i] == several[i]) << i;
}

}  // namespace
}  // namespace tessello
