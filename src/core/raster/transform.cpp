/*
 * Maps bitmaps through affine or four-corner projective transformations and draws them with
 * bilinear sampling. Matrix3 is a 3×3 double matrix applied to column vectors (x, y, 1).
 * AffineTransformation composes its steps by left-multiplying, and ProjectiveTransformation builds
 * a matrix that sends srcRect onto its four corners. Each DrawTransformed overload inverts its
 * matrix and maps each destination pixel centre back into source index space. It samples there
 * with Sampler, which weights colours by alpha, and writes through Put by the source's draw mode
 * and master alpha. Rows are handed to ForEachBand in bands, and each band touches only its own
 * rows.
 */
#include "core/raster/transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/raster/blend.h"
#include "core/raster/parallel.h"

namespace tessello {

// Row-by-column product: applying (A * B) to a point applies B first, then A.
Matrix3 Matrix3::operator*(const Matrix3& o) const {
  Matrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

// Cofactor expansion along the first row.
double Matrix3::Determinant() const {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Adjugate divided by the determinant. A zero or non-finite determinant returns a
// default-constructed Matrix3.
Matrix3 Matrix3::Inverted() const {
  const double d = Determinant();
  Matrix3 r;
  if (d == 0 || !std::isfinite(d)) return r;
  const double k = 1.0 / d;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k;
  r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
  r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
  r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k;
  r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
  return r;
}

// Divides by the third homogeneous coordinate, which is what makes projective matrices work.
QPointF Matrix3::Map(const QPointF& p) const {
  const double x = m[0][0] * p.x() + m[0][1] * p.y() + m[0][2];
  const double y = m[1][0] * p.x() + m[1][1] * p.y() + m[1][2];
  const double w = m[2][0] * p.x() + m[2][1] * p.y() + m[2][2];
  return QPointF(x / w, y / w);
}

namespace {

// Reads p[0] unconditionally, so n must be at least 1.
QRectF BoundsOf(const QPointF* p, int n) {
  double l = p[0].x(), r = l, t = p[0].y(), b = t;
  for (int i = 1; i < n; ++i) {
    l = std::min(l, p[i].x());
    r = std::max(r, p[i].x());
    t = std::min(t, p[i].y());
    b = std::max(b, p[i].y());
  }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// The pixels a float rectangle touches, limited to `limit`.
QRect TouchedPixels(const QRectF& r, const QRect& limit) {
  // Clamping to ±2^30 keeps the floor and ceil results within int range.
  const double lim = 1 << 30;
  if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right()) ||
      !std::isfinite(r.bottom()))
    return limit;
  // Floor on the low edges and ceil on the high edges count partly covered pixels. For example,
  // left 2.3 and right 5.1 give l = 2 and rr = 6, which is pixels 2..5.
  const int l = int(std::floor(std::clamp(r.left(), -lim, lim)));
  const int t = int(std::floor(std::clamp(r.top(), -lim, lim)));
  const int rr = int(std::ceil(std::clamp(r.right(), -lim, lim)));
  const int b = int(std::ceil(std::clamp(r.bottom(), -lim, lim)));
  return QRect(l, t, rr - l, b - t).intersected(limit);
}

// Bilinear samples at (su, sv) in source index space (pixel centres at whole numbers), with
// everything outside the source transparent. Colours are weighted by alpha so transparent
// neighbours lend no colour. Gives 0 (transparent black) where nothing of the source is.
struct Sampler {
  const Color32* bits;
  int w, h;
  explicit Sampler(const Bitmap32& b) : bits(b.Bits()), w(b.Width()), h(b.Height()) {}

  Color32 operator()(double su, double sv) const {
    // The negated test also rejects NaN coordinates. Outside (-1, w) × (-1, h) no source pixel
    // gets any weight.
    if (!(su > -1.0 && sv > -1.0 && su < w && sv < h)) return 0;
    // 32.32 fixed point, shifted by one so truncation is floor.
    const int64_t U = int64_t((su + 1.0) * 4294967296.0), V = int64_t((sv + 1.0) * 4294967296.0);
    const int i0 = int(U >> 32) - 1, j0 = int(V >> 32) - 1;
    // Fractions in 12 bits: the four weights then sum to exactly 2^24.
    const uint32_t fx = uint32_t(((U & 0xFFFFFFFFll) + (1ll << 19)) >> 20);  // 0..4096
    const uint32_t fy = uint32_t(((V & 0xFFFFFFFFll) + (1ll << 19)) >> 20);
    const uint32_t w00 = (4096 - fx) * (4096 - fy), w10 = fx * (4096 - fy);
    const uint32_t w01 = (4096 - fx) * fy, w11 = fx * fy;
    Color32 p00 = 0, p10 = 0, p01 = 0, p11 = 0;
    // Fast path when all four taps are inside. Otherwise each tap is bounds-checked, and missing
    // taps stay transparent.
    if (i0 >= 0 && j0 >= 0 && i0 + 1 < w && j0 + 1 < h) {
      const Color32* r0 = bits + size_t(j0) * w + i0;
      p00 = r0[0];
      p10 = r0[1];
      p01 = r0[w];
      p11 = r0[w + 1];
    } else {
      const bool in0 = i0 >= 0, in1 = i0 + 1 < w;
      if (j0 >= 0) {
        const Color32* row = bits + size_t(j0) * w;
        if (in0) p00 = row[i0];
        if (in1) p10 = row[i0 + 1];
      }
      if (j0 + 1 < h) {
        const Color32* row = bits + size_t(j0 + 1) * w;
        if (in0) p01 = row[i0];
        if (in1) p11 = row[i0 + 1];
      }
    }
    return Mix(p00, p10, p01, p11, w00, w10, w01, w11);
  }

  static Color32 Mix(Color32 p00, Color32 p10, Color32 p01, Color32 p11, uint32_t w00, uint32_t w10,
                     uint32_t w01, uint32_t w11) {
    // ANDing the four pixels leaves a top byte of 0xFF only if every alpha is 255.
    if ((p00 & p10 & p01 & p11) >> 24 == 0xFF) {
      // All four opaque: plain bilinear (255 × 2^24 still fits 32 bits).
      auto ch = [&](int shift) {
        const uint32_t s = ((p00 >> shift) & 0xFF) * w00 + ((p10 >> shift) & 0xFF) * w10 +
                           ((p01 >> shift) & 0xFF) * w01 + ((p11 >> shift) & 0xFF) * w11;
        return ((s + (1u << 23)) >> 24) << shift;
      };
      return 0xFF000000u | ch(16) | ch(8) | ch(0);
    }
    // Each weight is scaled by its pixel's alpha. The channel sums can reach 255 × 255 × 2^24, so
    // they need 64 bits.
    const uint64_t a00 = uint64_t(p00 >> 24) * w00, a10 = uint64_t(p10 >> 24) * w10;
    const uint64_t a01 = uint64_t(p01 >> 24) * w01, a11 = uint64_t(p11 >> 24) * w11;
    const uint64_t sa = a00 + a10 + a01 + a11;  // alpha × 2^24
    const uint32_t alpha = uint32_t((sa + (1u << 23)) >> 24);
    // A rounded alpha of 0 yields transparent black instead of a colour.
    if (alpha == 0) return 0;
    const uint64_t half = sa / 2;
    auto ch = [&](int shift) {
      const uint64_t s = ((p00 >> shift) & 0xFF) * a00 + ((p10 >> shift) & 0xFF) * a10 +
                         ((p01 >> shift) & 0xFF) * a01 + ((p11 >> shift) & 0xFF) * a11;
      // Dividing by the alpha total unpremultiplies, with rounding. For example, opaque red at 255
      // halfway to a transparent pixel gives alpha 128 and red 255, with no darkening.
      return uint32_t(std::min<uint64_t>(255, (s + half) / sa)) << shift;
    };
    return (alpha << 24) | ch(16) | ch(8) | ch(0);
  }
};

// Transparent black (0) is skipped entirely. Opaque mode, or a fully opaque pixel at master 255,
// overwrites the destination; everything else goes through BlendPixel.
inline void Put(Color32& d, Color32 s, DrawMode mode, uint32_t master) {
  if (s == 0) return;
  if (mode == DrawMode::Opaque || (s >> 24 == 0xFF && master == 255))
    d = s;
  else
    d = BlendPixel(s, d, master);
}

// The open interval of x where lo < f0 + x·df < hi, widened by one pixel each side so rounding
// never loses a pixel (the sampler rejects what lies outside).
inline void NarrowSpan(double f0, double df, double lo, double hi, double& x0, double& x1) {
  // With df = 0 the coordinate is the same along the whole row. If it lies outside (lo, hi),
  // setting x1 = x0 − 1 empties the span.
  if (df == 0) {
    if (!(f0 > lo && f0 < hi)) x1 = x0 - 1;
    return;
  }
  // Solves f0 + x·df = lo and = hi. A negative df swaps the ends. The span only ever shrinks, so
  // the u and v limits combine.
  double a = (lo - f0) / df, b = (hi - f0) / df;
  if (a > b) std::swap(a, b);
  x0 = std::max(x0, std::floor(a));
  x1 = std::min(x1, std::ceil(b));
}

}  // namespace

// A rotation about (cx, cy): the translation column keeps (cx, cy) fixed. With c = 0 and s = 1,
// for example, the point (cx + 1, cy) maps to (cx, cy − 1).
void AffineTransformation::Rotate(double cx, double cy, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  // With y down, turning counter-clockwise on the screen sends (1, 0) to (cos a, −sin a).
  Matrix3 r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  r.m[0][2] = cx - c * cx - s * cy;
  r.m[1][2] = cy + s * cx - c * cy;
  // Left-multiplying applies the new step after the steps already in matrix_. Translate and Scale
  // do the same.
  matrix_ = r * matrix_;
}

void AffineTransformation::Translate(double dx, double dy) {
  Matrix3 t;
  t.m[0][2] = dx;
  t.m[1][2] = dy;
  matrix_ = t * matrix_;
}

void AffineTransformation::Scale(double sx, double sy) {
  Matrix3 t;
  t.m[0][0] = sx;
  t.m[1][1] = sy;
  matrix_ = t * matrix_;
}

// Uses the same test as Inverted's guard, so ReverseTransform never gets the fallback matrix.
bool AffineTransformation::IsInvertible() const {
  const double d = matrix_.Determinant();
  return d != 0 && std::isfinite(d);
}

QPointF AffineTransformation::ReverseTransform(const QPointF& p) const {
  // A non-invertible transformation returns the point unchanged.
  return IsInvertible() ? matrix_.Inverted().Map(p) : p;
}

QRectF AffineTransformation::GetTransformedBounds(const QRectF& rect) const {
  const QPointF c[4] = {Transform(rect.topLeft()), Transform(rect.topRight()),
                        Transform(rect.bottomRight()), Transform(rect.bottomLeft())};
  return BoundsOf(c, 4);
}

void ProjectiveTransformation::SetCorners(const QPointF& topLeft, const QPointF& topRight,
                                          const QPointF& bottomRight, const QPointF& bottomLeft) {
  corners[0] = topLeft;
  corners[1] = topRight;
  corners[2] = bottomRight;
  corners[3] = bottomLeft;
}

Matrix3 ProjectiveTransformation::Matrix() const {
  // A zero-sized source returns a default matrix. IsValid rejects this case.
  if (!(srcRect.width() != 0 && srcRect.height() != 0)) return Matrix3();
  // The unit square onto the four points, then the source rectangle onto the unit square.
  const double x0 = corners[0].x(), y0 = corners[0].y(), x1 = corners[1].x(), y1 = corners[1].y();
  const double x2 = corners[2].x(), y2 = corners[2].y(), x3 = corners[3].x(), y3 = corners[3].y();
  // sx and sy are both zero exactly when the corners form a parallelogram. Then an affine map is
  // enough: for instance, the corners (0,0), (1,0), (1,1), (0,1) give sx = sy = 0. Otherwise g and
  // h, the projective terms, are solved from the edge vectors at corner 2.
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  Matrix3 q;
  if (sx == 0 && sy == 0) {
    q.m[0][0] = x1 - x0;
    q.m[0][1] = x3 - x0;
    q.m[0][2] = x0;
    q.m[1][0] = y1 - y0;
    q.m[1][1] = y3 - y0;
    q.m[1][2] = y0;
  } else {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double det = dx1 * dy2 - dx2 * dy1;
    // A zero det means the two edges at corner 2 are parallel, so no finite solution exists.
    if (det == 0) return Matrix3();
    const double g = (sx * dy2 - dx2 * sy) / det;
    const double h = (dx1 * sy - sx * dy1) / det;
    q.m[0][0] = x1 - x0 + g * x1;
    q.m[0][1] = x3 - x0 + h * x3;
    q.m[0][2] = x0;
    q.m[1][0] = y1 - y0 + g * y1;
    q.m[1][1] = y3 - y0 + h * y3;
    q.m[1][2] = y0;
    q.m[2][0] = g;
    q.m[2][1] = h;
  }
  // Sends srcRect's left/top edges to 0 and its right/bottom edges to 1. The product applies it
  // before q.
  Matrix3 toUnit;
  toUnit.m[0][0] = 1.0 / srcRect.width();
  toUnit.m[0][2] = -srcRect.left() / srcRect.width();
  toUnit.m[1][1] = 1.0 / srcRect.height();
  toUnit.m[1][2] = -srcRect.top() / srcRect.height();
  return q * toUnit;
}

bool ProjectiveTransformation::IsValid() const {
  if (!(srcRect.width() != 0 && srcRect.height() != 0)) return false;
  for (const QPointF& c : corners)
    if (!std::isfinite(c.x()) || !std::isfinite(c.y())) return false;
  // No three corners on one line: every corner's two edges must span an area.
  for (int i = 0; i < 4; ++i) {
    const QPointF a = corners[(i + 3) % 4] - corners[i], b = corners[(i + 1) % 4] - corners[i];
    const double cross = a.x() * b.y() - a.y() * b.x();
    const double scale =
        std::max(1e-300, (std::abs(a.x()) + std::abs(a.y())) * (std::abs(b.x()) + std::abs(b.y())));
    if (std::abs(cross) <= 1e-12 * scale) return false;
  }
  const double d = Matrix().Determinant();
  return d != 0 && std::isfinite(d);
}

// The matrix is rebuilt on every call.
QPointF ProjectiveTransformation::Transform(const QPointF& p) const { return Matrix().Map(p); }

QPointF ProjectiveTransformation::ReverseTransform(const QPointF& p) const {
  return IsValid() ? Matrix().Inverted().Map(p) : p;
}

// The corners are the image of srcRect's corners, so their box needs no mapping.
QRectF ProjectiveTransformation::GetTransformedBounds() const { return BoundsOf(corners, 4); }

void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const AffineTransformation& t) {
  DrawTransformed(dst, src, t, QRect(0, 0, dst.Width(), dst.Height()));
}

void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const AffineTransformation& t,
                     const QRect& clip) {
  if (dst.Empty() || src.Empty() || !t.IsInvertible()) return;
  // Blend mode at master alpha 0 would leave every pixel unchanged.
  if (src.drawMode == DrawMode::Blend && src.masterAlpha == 0) return;
  const QRectF bounds =
      t.GetTransformedBounds(QRectF(0, 0, src.Width(), src.Height())).adjusted(-1, -1, 1, 1);
  const QRect area =
      TouchedPixels(bounds, QRect(0, 0, dst.Width(), dst.Height()).intersected(clip));
  if (area.isEmpty()) return;
  const Matrix3 inv = t.Matrix().Inverted();
  const DrawMode mode = src.drawMode;
  const uint32_t master = src.masterAlpha;
  const Sampler sample(src);
  // Source index coordinates (pixel centres at whole numbers) of target pixel centres.
  const double du = inv.m[0][0], dv = inv.m[1][0];
  const double work = double(area.width()) * area.height();
  ForEachBand(area.height(), work, [&](int from, int to) {
    for (int y = area.top() + from; y < area.top() + to; ++y) {
      const double cy = y + 0.5;
      // The source position of the pixel centre at x = 0, minus 0.5 to move into index space.
      // Under the identity, for example, x = 3 has centre 3.5 and maps to u = 3.
      const double u0 = inv.m[0][0] * 0.5 + inv.m[0][1] * cy + inv.m[0][2] - 0.5;
      const double v0 = inv.m[1][0] * 0.5 + inv.m[1][1] * cy + inv.m[1][2] - 0.5;
      // QRect::right() is inclusive, so the span is [x0, x1] inclusive.
      double x0 = area.left(), x1 = area.right();
      // The limits match the Sampler's own acceptance range, (−1, w) and (−1, h).
      NarrowSpan(u0, du, -1.0, src.Width(), x0, x1);
      NarrowSpan(v0, dv, -1.0, src.Height(), x0, x1);
      if (x1 < x0) continue;
      Color32* row = dst.ScanLine(y);
      for (int x = int(x0); x <= int(x1); ++x)
        Put(row[x], sample(u0 + x * du, v0 + x * dv), mode, master);
    }
  });
}

