#include "core/undo/undo_history.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layers/layer_selection.h"
#include "core/layers/layer_stack.h"
#include "core/locale/messages.h"
#include "core/settings/settings_schema.h"
#include "core/undo/layer_edits.h"
#include "core/undo/layer_snapshot.h"

namespace tessello {

UndoHistory::UndoHistory(CollageDocument& doc, QObject* parent)
    : QObject(parent), doc_(doc), builtSettings_(doc.settings) {
  stack_.setUndoLimit(kDepth);
  DocumentNotifier& n = doc.Notifier();
  connect(&n, &DocumentNotifier::edited, this, [this](DocumentPart part, bool modifiedBefore) {
    if (part != DocumentPart::Layers) ProjectEdited(modifiedBefore);
  });
  ProjectStateShown();
  connect(&n, &DocumentNotifier::saved, this, &UndoHistory::MarkSaved);
}

UndoHistory::~UndoHistory() {
  // The stack empties itself as it goes and says so; nobody is left to hear it.
  QObject::disconnect(&stack_, nullptr, nullptr, nullptr);
}

void UndoHistory::Push(QUndoCommand* step) {
  if (grouping_)
    group_.emplace_back(static_cast<LayerEdit*>(step));
  else
    stack_.push(step);
}

void UndoHistory::BeginGroup() {
  grouping_ = true;
  groupModifiedBefore_ = doc_.Modified;
  group_.clear();
}

void UndoHistory::EndGroup(std::vector<Layer*> chosen) {
  FinishGroup(std::move(chosen), false, false);
}

void UndoHistory::FinishGroup(std::vector<Layer*> chosen, bool nudge, bool joinLast) {
  grouping_ = false;
  std::vector<std::unique_ptr<LayerEdit>> edits = std::move(group_);
  group_.clear();
  if (edits.empty()) return;
  if (!nudge && edits.size() == 1) {
    // One layer's edit is the step it always was.
    LayerEdit* only = edits.front().release();
    only->modifiedBefore = groupModifiedBefore_;
    stack_.push(only);
    return;
  }
  const int top = stack_.index();
  if (joinLast && top == stack_.count() && top > 0 && top != stack_.cleanIndex()) {
    auto* last = dynamic_cast<LayerGroupEdit*>(const_cast<QUndoCommand*>(stack_.command(top - 1)));
    // The last step kept the layers' states from before the burst; the later ones are dropped.
    if (last && last->IsNudgeOf(chosen)) {
      last->modifiedAfter = doc_.Modified;
      return;
    }
  }
  stack_.push(
      new LayerGroupEdit(*this, groupModifiedBefore_, std::move(edits), std::move(chosen), nudge));
}

void UndoHistory::DeleteLayers(std::vector<Layer*> layers) {
  const std::vector<Layer*> ordered = InStackOrder(doc_.layers, layers);
  BeginGroup();
  // Top first: each keeps the index it had, and the undo puts them back bottom first.
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) DeleteLayer(*it);
  EndGroup(std::move(layers));
}

bool UndoHistory::MoveLayers(std::vector<Layer*> layers, ZOrder order) {
  const std::vector<Layer*> ordered = InStackOrder(doc_.layers, layers);
  auto chosen = [&ordered](const Layer* l) {
    return std::find(ordered.begin(), ordered.end(), l) != ordered.end();
  };
  LayerStack& stack = doc_.layers;
  bool moved = false;
  BeginGroup();
  switch (order) {
    case ZOrder::Front:
      // Bottom first, so they end on top in the order they had.
      for (Layer* l : ordered) moved = MoveLayer(l, BringLayerToFront) || moved;
      break;
    case ZOrder::Back:
      for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        moved = MoveLayer(*it, SendLayerToBack) || moved;
      break;
    case ZOrder::Up:
      // A layer passes the next one not chosen; chosen neighbours never change places.
      for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const int i = stack.IndexOf(*it);
        if (i + 1 < stack.Count() && !chosen(stack.At(i + 1)))
          moved = MoveLayer(*it, MoveLayerUp) || moved;
      }
      break;
    case ZOrder::Down:
      for (Layer* l : ordered) {
        const int i = stack.IndexOf(l);
        if (i > 0 && !chosen(stack.At(i - 1))) moved = MoveLayer(l, MoveLayerDown) || moved;
      }
      break;
  }
  EndGroup(std::move(layers));
  return moved;
}

std::vector<UndoHistory::Change> UndoHistory::BeginEach(const std::vector<Layer*>& layers,
                                                        bool withBitmap) const {
  std::vector<Change> changes;
  for (Layer* l : layers) changes.push_back(Begin(*l, withBitmap));
  return changes;
}

void UndoHistory::CommitEach(std::vector<Change> changes, std::vector<Layer*> chosen) {
  CommitStates(std::move(changes), std::move(chosen), false, false);
}

