#include "core/undo/layer_edits.h"

#include <QRectF>
#include <algorithm>
#include <iterator>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/project/layer_photo.h"
#include "core/support/rounding.h"
#include "core/undo/layer_snapshot.h"
#include "core/undo/undo_history.h"

namespace tessello {

LayerEdit::LayerEdit(UndoHistory& history, bool before)
    : modifiedBefore(before), modifiedAfter(history.Document().Modified), history_(history) {}

void LayerEdit::undo() {
  history_.Restored(Apply(false), modifiedBefore);
  Rechoose();
}

void LayerEdit::redo() {
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  history_.Restored(Apply(true), modifiedAfter);
  Rechoose();
}

LayerStateEdit::LayerStateEdit(UndoHistory& history, bool before, Layer* layer,
                               std::unique_ptr<Layer> kept, bool withBitmap)
    : LayerEdit(history, before), layer_(layer), kept_(std::move(kept)), withBitmap_(withBitmap) {}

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
  if (forward == addedByEdit_) {
    stack.Insert(index_, std::move(held_));
    return layer_;
  }
  history_.Deselect(layer_);
  held_ = stack.Take(stack.IndexOf(layer_));
  return nullptr;
}

LayerOrderEdit::LayerOrderEdit(UndoHistory& history, bool before, Layer* layer, int from, int to)
    : LayerEdit(history, before), layer_(layer), from_(from), to_(to) {}

Layer* LayerOrderEdit::Apply(bool forward) {
  history_.Document().layers.Move(forward ? from_ : to_, forward ? to_ : from_);
  return layer_;
}

LayerGroupEdit::LayerGroupEdit(UndoHistory& history, bool before,
                               std::vector<std::unique_ptr<LayerEdit>> edits,
                               std::vector<Layer*> chosen, bool nudge)
    : LayerEdit(history, before),
      edits_(std::move(edits)),
      chosen_(std::move(chosen)),
      nudge_(nudge) {}

bool LayerGroupEdit::IsNudgeOf(const std::vector<Layer*>& chosen) const {
  if (!nudge_ || chosen.size() != chosen_.size()) return false;
  return std::is_permutation(chosen.begin(), chosen.end(), chosen_.begin());
}

Layer* LayerGroupEdit::Apply(bool forward) {
  // Each edit was made on the stack the one before it left, so they are undone last first.
  if (forward) {
    for (auto& edit : edits_) edit->Apply(true);
  } else {
    for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) (*it)->Apply(false);
  }
  LayerStack& stack = history_.Document().layers;
  // The primary (the last chosen) when it is in the stack now, or another one of them.
  for (auto it = chosen_.rbegin(); it != chosen_.rend(); ++it)
    if (stack.IndexOf(*it) >= 0) return *it;
  return nullptr;
}

void LayerGroupEdit::Rechoose() { history_.Rechoose(chosen_); }

RebuildEdit::RebuildEdit(UndoHistory& history, bool before,
                         std::vector<std::unique_ptr<Layer>> kept,
                         const CollageSettings& builtBefore, bool flating,
                         const QString& imagesStatus)
    : LayerEdit(history, before),
      kept_(std::move(kept)),
      builtBefore_(builtBefore),
      builtAfter_(history.Document().settings),
      flating_(flating),
      imagesStatus_(imagesStatus) {}

namespace {

std::vector<std::unique_ptr<Layer>> TakeAll(LayerStack& stack) {
  std::vector<std::unique_ptr<Layer>> layers;
  layers.reserve(size_t(stack.Count()));
  while (stack.Count() > 0) layers.push_back(stack.Take(0));
  return layers;
}

// Photo layers that were put aside without their pixels.
bool WaitsForPhoto(const Layer& layer) {
  if (layer.Kind() != LayerKind::Image || !layer.bitmap.Empty()) return false;
  const QString& file = static_cast<const ImageLayer&>(layer).FileName;
  return !file.isEmpty() && file != kMergedLayerName;
}

}  // namespace

