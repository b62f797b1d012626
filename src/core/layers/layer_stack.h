#pragma once
// The canvas's ordered layers: index 0 at the bottom, each layer drawn over every lower one; a
// new layer goes on top. The stack owns its layers. It holds photo and text layers only; the
// selection frame is drawn by the view above them, so "the top" here is directly under it.

#include <memory>
#include <vector>

#include "core/layers/layer.h"

namespace tessello {

class LayerStack {
 public:
  int Count() const { return int(layers_.size()); }
  Layer* At(int index) const { return layers_[size_t(index)].get(); }
  // -1 when the layer is not in the stack.
  int IndexOf(const Layer* layer) const;

  // Appends on top and returns the layer.
  template <class T>
  T* Add(std::unique_ptr<T> layer) {
    T* raw = layer.get();
    layers_.push_back(std::move(layer));
    return raw;
  }
  // Inserts at index (clamped to 0 .. Count()).
  Layer* Insert(int index, std::unique_ptr<Layer> layer);
  std::unique_ptr<Layer> Take(int index);
  // Moves the layer at `from` to `to`; the layers between shift by one place.
  void Move(int from, int to);
  void Clear() { layers_.clear(); }

  // The topmost visible layer that receives the mouse and whose location holds the point
  // (transparent pixels count), or none.
  Layer* HitTest(float x, float y) const;

  // Counts of photo layers: all, and the visible ones.
  int ImageLayerCount() const;
  int VisibleImageLayerCount() const;

 private:
  std::vector<std::unique_ptr<Layer>> layers_;
};

// Z-order of one layer; each returns false (and changes nothing) when the layer cannot move that
// way or is not in the stack.
bool MoveLayerUp(LayerStack& stack, const Layer* layer);
bool MoveLayerDown(LayerStack& stack, const Layer* layer);
bool BringLayerToFront(LayerStack& stack, const Layer* layer);
bool SendLayerToBack(LayerStack& stack, const Layer* layer);

}  // namespace tessello
