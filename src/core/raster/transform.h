#pragma once
// Affine and projective (four-corner) transformations of the plane, and drawing a bitmap through
// one of them.
//
// Coordinates are continuous pixel coordinates with y pointing down: pixel (i, j) covers
// [i, i + 1) × [j, j + 1), so the rectangle (0, 0, W, H) is exactly a W × H bitmap.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "core/raster/bitmap32.h"

namespace tessello {

// A 3 × 3 matrix acting on column vectors (x, y, 1).
struct Matrix3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  static Matrix3 Identity() { return {}; }
  // this × o: the result applies o first, then this.
  Matrix3 operator*(const Matrix3& o) const;
  double Determinant() const;
  // The inverse, or nothing useful when the determinant is zero (check Determinant first).
  Matrix3 Inverted() const;
  // The point mapped through the matrix, divided by its third coordinate.
  QPointF Map(const QPointF& p) const;
};

class AffineTransformation {
 public:
  // The rectangle GetTransformedBounds() reports on; (0, 0, 0, 0) until set.
  QRectF srcRect;

  // Back to the identity.
  void Clear() { matrix_ = Matrix3(); }
  // Adds a rotation by `degrees` about (cx, cy) after what is already there. Positive angles turn
  // counter-clockwise on the screen (the y axis points down).
  void Rotate(double cx, double cy, double degrees);
  // Adds a shift by (dx, dy) after what is already there.
  void Translate(double dx, double dy);
  // Adds a scaling about the origin after what is already there.
  void Scale(double sx, double sy);

  QPointF Transform(const QPointF& p) const { return matrix_.Map(p); }
  // The source point that lands on p; p itself when the transformation cannot be inverted.
  QPointF ReverseTransform(const QPointF& p) const;
  // The smallest axis-aligned rectangle holding the transformed source rectangle.
  QRectF GetTransformedBounds() const { return GetTransformedBounds(srcRect); }
  QRectF GetTransformedBounds(const QRectF& rect) const;
  bool IsInvertible() const;
  const Matrix3& Matrix() const { return matrix_; }

 private:
  Matrix3 matrix_;
};

// Maps the corners of `srcRect`, in the order top-left, top-right, bottom-right, bottom-left, onto
// four points; straight lines stay straight and the rest follows by perspective.
class ProjectiveTransformation {
 public:
  QRectF srcRect;
  QPointF corners[4];  // where the top-left, top-right, bottom-right and bottom-left corners go

  void SetCorners(const QPointF& topLeft, const QPointF& topRight, const QPointF& bottomRight,
                  const QPointF& bottomLeft);
  // True when the source rectangle has an area and the four points make a mapping that can be
  // undone (no three of them on one line).
  bool IsValid() const;
  QPointF Transform(const QPointF& p) const;
  QPointF ReverseTransform(const QPointF& p) const;
  // The smallest axis-aligned rectangle holding the four corners (which holds the whole image of
  // the source rectangle when the four points make a convex shape, as every caller's do).
  QRectF GetTransformedBounds() const;
  // Source coordinates to target coordinates; the identity when not IsValid().
  Matrix3 Matrix() const;
};

// Draws `src` into `dst` through the transformation, by inverse mapping: the centre of every
// target pixel is mapped back into the source and the source is sampled there bilinearly, with
// everything outside the source transparent, so the picture's edges fade out over one pixel
// instead of showing stairs. The samples are put onto `dst` by src's draw mode and master alpha;
// target pixels whose sample is fully transparent are left alone. Only pixels inside `dst`, the
// transformed bounds and `clip` are visited. A transformation that cannot be inverted draws
// nothing.
void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const AffineTransformation& t);
void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const AffineTransformation& t,
                     const QRect& clip);
void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const ProjectiveTransformation& t);
void DrawTransformed(Bitmap32& dst, const Bitmap32& src, const ProjectiveTransformation& t,
                     const QRect& clip);

}  // namespace tessello
