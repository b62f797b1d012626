#include "gui/mainwindow/canvas_area.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/layer_photo.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/selection_rules.h"
#include "gui/canvas/zoom_bar.h"

namespace tessello {

CanvasArea::CanvasArea(CollageDocument& doc, UndoHistory& history, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      history_(history),
      view_(new CanvasView(this)),
      zoomBar_(new ZoomBar(view_, this)) {
  setObjectName("CanvasArea");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(view_, 1);
  column->addWidget(zoomBar_);

  CollageDocument& d = doc_;
  view_->SetBackground(&d.canvas);
  view_->layerCount = [&d] { return d.layers.Count(); };
  view_->layerAt = [&d](int i) { return d.layers.At(i); };
  view_->hitTest = [&d](float x, float y) { return d.layers.HitTest(x, y); };
  view_->onMouseDown = [this](Layer* layer, Qt::MouseButton) { Press(layer); };
  view_->onFrameResizing = [this](DragKind kind, const FloatRect& old, FloatRect& proposed) {
    if (GroupDragStep(kind)) return;
    // The first step of a drag keeps the layer's place for the undo of the whole drag.
    Layer* selection = doc_.Selection();
    if (!drag_ && selection) drag_ = history_.Begin(*selection, false);
    doc_.Edited(DocumentPart::Layers);
    ApplyAspectRule(kind, old, proposed);
  };
  view_->onFrameMouseUp = [this] { onSelectionFrameReleased(); };
  view_->onDoubleClick = [this] {
    Layer* selection = doc_.Selection();
    if (selection && selection->Kind() == LayerKind::Text) emit textLayerDoubleClicked();
  };
  view_->onPanStart = [this](Layer* layer) {
    auto* photo = dynamic_cast<ImageLayer*>(layer);
    if (!photo || !CanPanPhoto(*photo)) return false;
    pan_ = history_.Begin(*photo, true);
    panFrom_ = photo->placement->cell.crop;
    photoPan_.emplace(*photo);
    panStopped_ = false;
    return true;
  };
  view_->onPan = [this](QPointF shift) { PanTo(shift); };
  view_->onPanEnd = [this] { EndPan(); };
  view_->onZoomWheel = [this](bool up) { zoomBar_->WheelZoom(up); };
  view_->onResize = [this] { zoomBar_->onViewResized(); };

  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!contextMenu_) return;
    emit contextMenuAboutToPopUp();
    contextMenu_->popup(view_->mapToGlobal(pos));
  });

  connect(&doc_.Notifier(), &DocumentNotifier::canvasChanged, this, &CanvasArea::CanvasChanged);
  connect(&doc_.Notifier(), &DocumentNotifier::selectionChanged, this, [this](Layer* layer) {
    view_->SetFrameChild(nullptr);
    if (layer) view_->SetFrameChild(layer);
  });
  ConnectChoosing();
}

void CanvasArea::SetContextMenu(QMenu* menu) {
  contextMenu_ = menu;
  // Only the keys the canvas owns act on it; the menu's other items merely show theirs.
  for (QAction* action : menu->actions())
    if (action->shortcutContext() == Qt::WidgetWithChildrenShortcut) view_->addAction(action);
}

void CanvasArea::CanvasChanged() { view_->SetBackground(&doc_.canvas); }

void CanvasArea::UpdateContextMenu() {
  view_->setContextMenuPolicy(doc_.HasCanvas() ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void CanvasArea::onSelectionFrameReleased() {
  if (FinishGroupDrag()) return;
  UndoHistory::Change drag = std::move(drag_);
  drag_ = {};
  Layer* selection = doc_.Selection();
  if (!selection || drag.layer != selection) return;
  // A click, or a drag that ended where it began, changes nothing: the photo is read again only
  // when the user gave it another size.
  if (drag.kept->location == selection->location) {
    if (doc_.Modified != drag.modifiedBefore) doc_.SetModified(drag.modifiedBefore);
    return;
  }
  const bool resized = view_->resizeMark == 1;
  const bool redraws =
      resized && (selection->Kind() == LayerKind::Text ||
                  (doc_.settings.collageType != 2 && doc_.settings.collageType != 3));
  // The pixels are still those from before the drag (only stretched), and are about to change.
  if (redraws) {
    drag.kept->bitmap = selection->bitmap;
    drag.withBitmap = true;
  }
  FinishDrag(selection, resized);
  history_.Commit(std::move(drag));
}

void CanvasArea::FinishDrag(Layer* selection, bool resized) {
  if (!resized) return;
  if (selection->Kind() == LayerKind::Text) {
    auto* text = static_cast<TextLayer*>(selection);
    const FloatRect before = text->location;
    text->offerh(double(text->location.bottom - text->location.top));
    RedrawAtTopLeft(*text);
    view_->UpdateCanvasRect(before);
    view_->SetFrameChild(text);
    emit doc_.Notifier().textLayerResized();
  } else if (doc_.settings.collageType != 2 && doc_.settings.collageType != 3) {
    ReloadSelectedPhoto();
  }
}

void CanvasArea::PanTo(QPointF shift) {
  auto* photo = dynamic_cast<ImageLayer*>(pan_.layer);
  if (!photo || !photoPan_ || panStopped_) return;
  if (const Status panned = photoPan_->MoveTo(shift); !panned.ok()) {
    // The photo could not be read when the drag began: the layer keeps what it shows, and the
    // person is told once.
    panStopped_ = true;
    if (doc_.ui()) ShowNotice(*doc_.ui(), PhotoLoadNotice(panned));
    return;
  }
  view_->UpdateCanvasRect(photo->location);
}

void CanvasArea::EndPan() {
  UndoHistory::Change pan = std::move(pan_);
  pan_ = {};
  std::optional<PhotoPan> photoPan = std::move(photoPan_);
  photoPan_.reset();
  auto* photo = dynamic_cast<ImageLayer*>(pan.layer);
  if (!photo || !photo->placement || photo->placement->cell.crop == panFrom_) {
    // Back where it began: the layer is again as it was, pixel for pixel, and no step.
    if (const auto* kept = dynamic_cast<const ImageLayer*>(pan.kept.get()); photo && kept) {
      photo->bitmap = kept->bitmap;
      photo->placement = kept->placement;
      view_->UpdateCanvasRect(photo->location);
    }
    return;
  }
  // The drag showed cells cut from the photo read once; the step keeps the cell drawn as a
  // reopen draws it. A photo gone since keeps what it shows, and the person hears it once.
  if (const Status drawn = photoPan ? photoPan->Finish() : Status(); !drawn.ok() && !panStopped_) {
    if (doc_.ui()) ShowNotice(*doc_.ui(), PhotoLoadNotice(drawn));
  }
  view_->UpdateCanvasRect(photo->location);
  doc_.Edited(DocumentPart::Layers);
  history_.Commit(std::move(pan));
}

void CanvasArea::ReloadSelectedPhoto() {
  auto* photo = dynamic_cast<ImageLayer*>(doc_.Selection());
  if (!photo || !QFileInfo(photo->FileName).isFile()) return;
  const FloatRect before = photo->location;
  if (const Status loaded = LoadPhotoIntoLayerOrKeep(doc_, photo->FileName, *photo);
      !loaded.ok() && doc_.ui())
    ShowNotice(*doc_.ui(), PhotoLoadNotice(loaded));
  view_->UpdateCanvasRect(before);
  view_->UpdateCanvasRect(photo->location);
}

}  // namespace tessello
