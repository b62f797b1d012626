#pragma once
// The canvas side of the main window: the canvas view with the layers and the selection frame,
// and the zoom bar under it. It shows the document's canvas, follows the selection, and carries
// out what a drag of the frame means for the layer under it.

#include <QElapsedTimer>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/project/layer_photo.h"
#include "core/undo/undo_history.h"

class QMenu;

namespace tessello {

class CollageDocument;
class Layer;
class CanvasView;
enum class DragKind;
class ZoomBar;

class CanvasArea : public QWidget {
  Q_OBJECT
 public:
  // The view shows the document's canvas and layers and follows its selection; the drags of the
  // frame are steps of the history.
  CanvasArea(CollageDocument& doc, UndoHistory& history, QWidget* parent = nullptr);
  // The menu that pops up on a right click while there is a canvas; its actions' shortcuts act
  // while the view has the focus.
  void SetContextMenu(QMenu* menu);

  CanvasView* View() const { return view_; }
  ZoomBar* Zoom() const { return zoomBar_; }
  // The view shows the canvas bitmap again (after a build, an open, a new background).
  void CanvasChanged();
  // The context menu is there only while a canvas is.
  void UpdateContextMenu();
  // Reloads the selected photo from its own file, at the size its layer has now.
  void ReloadSelectedPhoto();
  // Moves every chosen layer by (dx, dy) canvas pixels, as the arrow keys do: presses in a quick
  // burst are one step. False when nothing is chosen.
  bool Nudge(int dx, int dy);
  // Presses closer together than this are one burst.
  static constexpr int kNudgeBurstMs = 1000;

 signals:
  // A press outside the selection frame, on this layer (none on empty canvas).
  void layerPressed(Layer* layer);
  // A double click on the selected text layer.
  void textLayerDoubleClicked();
  // The context menu is about to pop up.
  void contextMenuAboutToPopUp();

 private:
  void onSelectionFrameReleased();
  // canvas_area_selection.cpp: the chosen layers. A press on a layer as Ctrl and the chosen ones
  // make it mean; the band; the drag of several chosen layers, one step from its first step to
  // the release (each true when it took the step or the release).
  void ConnectChoosing();
  void Press(Layer* layer);
  void ChooseInBand(const FloatRect& band, bool adding);
  bool GroupDragStep(DragKind kind);
  bool FinishGroupDrag();
  // What the end of a drag does to the layer: a resized caption takes the new height, a resized
  // photo is read again at its new size.
  void FinishDrag(Layer* selection, bool resized);

  CollageDocument& doc_;
  UndoHistory& history_;
  QMenu* contextMenu_ = nullptr;
  CanvasView* view_;
  ZoomBar* zoomBar_;
  // The layer's state when the current drag of the frame began.
  UndoHistory::Change drag_;
  // The chosen layers' states when a drag of several began, and when the last nudge was.
  std::vector<UndoHistory::Change> groupDrag_;
  QElapsedTimer lastNudge_;
  // Moving a filled photo inside its place: the layer's state and window when it began.
  UndoHistory::Change pan_;
  QRectF panFrom_;
  std::optional<PhotoPan> photoPan_;
  bool panStopped_ = false;
  // A step of the pan, drawn from the photo read at its first step; the release draws the cell
  // from the file once more and makes the pan one step of the history.
  void PanTo(QPointF shift);
  void EndPan();
};

}  // namespace tessello
