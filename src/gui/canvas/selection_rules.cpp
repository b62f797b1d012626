/*
 * Reshapes the rectangle a frame drag proposes. ProposeDrag moves the dragged edges of the
 * starting rectangle by the pointer offset, and ApplyAspectRule then rewrites one edge of that
 * proposal so its proportions match the starting rectangle. The caller runs them in that order,
 * passing the same DragKind and the same starting rectangle to both.
 */
#include "gui/canvas/selection_rules.h"

#include "core/support/rounding.h"

namespace tessello {

void ApplyAspectRule(DragKind kind, const FloatRect& old, FloatRect& p) {
  if (kind == DragKind::None || kind == DragKind::Move) return;
  const float w0 = old.right - old.left;
  const float h0 = old.bottom - old.top;
  if (!(w0 > 0) || !(h0 > 0)) return;
  const float w = p.right - p.left;
  const float h = p.bottom - p.top;
  switch (kind) {
    case DragKind::Left:
    case DragKind::Right:
    case DragKind::BottomLeft:
    case DragKind::BottomRight:
      // The height follows the width. With an old rectangle of 100 × 50 and a new width of 121,
      // 121·50/100 + 0.5 = 61.0, which rounds to 61; a width of 120 gives 60.5, which rounds half
      // to even to 60.
      p.bottom = p.top + RoundHalfEven(double(w) * h0 / w0 + 0.5);
      break;
    case DragKind::TopLeft:
    case DragKind::TopRight:
      p.top = p.bottom - RoundHalfEven(double(w) * h0 / w0 + 0.5);
      break;
    case DragKind::Top:
    case DragKind::Bottom:
      p.right = p.left + RoundHalfEven(double(h) * w0 / h0);
      break;
    default:
      break;
  }
}

FloatRect ProposeDrag(DragKind kind, const FloatRect& o, float dx, float dy) {
  FloatRect r = o;
  switch (kind) {
    case DragKind::Move:
      r.left += dx;
      r.right += dx;
      r.top += dy;
      r.bottom += dy;
      break;
    case DragKind::Left:
      r.left += dx;
      break;
    case DragKind::Right:
      r.right += dx;
      break;
    case DragKind::Top:
      r.top += dy;
      break;
    case DragKind::Bottom:
      r.bottom += dy;
      break;
    case DragKind::TopLeft:
      r.left += dx;
      r.top += dy;
      break;
    case DragKind::TopRight:
      r.right += dx;
      r.top += dy;
      break;
    case DragKind::BottomLeft:
      r.left += dx;
      r.bottom += dy;
      break;
    case DragKind::BottomRight:
      r.right += dx;
      r.bottom += dy;
      break;
    case DragKind::None:
      break;
  }
  return r;
}

}  // namespace tessello