void UndoHistory::CommitNudge(std::vector<Change> changes, std::vector<Layer*> chosen,
                              bool joinLast) {
  CommitStates(std::move(changes), std::move(chosen), true, joinLast);
}

void UndoHistory::CommitStates(std::vector<Change> changes, std::vector<Layer*> chosen, bool nudge,
                               bool joinLast) {
  const bool modifiedBefore = changes.empty() ? doc_.Modified : changes.front().modifiedBefore;
  BeginGroup();
  groupModifiedBefore_ = modifiedBefore;
  for (Change& c : changes) Commit(std::move(c));
  FinishGroup(std::move(chosen), nudge, joinLast);
}

UndoHistory::Change UndoHistory::Begin(Layer& layer, bool withBitmap) const {
  return Change{&layer, CaptureLayer(layer, withBitmap), withBitmap, doc_.Modified};
}

void UndoHistory::Commit(Change change, bool joinLast) {
  if (!change) return;
  if (joinLast && stack_.index() == stack_.count() && stack_.count() > 0) {
    auto* last = dynamic_cast<LayerStateEdit*>(
        const_cast<QUndoCommand*>(stack_.command(stack_.index() - 1)));
    if (last && last->layer() == change.layer) {
      last->Absorb(std::move(change.kept), change.withBitmap, doc_.Modified);
      return;
    }
  }
  if (!change.withBitmap && change.kept->location == change.layer->location) return;
  Push(new LayerStateEdit(*this, change.modifiedBefore, change.layer, std::move(change.kept),
                          change.withBitmap));
}

Layer* UndoHistory::AddLayer(std::unique_ptr<Layer> layer, bool marksModified) {
  const bool modifiedBefore = doc_.Modified;
  Layer* added = doc_.layers.Add(std::move(layer));
  if (marksModified) doc_.Edited(DocumentPart::Layers);
  Added(added, modifiedBefore);
  emit doc_.Notifier().areaChanged(added->location);
  return added;
}

void UndoHistory::DeleteLayer(Layer* layer) {
  const FloatRect where = layer->location;
  const int index = doc_.layers.IndexOf(layer);
  const bool modifiedBefore = doc_.Modified;
  Deselect(layer);
  // The step holds the layer, so the delete can be undone. A deleted layer is unsaved work: a
  // project closed after it without a question would lose the edit.
  std::unique_ptr<Layer> taken = doc_.layers.Take(index);
  doc_.Edited(DocumentPart::Layers);
  Removed(std::move(taken), index, modifiedBefore);
  emit doc_.Notifier().areaChanged(where);
}

bool UndoHistory::MoveLayer(Layer* layer, bool (*move)(LayerStack&, const Layer*)) {
  const int from = doc_.layers.IndexOf(layer);
  const bool modifiedBefore = doc_.Modified;
  if (!move(doc_.layers, layer)) return false;
  // A new order is unsaved work like any other edit of the layers.
  doc_.Edited(DocumentPart::Layers);
  Reordered(layer, from, doc_.layers.IndexOf(layer), modifiedBefore);
  emit doc_.Notifier().areaChanged(layer->location);
  return true;
}

void UndoHistory::Added(Layer* layer, bool modifiedBefore) {
  Push(new LayerPresenceEdit(*this, modifiedBefore, layer, doc_.layers.IndexOf(layer), nullptr));
}

void UndoHistory::Removed(std::unique_ptr<Layer> layer, int index, bool modifiedBefore) {
  Layer* raw = layer.get();
  Push(new LayerPresenceEdit(*this, modifiedBefore, raw, index, std::move(layer)));
}

void UndoHistory::Reordered(Layer* layer, int from, int to, bool modifiedBefore) {
  if (from != to) Push(new LayerOrderEdit(*this, modifiedBefore, layer, from, to));
}

UndoHistory::Rebuild UndoHistory::BeginRebuild() {
  Rebuild r;
  r.modifiedBefore = doc_.Modified;
  r.flating = doc_.Flating;
  r.imagesStatus = doc_.imagesStatus;
  Deselect(doc_.Selection());
  // The build keeps the captions at their places and throws the photos away: the working copies
  // are the captions whole and the photos without pixels.
  for (int i = 0; i < doc_.layers.Count(); ++i) {
    std::unique_ptr<Layer> original = doc_.layers.Take(i);
    doc_.layers.Insert(i, CaptureLayer(*original, original->Kind() == LayerKind::Text));
    r.kept.push_back(std::move(original));
  }
  ReleaseRereadable(r.kept);
  return r;
}

void UndoHistory::CommitRebuild(Rebuild r) {
  Push(new RebuildEdit(*this, r.modifiedBefore, std::move(r.kept), builtSettings_, r.flating,
                       r.imagesStatus));
  builtSettings_ = doc_.settings;
  // The build counted the photos into the settings.
  ProjectStateShown();
}

