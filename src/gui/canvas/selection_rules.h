#pragma once
// How the selection frame reshapes a layer: the drag kinds and the rule that keeps a layer's
// proportions while one of its edges or corners is dragged.

#include "core/layers/layer.h"

namespace tessello {

// In the order the frame reports them.
enum class DragKind {
  None,
  Move,
  Left,
  Top,
  Right,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight
};

// Forces the proposed rectangle of a resize to the proportions of the old one; a move is left
// as proposed. A layer without width or height has no proportions to keep, so its proposal is
// left alone too.
void ApplyAspectRule(DragKind kind, const FloatRect& old, FloatRect& proposed);

// The rectangle a drag proposes: the old one with the dragged edges moved by (dx, dy).
FloatRect ProposeDrag(DragKind kind, const FloatRect& old, float dx, float dy);

}  // namespace tessello
