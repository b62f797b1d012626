#pragma once
// The undo steps of the layer edits. Each is pushed after its edit was made, so the first redo,
// which QUndoStack runs on push, changes nothing. Each remembers the project's `Modified` on
// both sides, so undoing an edit that left it alone leaves it alone too.

#include <QElapsedTimer>
#include <QStringList>
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "core/layers/layer.h"
#include "core/raster/bitmap32.h"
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

// What the project holds besides its layers: the settings, the photo list and the canvas the
// background was drawn on.
struct ProjectState {
  CollageSettings settings;
  QStringList photos;
  Bitmap32 canvas;
};

// The settings, the photo list or the background changed (a side page's control, the mask
// chosen or drawn, a photo added, taken out or the list cleared, a background drawn anew). The
// step keeps the state from before the edit and exchanges it with the document's on every undo
// and redo; the canvas only when the edit drew it anew.
class ProjectStateEdit : public LayerEdit {
 public:
  // `fields`: the settings fields the edit changed (schema rows; -1 for a field beyond the
  // schema), so that the steps of one control moved on and on become one.
  ProjectStateEdit(UndoHistory& history, bool modifiedBefore, ProjectState before, bool withCanvas,
                   std::vector<int> fields);
  // A later edit of fields this step changed, soon after, joins it instead of making its own (a
  // slider dragged, a number typed digit by digit). Absorb takes such an edit (or any other of the
  // same action); `canvasBefore` is the canvas before it, kept when this step did not keep one.
  bool Joins(const std::vector<int>& fields, bool photosChanged) const;
  void Absorb(const std::vector<int>& fields, const Bitmap32* canvasBefore, bool modified);
  bool KeepsCanvas() const { return withCanvas_; }

 protected:
  Layer* Apply(bool forward) override;

 private:
  ProjectState other_;
  bool withCanvas_;
  std::vector<int> fields_;
  QElapsedTimer made_;
};

}  // namespace tessello