namespace {

// The schema rows whose values differ; -1 stands for a difference beyond the schema.
std::vector<int> ChangedFields(const CollageSettings& a, const CollageSettings& b) {
  std::vector<int> changed;
  if (a == b) return changed;
  const std::span<const SettingField> fields = SettingFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const SettingField& f = fields[i];
    const double x = f.Double(a), y = f.Double(b);
    const bool differs = f.type == FieldType::Text ? f.Text(a) != f.Text(b)
                                                   : !(x == y || (std::isnan(x) && std::isnan(y)));
    if (differs) changed.push_back(int(i));
  }
  if (changed.empty()) changed.push_back(-1);
  return changed;
}

}  // namespace

void UndoHistory::ProjectEdited(bool modifiedBefore) {
  const std::vector<int> fields = ChangedFields(shown_.settings, doc_.settings);
  const bool photosChanged = shown_.photos != doc_.photos;
  const bool canvasChanged = !(shown_.canvas == doc_.canvas);
  if (fields.empty() && !photosChanged && !canvasChanged) return;
  const int top = stack_.index() - 1;
  auto* last = top >= 0 && top == stack_.count() - 1 && stack_.cleanIndex() != stack_.index()
                   ? dynamic_cast<ProjectStateEdit*>(const_cast<QUndoCommand*>(stack_.command(top)))
                   : nullptr;
  if (last && (sameAction_ || last->Joins(fields, photosChanged))) {
    last->Absorb(fields, canvasChanged ? &shown_.canvas : nullptr, doc_.Modified);
  } else {
    ProjectState before = std::move(shown_);
    Push(new ProjectStateEdit(*this, modifiedBefore, std::move(before), canvasChanged, fields));
    sameAction_ = true;
    QTimer::singleShot(0, this, [this] { sameAction_ = false; });
  }
  ProjectStateShown();
}

void UndoHistory::ProjectStateShown() {
  shown_.settings = doc_.settings;
  shown_.photos = doc_.photos;
  shown_.canvas = doc_.canvas;
}

bool UndoHistory::Undo(const QString& caption) { return Step(false, caption); }

bool UndoHistory::Redo(const QString& caption) { return Step(true, caption); }

bool UndoHistory::Step(bool forward, const QString& caption) {
  sameAction_ = false;
  emit aboutToStep();
  const int at = forward ? stack_.index() : stack_.index() - 1;
  if (at < 0 || at >= stack_.count()) return false;
  auto* rebuild = dynamic_cast<RebuildEdit*>(const_cast<QUndoCommand*>(stack_.command(at)));
  if (rebuild && !rebuild->Exchange(forward, caption, true)) {
    // Stopped: the stack on show is the one that was, only its selection is gone.
    emit restored(nullptr);
    emit doc_.Notifier().layersChanged();
    return false;
  }
  if (forward)
    stack_.redo();
  else
    stack_.undo();
  return true;
}

void UndoHistory::Clear() {
  stack_.clear();
  sameAction_ = false;
  builtSettings_ = doc_.settings;
  ProjectStateShown();
}

void UndoHistory::MarkSaved() {
  stack_.setClean();
  // What a page put into the settings as the project was written is part of the saved state.
  ProjectStateShown();
  // Every step now leads away from the saved state, except towards it.
  const int clean = stack_.index();
  for (int i = 0; i < stack_.count(); ++i) {
    auto* step = static_cast<LayerEdit*>(const_cast<QUndoCommand*>(stack_.command(i)));
    step->modifiedBefore = i != clean;
    step->modifiedAfter = i != clean - 1;
  }
}

void UndoHistory::Deselect(Layer* layer) {
  if (!layer) return;
  emit leaving(layer);
  // Without a window that listens, the document drops it all the same; the primary leaving
  // takes the other chosen layers with it (a rebuild takes the whole stack).
  if (doc_.Selection() == layer)
    doc_.SetSelection(nullptr);
  else
    doc_.Unselect(layer);
}

void UndoHistory::Restored(Layer* layer, bool modified) {
  doc_.SetModified(modified);
  emit restored(layer);
  emit doc_.Notifier().layersChanged();
}

void UndoHistory::Rechoose(const std::vector<Layer*>& layers) {
  std::vector<Layer*> present;
  for (Layer* l : layers)
    if (doc_.layers.IndexOf(l) >= 0) present.push_back(l);
  // The last of them is the primary, as the step's `restored` chose it.
  if (!present.empty()) doc_.SelectLayers(present);
}

void UndoHistory::ReportUnreadable(const QStringList& files) {
  if (files.isEmpty() || !doc_.ui()) return;
  // One message for all of them; the first few name the files.
  QStringList shown = files.mid(0, 5);
  if (files.size() > shown.size()) shown << QStringLiteral("...");
  doc_.ui()->ShowMessageBox(
      MessageText("MSG_ERR_DOCOLLAGE") + QStringLiteral(":\n") + shown.join('\n'),
      mb::Ok | mb::IconError);
}

}  // namespace tessello
