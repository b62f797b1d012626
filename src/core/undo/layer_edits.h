#pragma once
// The undo steps of the layer edits. Each is pushed after its edit was made, so the first redo,
// which QUndoStack runs on push, changes nothing. Each remembers the project's `Modified` on
// both sides, so undoing an edit that left it alone leaves it alone too.

#include <QUndoCommand>
#include <memory>
#include <vector>

#include "core/layers/layer.h"
#include "core/settings/collage_settings.h"

namespace tessello {

class UndoHistory;

class LayerEdit : public QUndoCommand {
 public:
  LayerEdit(UndoHistory& history, bool modifiedBefore);
  void undo() final;
  void redo() final;

  bool modifiedBefore;
  bool modifiedAfter;

 protected:
  friend class LayerGroupEdit;
  // After the stack was brought back and announced: the layers to choose again, when several.
  virtual void Rechoose() {}
  // Brings the stack to the state after the edit (forward) or before it; returns the layer to
  // select then, or none.
  virtual Layer* Apply(bool forward) = 0;
  UndoHistory& history_;

 private:
  bool pushed_ = false;
};

// One layer's own state changed: its place, its pixels, its caption. The kept copy and the layer
// exchange states on every undo and redo.
class LayerStateEdit : public LayerEdit {
 public:
  LayerStateEdit(UndoHistory& history, bool modifiedBefore, Layer* layer,
                 std::unique_ptr<Layer> kept, bool withBitmap);
  Layer* layer() const { return layer_; }
  const Layer& Kept() const { return *kept_; }
  // A later change of the same layer joins this step (the caption redrawn after its resize).
  void Absorb(std::unique_ptr<Layer> keptBitmapSource, bool withBitmap, bool modified);

 protected:
  Layer* Apply(bool forward) override;

 private:
  Layer* layer_;
  std::unique_ptr<Layer> kept_;
  bool withBitmap_;
};

// A layer added on top (paste, a new caption) or taken out (delete, cut). The step holds the
// layer while it is out of the stack.
class LayerPresenceEdit : public LayerEdit {
 public:
  // `removed` is the layer taken out at `index`, or none when `layer` was added there.
  LayerPresenceEdit(UndoHistory& history, bool modifiedBefore, Layer* layer, int index,
                    std::unique_ptr<Layer> removed);

 protected:
  Layer* Apply(bool forward) override;

 private:
  Layer* layer_;
  int index_;
  bool addedByEdit_;
  std::unique_ptr<Layer> held_;
};

class LayerOrderEdit : public LayerEdit {
 public:
  LayerOrderEdit(UndoHistory& history, bool modifiedBefore, Layer* layer, int from, int to);

 protected:
  Layer* Apply(bool forward) override;

 private:
  Layer* layer_;
  int from_, to_;
};

// A command on several chosen layers (deleted, pasted, moved in the stack, dragged or nudged
// together): the edits it made, one per layer, as one step.
class LayerGroupEdit : public LayerEdit {
 public:
  LayerGroupEdit(UndoHistory& history, bool modifiedBefore,
                 std::vector<std::unique_ptr<LayerEdit>> edits, std::vector<Layer*> chosen,
                 bool nudge);
  // A nudge of exactly these layers, which a further press of the same burst joins.
  bool IsNudgeOf(const std::vector<Layer*>& chosen) const;
  int Size() const { return int(edits_.size()); }

 protected:
  Layer* Apply(bool forward) override;
  void Rechoose() override;

 private:
  std::vector<std::unique_ptr<LayerEdit>> edits_;
  std::vector<Layer*> chosen_;
  bool nudge_;
};

// A rebuild of the collage: the whole other stack is kept, its photos as file, place and turn
// only where they can be read again, with the settings each stack was built under.
class RebuildEdit : public LayerEdit {
 public:
  RebuildEdit(UndoHistory& history, bool modifiedBefore, std::vector<std::unique_ptr<Layer>> kept,
              const CollageSettings& builtBefore, bool flating, const QString& imagesStatus);
  const std::vector<std::unique_ptr<Layer>>& Kept() const { return kept_; }
  // Shows the other stack in place of this one and reads its photos on every core behind the
  // progress window titled `caption`, each shown as it arrives. The stack on show keeps its
  // pixels meanwhile: at Stop it comes back whole, the other one is put aside again as it was,
  // and false says the step was not taken. The undo or redo that follows only completes it.
  // Not `stoppable`, it reads every photo whatever the progress window's Stop says.
  bool Exchange(bool forward, const QString& caption, bool stoppable);

 protected:
  Layer* Apply(bool forward) override;

 private:
  std::vector<std::unique_ptr<Layer>> kept_;
  CollageSettings builtBefore_, builtAfter_;
  bool flating_;
  QString imagesStatus_;
  bool exchanged_ = false;
};

}  // namespace tessello
