#include "gui/canvas/selection_rules.h"

#include <gtest/gtest.h>

namespace tessello {
namespace {

TEST(AspectRule, KeepsProportionsWithItsRounding) {
  const FloatRect old{0, 0, 200, 100};
  struct Case {
    DragKind kind;
    FloatRect proposed;
    FloatRect expected;
  };
  const Case cases[] = {
      // Width drives: bottom = top + round(w * H0 / W0 + 0.5), halves to even.
      {DragKind::Right, {0, 0, 300, 100}, {0, 0, 300, 150}},  // round(150.5) = 150
      {DragKind::Right, {0, 0, 302, 100}, {0, 0, 302, 152}},  // round(151.5) = 152
      {DragKind::Left, {-100, 0, 200, 100}, {-100, 0, 200, 150}},
      {DragKind::BottomRight, {0, 0, 100, 90}, {0, 0, 100, 50}},
      // Top corners move the top edge instead.
      {DragKind::TopLeft, {100, 10, 200, 100}, {100, 50, 200, 100}},
      // Height drives: right = left + round(h * W0 / H0).
      {DragKind::Bottom, {0, 0, 200, 150}, {0, 0, 300, 150}},
      {DragKind::Top, {0, 50, 200, 100}, {0, 50, 100, 100}},
      // A move is left as proposed.
      {DragKind::Move, {10, 10, 210, 110}, {10, 10, 210, 110}},
  };
  for (const Case& c : cases) {
    FloatRect p = c.proposed;
    ApplyAspectRule(c.kind, old, p);
    EXPECT_EQ(p, c.expected) << int(c.kind);
  }
}

TEST(AspectRule, ZeroSizedLayerIsLeftAsProposed) {
  for (FloatRect old : {FloatRect{5, 5, 5, 50}, FloatRect{5, 5, 50, 5}}) {
    FloatRect p{5, 5, 80, 80};
    ApplyAspectRule(DragKind::Right, old, p);
    ApplyAspectRule(DragKind::Bottom, old, p);
    EXPECT_EQ(p, (FloatRect{5, 5, 80, 80}));
  }
}

}  // namespace
}  // namespace tessello