bool RebuildEdit::Exchange(bool forward, const QString& caption, bool stoppable) {
  CollageDocument& doc = history_.Document();
  UiHost* ui = doc.ui();
  history_.Deselect(doc.Selection());
  std::vector<std::unique_ptr<Layer>> shown = TakeAll(doc.layers);
  std::vector<ImageLayer*> waiting;
  for (std::unique_ptr<Layer>& layer : kept_) {
    if (WaitsForPhoto(*layer)) waiting.push_back(static_cast<ImageLayer*>(layer.get()));
    doc.layers.Add(std::move(layer));
  }
  kept_.clear();
  const QRectF whole(0, 0, doc.canvas.Width(), doc.canvas.Height());
  // Unstoppable, the reading ignores the progress window's Stop.
  const StopToken stop, reading = stoppable ? stop : StopToken();
  if (ui) {
    ui->BeginProgress(caption, stop);
    ui->SetProgressMax(100);
    ui->LayerArrived(whole);
  }
  QStringList failed;
  const size_t handed = ReadLayerPhotos(
      doc, forward ? builtAfter_ : builtBefore_, waiting, reading,
      [&](size_t i) {
        if (ui) ui->SetProgress(RoundHalfEven(100.0 * double(i) / double(waiting.size())));
      },
      [&](size_t i, Result<Bitmap32>& photo) {
        if (!photo.ok()) {
          failed << waiting[i]->FileName;  // the layer stays without pixels
          return true;
        }
        waiting[i]->bitmap = std::move(*photo);
        if (ui) ui->LayerArrived(waiting[i]->location.ToQRectF());
        return true;
      });
  if (ui) ui->EndProgress();
  if (handed < waiting.size()) {
    kept_ = TakeAll(doc.layers);
    ReleaseRereadable(kept_);
    for (std::unique_ptr<Layer>& layer : shown) doc.layers.Add(std::move(layer));
    if (ui) ui->LayerArrived(whole);
    return false;
  }
  ReleaseRereadable(shown);
  kept_ = std::move(shown);
  std::swap(doc.Flating, flating_);
  std::swap(doc.imagesStatus, imagesStatus_);
  // The arrangement a shuffle chose is what these layers show, so it goes back and forth with
  // them (for any other rebuild it is the same on both sides).
  doc.settings.mosaicSeed = (forward ? builtAfter_ : builtBefore_).mosaicSeed;
  history_.ReportUnreadable(failed);
  exchanged_ = true;
  return true;
}

Layer* RebuildEdit::Apply(bool forward) {
  // An undo or redo that did not go through the history's own step exchanges the stacks here,
  // to the end: the stack has already moved past this step, so it cannot stop half-way.
  if (!exchanged_) Exchange(forward, QString(), false);
  exchanged_ = false;
  return nullptr;
}

namespace {
// Edits of the same fields closer than this in time are one step.
constexpr qint64 kJoinMilliseconds = 1500;
}  // namespace

ProjectStateEdit::ProjectStateEdit(UndoHistory& history, bool before, ProjectState state,
                                   bool withCanvas, std::vector<int> fields)
    : LayerEdit(history, before),
      other_(std::move(state)),
      withCanvas_(withCanvas),
      fields_(std::move(fields)) {
  if (!withCanvas_) other_.canvas = Bitmap32();
  made_.start();
}

bool ProjectStateEdit::Joins(const std::vector<int>& fields, bool photosChanged) const {
  // Fields are listed in ascending order.
  return !photosChanged && !fields.empty() &&
         std::includes(fields_.begin(), fields_.end(), fields.begin(), fields.end()) &&
         other_.photos == history_.Document().photos && made_.elapsed() < kJoinMilliseconds;
}

void ProjectStateEdit::Absorb(const std::vector<int>& fields, const Bitmap32* canvasBefore,
                              bool modified) {
  std::vector<int> joined;
  std::set_union(fields_.begin(), fields_.end(), fields.begin(), fields.end(),
                 std::back_inserter(joined));
  fields_ = std::move(joined);
  // This step's state is the older one; only a canvas it did not keep comes from the later edit.
  if (canvasBefore && !withCanvas_) {
    other_.canvas = *canvasBefore;
    withCanvas_ = true;
  }
  modifiedAfter = modified;
  made_.start();
}

Layer* ProjectStateEdit::Apply(bool) {
  CollageDocument& doc = history_.Document();
  const bool otherType = doc.settings.collageType != other_.settings.collageType;
  const bool otherPhotos = doc.photos != other_.photos;
  std::swap(doc.settings, other_.settings);
  std::swap(doc.photos, other_.photos);
  if (withCanvas_) std::swap(doc.canvas, other_.canvas);
  history_.ProjectStateShown();
  DocumentNotifier& n = doc.Notifier();
  if (otherPhotos) emit n.photosReplaced();
  if (withCanvas_) emit n.canvasChanged();
  if (otherType) emit n.collageTypeChanged();
  emit n.settingsRestored();
  emit n.documentChanged();
  return doc.Selection();
}

}  // namespace tessello
