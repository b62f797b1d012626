#include "gui/mainwindow/canvas_area.h"

#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>

#include "core/engine/collage_document.h"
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
      image32_(new CanvasView(this)),
      zoomBar_(new ZoomBar(image32_, this)) {
  setObjectName("CanvasArea");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(image32_, 1);
  column->addWidget(zoomBar_);

  CollageDocument& d = doc_;
  image32_->SetBackground(&d.canvas);
  image32_->layerCount = [&d] { return d.layers.Count(); };
  image32_->layerAt = [&d](int i) { return d.layers.At(i); };
  image32_->hitTest = [&d](float x, float y) { return d.layers.HitTest(x, y); };
  image32_->onMouseDown = [this](Layer* layer, Qt::MouseButton) { emit layerPressed(layer); };
  image32_->onFrameResizing = [this](DragKind kind, const FloatRect& old, FloatRect& proposed) {
    // The first step of a drag keeps the layer's place for the undo of the whole drag.
    Layer* selection = doc_.Selection();
    if (!drag_ && selection) drag_ = history_.Begin(*selection, false);
    doc_.Edited(DocumentPart::Layers);
    ApplyAspectRule(kind, old, proposed);
  };
  image32_->onFrameMouseUp = [this] { SelectionFrameMouseUp(); };
  image32_->onDoubleClick = [this] {
    Layer* selection = doc_.Selection();
    if (selection && selection->Kind() == LayerKind::Text) emit textLayerDoubleClicked();
  };
  image32_->onZoomWheel = [this](bool up) { zoomBar_->WheelZoom(up); };
  image32_->onResize = [this] { zoomBar_->Image32Resize(); };

  connect(image32_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    if (!contextMenu_) return;
    emit contextMenuAboutToPopUp();
    contextMenu_->popup(image32_->mapToGlobal(pos));
  });

  connect(&doc_.Notifier(), &DocumentNotifier::canvasChanged, this, &CanvasArea::CanvasChanged);
  connect(&doc_.Notifier(), &DocumentNotifier::selectionChanged, this, [this](Layer* layer) {
    image32_->SetFrameChild(nullptr);
    if (layer) image32_->SetFrameChild(layer);
  });
}

void CanvasArea::SetContextMenu(QMenu* menu) {
  contextMenu_ = menu;
  image32_->addActions(menu->actions());
}

void CanvasArea::CanvasChanged() { image32_->SetBackground(&doc_.canvas); }

void CanvasArea::UpdateContextMenu() {
  image32_->setContextMenuPolicy(doc_.HasCanvas() ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void CanvasArea::SelectionFrameMouseUp() {
  UndoHistory::Change drag = std::move(drag_);
  drag_ = {};
  Layer* selection = doc_.Selection();
  if (!selection) return;
  const bool resized = image32_->resizeMark == 1;
  const bool dragged = drag.layer == selection;
  const bool redraws = resized && (selection->Kind() == LayerKind::Text ||
                                   (doc_.settings.INDEX != 2 && doc_.settings.INDEX != 3));
  // The pixels are still those from before the drag (only stretched), and are about to change.
  if (dragged && redraws) {
    drag.kept->bitmap = selection->bitmap;
    drag.withBitmap = true;
  }
  FinishDrag(selection, resized);
  if (dragged) history_.Commit(std::move(drag));
}

void CanvasArea::FinishDrag(Layer* selection, bool resized) {
  if (!resized) return;
  if (selection->Kind() == LayerKind::Text) {
    auto* text = static_cast<TextLayer*>(selection);
    const FloatRect before = text->location;
    text->offerh(double(text->location.bottom - text->location.top));
    RedrawAtTopLeft(*text);
    image32_->UpdateCanvasRect(before);
    image32_->SetFrameChild(text);
    emit doc_.Notifier().textLayerResized();
  } else if (doc_.settings.INDEX != 2 && doc_.settings.INDEX != 3) {
    UpdateItem1Click();
  }
}

void CanvasArea::UpdateItem1Click() {
  auto* photo = dynamic_cast<ImageLayer*>(doc_.Selection());
  if (!photo || !QFileInfo(photo->FileName).isFile()) return;
  const FloatRect before = photo->location;
  LoadPhotoIntoLayerOrTell(doc_, photo->FileName, *photo);
  image32_->UpdateCanvasRect(before);
  image32_->UpdateCanvasRect(photo->location);
}

}  // namespace tessello
