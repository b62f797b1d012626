/*
 * Undo steps for layer edits. Each step keeps the document's modified flag from before and after
 * its edit. Undo applies the step backward, redo applies it forward, and the history's Restored
 * gets back the affected layer, or null, together with the flag to restore. Four kinds of step
 * exist: a layer's state is swapped with a kept copy, a layer is inserted or taken out, a layer is
 * moved between two indexes, or the whole layer stack is exchanged after a rebuild.
 */
#include "gui/mainwindow/undo/layer_edits.h"

#include "core/engine/collage_document.h"
#include "gui/mainwindow/undo/layer_snapshot.h"
#include "gui/mainwindow/undo/undo_history.h"

namespace tessello {

// modifiedAfter is read from the document when the step is made; Absorb may replace it later.
LayerEdit::LayerEdit(UndoHistory& history, bool before)
    : modifiedBefore(before), modifiedAfter(history.Document().Modified), history_(history) {}

void LayerEdit::undo() { history_.Restored(Apply(false), modifiedBefore); }

void LayerEdit::redo() {
  // The first redo call is skipped, because the edit is already in place when the step is made.
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  history_.Restored(Apply(true), modifiedAfter);
}

LayerStateEdit::LayerStateEdit(UndoHistory& history, bool before, Layer* layer,
                               std::unique_ptr<Layer> kept, bool withBitmap)
    : LayerEdit(history, before), layer_(layer), kept_(std::move(kept)), withBitmap_(withBitmap) {}

// Merges a later edit of the same layer into this step. If this step kept no pixels but the later
// one did, those pixels are taken over, so undo restores them too.
void LayerStateEdit::Absorb(std::unique_ptr<Layer> keptBitmapSource, bool withBitmap,
                            bool modified) {
  // This step's copy is the older state; only pixels it did not keep come from the later one.
  if (withBitmap && !withBitmap_) {
    kept_->bitmap = std::move(keptBitmapSource->bitmap);
    withBitmap_ = true;
  }
  modifiedAfter = modified;
}

Layer* LayerStateEdit::Apply(bool) {
  // A swap is its own inverse, so the same call serves undo and redo and the direction is ignored.
  SwapLayerState(*layer_, *kept_, withBitmap_);
  return layer_;
}

LayerPresenceEdit::LayerPresenceEdit(UndoHistory& history, bool before, Layer* layer, int index,
                                     std::unique_ptr<Layer> removed)
    : LayerEdit(history, before),
      layer_(layer),
      index_(index),
      addedByEdit_(!removed),
      held_(std::move(removed)) {}

Layer* LayerPresenceEdit::Apply(bool forward) {
  LayerStack& stack = history_.Document().layers;
  // addedByEdit_ is true when no removed layer was given. So redo of an add, or undo of a removal,
  // inserts the held layer at index_; the other two cases take it out again.
  if (forward == addedByEdit_) {
    stack.Insert(index_, std::move(held_));
    return layer_;
  }
  // The layer is deselected before it leaves the stack. held_ then owns it, so layer_ still points
  // at a live object.
  history_.Deselect(layer_);
  held_ = stack.Take(stack.IndexOf(layer_));
  return nullptr;
}

LayerOrderEdit::LayerOrderEdit(UndoHistory& history, bool before, Layer* layer, int from, int to)
    : LayerEdit(history, before), layer_(layer), from_(from), to_(to) {}

Layer* LayerOrderEdit::Apply(bool forward) {
  // Backward swaps the indexes: a step from 2 to 5 moves index 2 to 5 on redo and index 5 to 2 on
  // undo.
  history_.Document().layers.Move(forward ? from_ : to_, forward ? to_ : from_);
  return layer_;
}

RebuildEdit::RebuildEdit(UndoHistory& history, bool before,
                         std::vector<std::unique_ptr<Layer>> kept, const TCollageset& builtBefore,
                         bool flating, const QString& imagesStatus)
    : LayerEdit(history, before),
      kept_(std::move(kept)),
      builtBefore_(builtBefore),
      builtAfter_(history.Document().settings),
      flating_(flating),
      imagesStatus_(imagesStatus) {}

Layer* RebuildEdit::Apply(bool forward) {
  CollageDocument& doc = history_.Document();
  history_.Deselect(doc.Selection());
  std::vector<std::unique_ptr<Layer>> shown;
  while (doc.layers.Count() > 0) shown.push_back(doc.layers.Take(0));
  // The stack that goes aside lets go of its photos before the other one reads its own.
  ReleaseRereadable(shown);
  // The layers coming back read their photos with the settings of the direction taken: builtAfter_
  // on redo, builtBefore_ on undo.
  const QStringList failed = ReadAgain(kept_, forward ? builtAfter_ : builtBefore_);
  for (std::unique_ptr<Layer>& layer : kept_) doc.layers.Add(std::move(layer));
  // The layers taken off become the kept set, and the flag and status swaps go back the same way,
  // so the next Apply reverses this one.
  kept_ = std::move(shown);
  std::swap(doc.Flating, flating_);
  std::swap(doc.imagesStatus, imagesStatus_);
  history_.ReportUnreadable(failed);
  return nullptr;
}

}  // namespace tessello
