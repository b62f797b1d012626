#pragma once
// The history of the edits, on a QUndoStack, beside the document it changes: every edit of the
// canvas's layers (a move or resize with the frame, z-order, cut, paste, delete, replace, a
// dropped photo, a caption added, deleted or changed from the text panel, a rebuild) is pushed
// here after it was made, whoever made it; a command on several chosen layers is one step. Edits
// of the settings, the background or the photo list it hears from the document (its `edited`
// announcement) and makes steps of them itself, so no page has to know the history. The history
// is emptied when a project is made or opened, and remembers where it was saved (it hears the
// document's save), so that undoing back to that point leaves the project unmodified.

#include <QObject>
#include <QUndoStack>
#include <memory>
#include <vector>

#include "core/layers/layer.h"
#include "core/settings/collage_settings.h"
#include "core/undo/layer_edits.h"

namespace tessello {

class CollageDocument;
class LayerStack;
class RebuildEdit;
class UiHost;

class UndoHistory : public QObject {
  Q_OBJECT
 public:
  // Steps kept; older ones are forgotten.
  static constexpr int kDepth = 100;

  UndoHistory(CollageDocument& doc, QObject* parent = nullptr);
  ~UndoHistory() override;

  CollageDocument& Document() const { return doc_; }
  QUndoStack& Stack() { return stack_; }

  // An edit of one layer's own state, begun before the layer changes and committed after.
  struct Change {
    Layer* layer = nullptr;
    std::unique_ptr<Layer> kept;
    bool withBitmap = false;
    bool modifiedBefore = false;
    explicit operator bool() const { return layer != nullptr; }
  };
  // withBitmap: the edit may change the layer's pixels (otherwise only its place or caption).
  Change Begin(Layer& layer, bool withBitmap) const;
  // Pushes the step; nothing when the layer did not change its place and no pixels were kept.
  // joinLast: the change completes the last step of the same layer (a caption redrawn after its
  // resize) and joins it instead of making a step of its own.
  void Commit(Change change, bool joinLast = false);
  // The edits of the stack itself, each made here as one step and announced where it shows: a
  // layer put on top (the project marked modified when `marksModified`), a layer taken out (it
  // leaves the selection first), the layer moved in the stack by `move` (false when it stays).
  Layer* AddLayer(std::unique_ptr<Layer> layer, bool marksModified);
  void DeleteLayer(Layer* layer);
  bool MoveLayer(Layer* layer, bool (*move)(LayerStack&, const Layer*));

  // The edits made between these two are one step, a command on several chosen layers: undone
  // last first, redone first first, and the layers of `chosen` still in the stack are chosen
  // again after either, `chosen`'s primary (its last) as the primary. A group of one edit is
  // that edit's own step.
  void BeginGroup();
  void EndGroup(std::vector<Layer*> chosen);

  // The commands on several layers, each one step: the layers taken out; moved in the stack,
  // keeping their order among themselves (false when none moved); their own states begun and
  // committed as one.
  enum class ZOrder { Up, Down, Front, Back };
  void DeleteLayers(std::vector<Layer*> layers);
  bool MoveLayers(std::vector<Layer*> layers, ZOrder order);
  std::vector<Change> BeginEach(const std::vector<Layer*>& layers, bool withBitmap) const;
  void CommitEach(std::vector<Change> changes, std::vector<Layer*> chosen);
  // The same for a nudge of the chosen layers by the keys: a step even for one layer, and
  // `joinLast` joins it to the last step when that is a nudge of the same layers not yet saved
  // (a burst of presses is one step).
  void CommitNudge(std::vector<Change> changes, std::vector<Layer*> chosen, bool joinLast);

  void Added(Layer* layer, bool modifiedBefore);
  void Removed(std::unique_ptr<Layer> layer, int index, bool modifiedBefore);
  void Reordered(Layer* layer, int from, int to, bool modifiedBefore);

  // A rebuild: before it, the stack's layers go into keeping and working copies take their
  // places (the build replaces them); after it, the step is pushed.
  struct Rebuild {
    std::vector<std::unique_ptr<Layer>> kept;
    bool modifiedBefore = false;
    bool flating = false;
    QString imagesStatus;
  };
  Rebuild BeginRebuild();
  void CommitRebuild(Rebuild rebuild);

  // Undoes or redoes one step; the pending edits are asked to become steps first. A rebuild reads
  // its photos behind the progress window titled `caption`; at its Stop nothing changes (the step
  // stays where it was) and false is returned.
  bool Undo(const QString& caption);
  bool Redo(const QString& caption);

  // A project was made or opened: the history starts again from a saved state.
  void Clear();
  // The project was saved (the document says so): undoing or redoing back to this point clears
  // `Modified`.
  void MarkSaved();
  // The settings, photos or canvas the document holds now are where the next edit of them starts
  // from (after a project was made, opened, rebuilt, or such a step was undone or redone).
  void ProjectStateShown();

  // For the steps: the layer leaves the stack (the window drops it from the selection), the
  // stack was brought back (the document announces it), photos that could not be read again.
  void Deselect(Layer* layer);
  void Restored(Layer* layer, bool modified);
  void ReportUnreadable(const QStringList& files);
  // After a step of several layers: those of them still in the stack are chosen again.
  void Rechoose(const std::vector<Layer*>& layers);

 signals:
  // After an undo or redo: the stack changed; `layer` is the one to select, or none.
  void restored(Layer* layer);
  // A layer of the stack is about to leave it.
  void leaving(Layer* layer);
  // An undo or redo is about to run: an edit still waiting (a caption change not yet redrawn)
  // becomes its own step now.
  void aboutToStep();

 private:
  void Push(QUndoCommand* step);
  void FinishGroup(std::vector<Layer*> chosen, bool nudge, bool joinLast);
  void CommitStates(std::vector<Change> changes, std::vector<Layer*> chosen, bool nudge,
                    bool joinLast);
  bool Step(bool forward, const QString& caption);
  // The settings, the photo list or the background were edited: one step from the state shown
  // before, or the last step when it was the same control a moment ago.
  void ProjectEdited(bool modifiedBefore);

  CollageDocument& doc_;
  QUndoStack stack_;
  // While a group is open: its edits so far, and `Modified` before the first.
  bool grouping_ = false;
  bool groupModifiedBefore_ = false;
  std::vector<std::unique_ptr<LayerEdit>> group_;
  // The project's state besides its layers as the last step or the last project left it.
  ProjectState shown_;
  // A step of the settings or photos was made while this event is handled: whatever else the
  // same action changes (a slider that ticks its box first) joins it.
  bool sameAction_ = false;
  // The settings the photo layers were last built or opened under.
  CollageSettings builtSettings_;
};

}  // namespace tessello
