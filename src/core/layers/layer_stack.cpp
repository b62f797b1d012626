/*
 * Holds the layers as owning pointers in a vector, index 0 at the bottom, and moves one by taking
 * it out and inserting it again. The z-order helpers find the layer by pointer and turn each
 * command into a target index for that single move.
 */
#include "core/layers/layer_stack.h"

#include <algorithm>

namespace tessello {

int LayerStack::IndexOf(const Layer* layer) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].get() == layer) return int(i);
  return -1;
}

// An out-of-range index is clamped, so Insert(-1, ...) puts the layer at the bottom and any index
// past Count() puts it on top.
Layer* LayerStack::Insert(int index, std::unique_ptr<Layer> layer) {
  index = std::clamp(index, 0, Count());
  Layer* raw = layer.get();
  layers_.insert(layers_.begin() + index, std::move(layer));
  return raw;
}

std::unique_ptr<Layer> LayerStack::Take(int index) {
  std::unique_ptr<Layer> layer = std::move(layers_[size_t(index)]);
  layers_.erase(layers_.begin() + index);
  return layer;
}

// After Take the stack is one shorter and `to` counts in the shortened stack; e.g. in A, B, C
// moving 0 to 2 gives B, C, A.
void LayerStack::Move(int from, int to) {
  if (from == to) return;
  auto layer = Take(from);
  Insert(to, std::move(layer));
}

Layer* LayerStack::HitTest(float x, float y) const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const Layer& l = **it;
    if (l.visible && l.receivesMouse && l.location.Contains(x, y)) return it->get();
  }
  return nullptr;
}

int LayerStack::ImageLayerCount() const {
  return int(std::count_if(layers_.begin(), layers_.end(),
                           [](const auto& l) { return l->Kind() == LayerKind::Image; }));
}

int LayerStack::VisibleImageLayerCount() const {
  return int(std::count_if(layers_.begin(), layers_.end(), [](const auto& l) {
    return l->Kind() == LayerKind::Image && l->visible;
  }));
}

namespace {
bool MoveTo(LayerStack& stack, const Layer* layer, int target) {
  const int i = stack.IndexOf(layer);
  if (i < 0 || target < 0 || target >= stack.Count() || target == i) return false;
  stack.Move(i, target);
  return true;
}
}  // namespace

// For a layer not in the stack the target is -1 + 1 = 0, but MoveTo still returns false because it
// checks the layer's own index first.
bool MoveLayerUp(LayerStack& stack, const Layer* layer) {
  return MoveTo(stack, layer, stack.IndexOf(layer) + 1);
}
bool MoveLayerDown(LayerStack& stack, const Layer* layer) {
  const int i = stack.IndexOf(layer);
  return i > 0 && MoveTo(stack, layer, i - 1);
}
bool BringLayerToFront(LayerStack& stack, const Layer* layer) {
  return MoveTo(stack, layer, stack.Count() - 1);
}
bool SendLayerToBack(LayerStack& stack, const Layer* layer) { return MoveTo(stack, layer, 0); }

}  // namespace tessello
