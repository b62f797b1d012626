/*
 * Keeps the chosen layers as a vector without nulls or repeats whose last element is the primary,
 * plus helpers that compare a list of layers with a LayerStack. Each changing method either goes
 * through Set or keeps that rule itself, and returns whether anything changed. Membership is
 * tested by linear search.
 */
#include "core/layers/layer_selection.h"

#include <algorithm>

#include "core/layers/layer_stack.h"

namespace tessello {

namespace {
bool Holds(const std::vector<Layer*>& layers, const Layer* layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}
}  // namespace

bool LayerSelection::Contains(const Layer* layer) const { return layer && Holds(layers_, layer); }

bool LayerSelection::Set(Layer* layer) {
  if (!layer) return Set(std::vector<Layer*>{}, nullptr);
  return Set(std::vector<Layer*>{layer}, layer);
}

// Nulls and repeats are dropped, keeping first places; e.g. {A, B, A} with primary A gives {B, A},
// and with primary C, which is not among them, gives {A, B} with B as primary.
bool LayerSelection::Set(const std::vector<Layer*>& layers, Layer* primary) {
  std::vector<Layer*> unique;
  for (Layer* l : layers)
    if (l && !Holds(unique, l)) unique.push_back(l);
  // The primary is kept last, so the order of the set says which one it is.
  if (Holds(unique, primary)) {
    unique.erase(std::find(unique.begin(), unique.end(), primary));
    unique.push_back(primary);
  }
  primary = unique.empty() ? nullptr : unique.back();
  if (unique == layers_ && primary == primary_) return false;
  layers_ = std::move(unique);
  primary_ = primary;
  return true;
}

// Taking a layer out goes through Remove, so the primary passes to the new last layer; an added
// layer is not yet held, so appending it adds no repeat.
bool LayerSelection::Toggle(Layer* layer) {
  if (!layer) return false;
  if (Contains(layer)) return Remove(layer);
  layers_.push_back(layer);
  primary_ = layer;
  return true;
}

// Layers already chosen keep their first place; e.g. {A, B} plus {A, C} gives {A, B, C} with C
// primary, and an empty list keeps the current primary.
bool LayerSelection::Add(const std::vector<Layer*>& layers) {
  std::vector<Layer*> all = layers_;
  all.insert(all.end(), layers.begin(), layers.end());
  Layer* primary = layers.empty() ? primary_ : layers.back();
  return Set(all, primary);
}

bool LayerSelection::Remove(const Layer* layer) {
  const auto it = std::find(layers_.begin(), layers_.end(), layer);
  if (!layer || it == layers_.end()) return false;
  layers_.erase(it);
  if (primary_ == layer) primary_ = layers_.empty() ? nullptr : layers_.back();
  return true;
}

bool LayerSelection::MakePrimary(Layer* layer) {
  if (!Contains(layer) || primary_ == layer) return false;
  return Set(layers_, layer);
}

std::vector<Layer*> InStackOrder(const LayerStack& stack, const std::vector<Layer*>& layers) {
  std::vector<Layer*> ordered;
  for (int i = 0; i < stack.Count(); ++i)
    if (Holds(layers, stack.At(i))) ordered.push_back(stack.At(i));
  return ordered;
}

// The band is normalised first, so it may be drawn in any direction; edges are inclusive, so a
// layer that only meets the band's edge counts.
std::vector<Layer*> LayersTouching(const LayerStack& stack, const FloatRect& band) {
  const float left = std::min(band.left, band.right), right = std::max(band.left, band.right);
  const float top = std::min(band.top, band.bottom), bottom = std::max(band.top, band.bottom);
  std::vector<Layer*> touched;
  for (int i = 0; i < stack.Count(); ++i) {
    Layer* l = stack.At(i);
    const FloatRect& r = l->location;
    if (l->visible && l->receivesMouse && r.left <= right && left <= r.right && r.top <= bottom &&
        top <= r.bottom)
      touched.push_back(l);
  }
  return touched;
}

// Walks from the top down; e.g. bottom to top A, B, C with A chosen: C sets the flag and A is
// found below it, so true; with only C chosen, false.
bool CanRaise(const LayerStack& stack, const std::vector<Layer*>& chosen) {
  // Some chosen layer lies under one that is not chosen.
  bool unchosenAbove = false;
  for (int i = stack.Count() - 1; i >= 0; --i) {
    if (!Holds(chosen, stack.At(i)))
      unchosenAbove = true;
    else if (unchosenAbove)
      return true;
  }
  return false;
}

bool CanLower(const LayerStack& stack, const std::vector<Layer*>& chosen) {
  bool unchosenBelow = false;
  for (int i = 0; i < stack.Count(); ++i) {
    if (!Holds(chosen, stack.At(i)))
      unchosenBelow = true;
    else if (unchosenBelow)
      return true;
  }
  return false;
}

}  // namespace tessello
