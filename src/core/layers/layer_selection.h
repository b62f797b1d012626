#pragma once
// The layers chosen on the canvas, as in other layer editors: an ordered set, in the order they
// were chosen, and the primary one among them, always the last, which the side panels and the
// one-layer commands (replace, the caption's panel, the frame's handles) work on. A click chooses
// one layer, Ctrl+click adds one or takes it out, a band drawn on empty canvas chooses those it
// touches. Choosing changes nothing in the project itself.

#include <vector>

#include "core/layers/layer.h"

namespace tessello {

class LayerStack;

class LayerSelection {
 public:
  const std::vector<Layer*>& Layers() const { return layers_; }
  // The last of them, or none when nothing is chosen.
  Layer* Primary() const { return primary_; }
  bool Contains(const Layer* layer) const;
  bool Empty() const { return layers_.empty(); }

  // Each returns whether the set or its primary changed.
  // Only this layer (none: nothing at all).
  bool Set(Layer* layer);
  // Only these, the primary among them (the last when it is not one of them).
  bool Set(const std::vector<Layer*>& layers, Layer* primary);
  // A chosen layer is taken out, another one is added and becomes the primary.
  bool Toggle(Layer* layer);
  // These are added after the chosen ones; the last becomes the primary.
  bool Add(const std::vector<Layer*>& layers);
  // The layer leaves the set (it leaves the stack); the last chosen of the rest becomes primary.
  bool Remove(const Layer* layer);
  // A chosen layer becomes the primary (it moves to the end); false for one not chosen.
  bool MakePrimary(Layer* layer);

 private:
  std::vector<Layer*> layers_;
  Layer* primary_ = nullptr;
};

// The layers among `layers` that are in the stack, bottom first.
std::vector<Layer*> InStackOrder(const LayerStack& stack, const std::vector<Layer*>& layers);

// The layers of the stack that receive the mouse and whose place touches the rectangle, bottom
// first: what a band drawn over the canvas chooses.
std::vector<Layer*> LayersTouching(const LayerStack& stack, const FloatRect& band);

// Whether a z-order command has anything to do: some chosen layer has one not chosen above it
// (raise) or below it (lower).
bool CanRaise(const LayerStack& stack, const std::vector<Layer*>& chosen);
bool CanLower(const LayerStack& stack, const std::vector<Layer*>& chosen);

}  // namespace tessello
