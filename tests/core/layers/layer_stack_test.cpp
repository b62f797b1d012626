/*
 * Checks that the stack's z-order helpers move a single layer and keep the others in their
 * relative order, returning false when the layer cannot move or is not in the stack. Also checks
 * that HitTest takes the topmost layer that is both visible and receives the mouse.
 */
#include "core/layers/layer_stack.h"

#include <gtest/gtest.h>

#include "core/layers/image_layer.h"

namespace tessello {
namespace {

// Three photo layers 0, 1, 2 (bottom to top), overlapping at (50, 50).
struct Stack3 : ::testing::Test {
  LayerStack s;
  ImageLayer* l[3];
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto layer = std::make_unique<ImageLayer>();
      layer->FileName = QString::number(i);
      // With offsets of 0, 10 and 20, the point (50, 50) falls in all three layers and x = 5 falls
      // only in layer 0.
      layer->location = FloatRect{float(i * 10), 0, float(100 + i * 10), 100};
      l[i] = s.Add(std::move(layer));
    }
  }
  QString Order() const {
    QString o;
    // Concatenates the FileNames from bottom to top, so "120" means layer 0 is now on top.
    for (int i = 0; i < s.Count(); ++i) o += static_cast<ImageLayer*>(s.At(i))->FileName;
    return o;
  }
};

TEST_F(Stack3, ZOrderMovesOneLayerAndKeepsTheRest) {
  EXPECT_TRUE(BringLayerToFront(s, l[0]));
  EXPECT_EQ(Order(), "120");
  EXPECT_FALSE(MoveLayerUp(s, l[0]));  // already on top
  EXPECT_TRUE(SendLayerToBack(s, l[0]));
  EXPECT_EQ(Order(), "012");
  EXPECT_FALSE(MoveLayerDown(s, l[0]));
  EXPECT_TRUE(MoveLayerUp(s, l[0]));
  EXPECT_EQ(Order(), "102");
  EXPECT_TRUE(MoveLayerDown(s, l[2]));
  EXPECT_EQ(Order(), "120");
  ImageLayer stranger;
  EXPECT_FALSE(BringLayerToFront(s, &stranger));
}

TEST_F(Stack3, HitTestTakesTheTopmostVisibleLayerThatListens) {
  EXPECT_EQ(s.HitTest(50, 50), l[2]);
  l[2]->visible = false;
  EXPECT_EQ(s.HitTest(50, 50), l[1]);
  l[1]->receivesMouse = false;
  EXPECT_EQ(s.HitTest(50, 50), l[0]);
  EXPECT_EQ(s.HitTest(5, 50), l[0]);  // only the bottom layer reaches x = 5
  EXPECT_EQ(s.HitTest(500, 50), nullptr);
  // Only hiding lowers the visible count; l[1] refusing the mouse still counts as visible.
  EXPECT_EQ(s.VisibleImageLayerCount(), 2);
  EXPECT_EQ(s.ImageLayerCount(), 3);
}

}  // namespace
}  // namespace tessello
