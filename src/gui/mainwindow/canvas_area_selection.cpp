// The canvas area's chosen layers, as in other layer editors: Ctrl+click adds a layer or takes it
// out, a band on empty canvas chooses the layers it touches, a drag moves every chosen layer and
// the arrow keys nudge them. Choosing changes nothing in the project; every move is one step.
#include "core/engine/collage_document.h"
#include "core/layers/layer_selection.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/selection_rules.h"
#include "gui/mainwindow/canvas_area.h"

namespace tessello {

void CanvasArea::ConnectChoosing() {
  view_->onBandSelected = [this](const FloatRect& band, Qt::KeyboardModifiers keys) {
    ChooseInBand(band, keys & Qt::ControlModifier);
  };
  view_->onNudge = [this](int dx, int dy) { return Nudge(dx, dy); };
  connect(&doc_.Notifier(), &DocumentNotifier::selectedLayersChanged, this,
          [this] { view_->SetGroup(doc_.SelectedLayers()); });
}

void CanvasArea::Press(Layer* layer) {
  if (view_->PressModifiers() & Qt::ControlModifier) {
    // Empty canvas keeps the chosen layers: a band drawn from there adds to them.
    if (!layer) return;
    doc_.ToggleSelected(layer);
    emit layerPressed(doc_.Selection());
    return;
  }
  // A press on one of several chosen layers keeps them all, to drag them together.
  doc_.MakePrimary(layer);
  emit layerPressed(layer);
}

void CanvasArea::ChooseInBand(const FloatRect& band, bool adding) {
  const std::vector<Layer*> touched = LayersTouching(doc_.layers, band);
  if (adding)
    doc_.AddToSelection(touched);
  else
    doc_.SelectLayers(touched);
  emit layerPressed(doc_.Selection());
}

bool CanvasArea::GroupDragStep(DragKind kind) {
  const std::vector<Layer*>& chosen = doc_.SelectedLayers();
  if (kind != DragKind::Move || chosen.size() < 2) return false;
  // The first step keeps every chosen layer's place for the undo of the whole drag.
  if (groupDrag_.empty()) groupDrag_ = history_.BeginEach(chosen, false);
  doc_.Edited(DocumentPart::Layers);
  return true;
}

bool CanvasArea::FinishGroupDrag() {
  if (groupDrag_.empty()) return false;
  std::vector<UndoHistory::Change> drag = std::move(groupDrag_);
  groupDrag_.clear();
  std::vector<Layer*> moved;
  for (const UndoHistory::Change& c : drag) moved.push_back(c.layer);
  history_.CommitEach(std::move(drag), std::move(moved));
  return true;
}

bool CanvasArea::Nudge(int dx, int dy) {
  const std::vector<Layer*> chosen = doc_.SelectedLayers();
  if (chosen.empty()) return false;
  std::vector<UndoHistory::Change> changes = history_.BeginEach(chosen, false);
  for (Layer* l : chosen) {
    view_->UpdateFrameArea(l->location);
    FloatRect& r = l->location;
    r = FloatRect{r.left + float(dx), r.top + float(dy), r.right + float(dx), r.bottom + float(dy)};
    view_->UpdateFrameArea(r);
  }
  doc_.Edited(DocumentPart::Layers);
  const bool burst = lastNudge_.isValid() && lastNudge_.elapsed() < kNudgeBurstMs;
  lastNudge_.start();
  history_.CommitNudge(std::move(changes), chosen, burst);
  return true;
}

}  // namespace tessello