void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const ProjectiveTransformation& t) {
  DrawTransformed(dst, src, t, QRect(0, 0, dst.Width(), dst.Height()));
}

void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const ProjectiveTransformation& t,
                     const QRect& clip) {
  if (dst.Empty() || src.Empty() || !t.IsValid()) return;
  if (src.drawMode == DrawMode::Blend && src.masterAlpha == 0) return;
  // Projective images can be unbounded, so the whole clipped area is scanned, and points outside
  // the source are rejected per pixel.
  const QRect area = QRect(0, 0, dst.Width(), dst.Height()).intersected(clip);
  if (area.isEmpty()) return;
  Matrix3 inv = t.Matrix().Inverted();
  // A homography is defined up to a factor; pick the sign that gives points inside the picture a
  // positive third coordinate, so the horizon test below knows which side is which.
  const QPointF inside = t.Transform(t.srcRect.center());
  if (inv.m[2][0] * inside.x() + inv.m[2][1] * inside.y() + inv.m[2][2] < 0)
    for (auto& r : inv.m)
      for (double& v : r) v = -v;
  const DrawMode mode = src.drawMode;
  const uint32_t master = src.masterAlpha;
  const Sampler sample(src);
  // The homogeneous coordinates change linearly along a row, so they are stepped by addition and
  // divided per pixel.
  const double dX = inv.m[0][0], dY = inv.m[1][0], dW = inv.m[2][0];
  const double work = double(area.width()) * area.height();
  ForEachBand(area.height(), work, [&](int from, int to) {
    for (int y = area.top() + from; y < area.top() + to; ++y) {
      const double cy = y + 0.5;
      double X = inv.m[0][0] * (area.left() + 0.5) + inv.m[0][1] * cy + inv.m[0][2];
      double Y = inv.m[1][0] * (area.left() + 0.5) + inv.m[1][1] * cy + inv.m[1][2];
      double W = inv.m[2][0] * (area.left() + 0.5) + inv.m[2][1] * cy + inv.m[2][2];
      Color32* row = dst.ScanLine(y);
      for (int x = area.left(); x <= area.right(); ++x, X += dX, Y += dY, W += dW) {
        // Points beyond the horizon (W of the wrong sign or zero) come from nowhere in the source.
        if (!(W > 0)) continue;
        const double k = 1.0 / W;
        // Divides out W, then subtracts 0.5 into index space, as in the affine path.
        Put(row[x], sample(X * k - 0.5, Y * k - 0.5), mode, master);
      }
    }
  });
}

}  // namespace tessello
