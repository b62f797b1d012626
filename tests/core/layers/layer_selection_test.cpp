/*
 * Checks LayerSelection's bookkeeping, and the free functions that query a stack for a selection,
 * on a fixed stack of four overlapping photo layers. The selection keeps layers in the order they
 * were chosen, with the primary last. Each change reports whether anything actually changed.
 */
#include "core/layers/layer_selection.h"

#include <gtest/gtest.h>

#include "core/layers/image_layer.h"
#include "core/layers/layer_stack.h"

namespace tessello {
namespace {

// Four photo layers a, b, c, d bottom to top, 100 wide, each 50 to the right of the one below.
struct Chosen : ::testing::Test {
  LayerStack stack;
  Layer *a, *b, *c, *d;
  void SetUp() override {
    Layer** into[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      // Layer i spans x from 50 * i to 50 * i + 100, so a covers 0 to 100, b 50 to 150, c 100 to
      // 200 and d 150 to 250.
      layer->location = FloatRect{float(50 * i), 0, float(50 * i + 100), 100};
      *into[i] = stack.Add(std::move(layer));
    }
  }
};

TEST_F(Chosen, ThePrimaryIsTheLastChosenAndEveryChangeIsReported) {
  LayerSelection s;
  EXPECT_TRUE(s.Set(b));
  EXPECT_FALSE(s.Set(b)) << "nothing changed";
  EXPECT_TRUE(s.Toggle(d));
  EXPECT_TRUE(s.Toggle(a));
  EXPECT_EQ(s.Layers(), (std::vector<Layer*>{b, d, a}));
  EXPECT_EQ(s.Primary(), a);
  EXPECT_TRUE(s.MakePrimary(b));
  EXPECT_EQ(s.Layers(), (std::vector<Layer*>{d, a, b}));
  EXPECT_FALSE(s.MakePrimary(c)) << "not chosen";
  EXPECT_TRUE(s.Toggle(b));  // the primary out: the one chosen before it leads
  EXPECT_EQ(s.Primary(), a);
  EXPECT_FALSE(s.Remove(c));
  // Add returns true because c is appended, even though a was already chosen.
  EXPECT_TRUE(s.Add({a, c}));  // a again is no second entry
  EXPECT_EQ(s.Layers(), (std::vector<Layer*>{d, a, c}));
  // Duplicates and nullptr are dropped and the named primary b goes last, so {b, c, b, nullptr}
  // leaves c then b.
  EXPECT_TRUE(s.Set(std::vector<Layer*>{b, c, b, nullptr}, b));
  EXPECT_EQ(s.Layers(), (std::vector<Layer*>{c, b}));
  EXPECT_TRUE(s.Remove(b));
  EXPECT_TRUE(s.Remove(c));
  EXPECT_TRUE(s.Empty());
  EXPECT_EQ(s.Primary(), nullptr);
  EXPECT_FALSE(s.Set(nullptr));
}

TEST_F(Chosen, ABandTouchesLayersFromAnyCornerAndSkipsHiddenOnes) {
  // The band's corners are swapped (x 90 to 60, y 150 to 50), yet it still meets a and b, which
  // both cover x 60 to 90.
  EXPECT_EQ(LayersTouching(stack, FloatRect{90, 150, 60, 50}), (std::vector<Layer*>{a, b}));
  // d's right edge lies at 250, exactly where the band begins, so touching an edge counts.
  EXPECT_EQ(LayersTouching(stack, FloatRect{250, 0, 300, 10}), (std::vector<Layer*>{d}));
  EXPECT_TRUE(LayersTouching(stack, FloatRect{0, 101, 400, 200}).empty());
  c->visible = false;
  b->receivesMouse = false;
  EXPECT_EQ(LayersTouching(stack, FloatRect{0, 0, 400, 100}), (std::vector<Layer*>{a, d}));
  EXPECT_EQ(InStackOrder(stack, {d, a, c}), (std::vector<Layer*>{a, c, d}));
}

TEST_F(Chosen, ZOrderIsPossibleWhileALayerNotChosenLiesOverOrUnder) {
  struct Case {
    std::vector<Layer*> chosen;
    bool raise, lower;
  };
  const Case cases[] = {
      {{}, false, false},           {{a}, true, false},    {{d}, false, true},
      {{c, d}, false, true},        {{a, b}, true, false}, {{a, d}, true, true},
      {{a, b, c, d}, false, false},
  };
  for (const Case& k : cases) {
    // {a, d} can move both ways because b and c lie between them; with all four chosen, no
    // unchosen layer is left to pass.
    EXPECT_EQ(CanRaise(stack, k.chosen), k.raise) << k.chosen.size();
    EXPECT_EQ(CanLower(stack, k.chosen), k.lower) << k.chosen.size();
  }
}

}  // namespace
}  // namespace tessello
