#pragma once
// The canvas view: the background bitmap and the layers over it, drawn at one zoom factor on a
// grey surround, centred while the zoomed canvas is smaller than the view and scrollable while
// it is larger; and the selection frame, a dashed rectangle with eight handles around the
// selected layer that moves and resizes it. Other chosen layers have a dashed frame without
// handles and move with it; a drag on empty canvas draws a band that chooses layers, and the
// arrow keys nudge the chosen layers.
//
// Unless pixelated, the view draws from a picture of the canvas and its layers at the view's
// scale, kept between repaints: scrolling only copies from it, and a change to the layers
// composes again only the region it touches. While the frame is dragged, the layers below and
// above the dragged one are composed once into two pictures, so each step of the drag costs the
// dragged layer and two copies, whatever the number of layers.

#include <QAbstractScrollArea>
#include <QImage>
#include <QMimeData>
#include <QRegion>
#include <functional>
#include <vector>

#include "core/layers/layer.h"
#include "core/raster/bitmap32.h"
#include "gui/canvas/selection_rules.h"

namespace tessello {

class CanvasView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit CanvasView(QWidget* parent = nullptr);

  // What the view shows: the background and the layers bottom to top (index 0 at the bottom).
  void SetBackground(const Bitmap32* canvas);
  std::function<int()> layerCount;
  std::function<Layer*(int)> layerAt;
  // The topmost layer under a canvas point that takes the mouse, or none.
  std::function<Layer*(float, float)> hitTest;

  float Zoom() const { return zoom_; }
  QSize CanvasSize() const {
    return canvas_ ? QSize(canvas_->Width(), canvas_->Height()) : QSize();
  }
  // Sets the zoom (kept within 0.01 .. 5), keeping the centre of the view in place.
  void SetZoom(float z);
  // Pixelated: the background is shown enlarged or reduced pixel by pixel, without smoothing,
  // and straight from the bitmap, so a change to a few pixels repaints only those (for drawing
  // on the canvas). Otherwise it is smoothed once per zoom and kept.
  void SetPixelated(bool on);
  // The cursor over the canvas away from the frame.
  void SetIdleCursor(Qt::CursorShape shape);

  // The canvas changed (size or pixels): redraw everything.
  void CanvasChanged();
  // Any layer may have changed, pixels included: compose every layer again.
  void LayersChanged();
  // A rectangle of the canvas changed: redraw only what it covers on screen.
  void UpdateCanvasRect(const FloatRect& r);
  // The same with the margin the selection frame's handles take around it.
  void UpdateFrameArea(const FloatRect& r);

  // The selection frame: shown around the child's location, hidden for none.
  void SetFrameChild(Layer* child);
  Layer* FrameChild() const { return frameChild_; }
  // 1 after a drag step that resized, 0 after one that moved.
  int resizeMark = 0;
  // Called for every drag step with the old location and the proposed one, before it is
  // applied (the aspect rule), and when the mouse is released over the frame.
  std::function<void(DragKind, const FloatRect&, FloatRect&)> onFrameResizing;
  std::function<void()> onFrameMouseUp;
  // A press outside the frame, with the layer under it (none on empty canvas).
  std::function<void(Layer*, Qt::MouseButton)> onMouseDown;
  std::function<void()> onDoubleClick;
  // The pointer moved, not dragging the frame: its canvas point and the buttons held.
  std::function<void(const QPointF&, Qt::MouseButtons)> onMouseMove;
  // A button was released (after a frame drag, onFrameMouseUp runs instead).
  std::function<void(Qt::MouseButton)> onMouseUp;
  // A left press with Alt held, or a middle press, on a layer: onPanStart answers whether that
  // layer's photo moves inside its place; if so, onPan gets the pointer's shift in canvas pixels
  // since the press at every move, and onPanEnd the release of that button.
  std::function<bool(Layer*)> onPanStart;
  std::function<void(QPointF)> onPan;
  std::function<void()> onPanEnd;
  // The canvas point of the last press, and the keys held at it.
  QPointF PressPoint() const { return pressPoint_; }
  Qt::KeyboardModifiers PressModifiers() const { return pressModifiers_; }
  // A wheel turn with Ctrl held: true for up.
  std::function<void(bool)> onZoomWheel;
  std::function<void()> onResize;
  // A drag from another control moves over the canvas or is dropped on it, at a canvas point;
  // onDragMove answers whether the view takes the drop.
  std::function<bool(const QMimeData*, QPointF)> onDragMove;
  std::function<void(const QMimeData*, QPointF)> onDrop;

  // Screen <-> canvas coordinates (viewport pixels).
  QPointF ToCanvas(const QPointF& viewportPoint) const;
  QRectF ToScreen(const FloatRect& r) const;
  QRectF CanvasScreenRect() const;
  // Which part of the frame a viewport point is on (None when off the frame).
  DragKind FrameHit(const QPointF& viewportPoint) const;
  // Runs a drag of the frame from one viewport point to another, as the mouse does.
  void DragFrame(DragKind kind, const QPointF& from, const QPointF& to);

  // The other chosen layers: each has a frame without handles, and a move of the frame moves them
  // along. Ctrl+press on the frame passes by it to the layer under the pointer.
  void SetGroup(std::vector<Layer*> layers);
  const std::vector<Layer*>& Group() const { return group_; }
  // A band drawn over empty canvas was released: the canvas rectangle it covered and the keys
  // held when it began. Without it, a drag on empty canvas draws nothing.
  std::function<void(const FloatRect&, Qt::KeyboardModifiers)> onBandSelected;
  // An arrow key: a nudge by (dx, dy) canvas pixels; false leaves the key to scroll the view.
  std::function<bool(int, int)> onNudge;
  // The band being drawn, in viewport pixels (empty when none).
  QRect Band() const;
  // A drag shorter than this, in screen pixels, is a click, not a band.
  static constexpr int kBandThreshold = 3;

  static constexpr int kHandle = 7;
  // The most pixels the kept picture of the canvas may hold; past it (zoomed far in) it holds
  // only the part around what is shown.
  static constexpr qint64 kScenePixels = 24 * 1024 * 1024;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateScrollBars();
  QImage ScaledBackground();
  void PaintPixelated(QPainter& p, const QRect& exposed);
  void PaintLayersDirect(QPainter& p, const QRect& exposed);
  void PaintFrame(QPainter& p);
  // A dashed border around a rectangle of the screen.
  static void PaintDashedEdge(QPainter& p, const QRectF& r);
  void PaintGroup(QPainter& p);
  // Starts a move of the frame with the group: every member's place is kept as its origin.
  void BeginGroupMove();
  void MoveGroup(float dx, float dy);
  void UpdateGroupArea();

  // View-scale canvas coordinates: canvas pixels times the zoom, from the canvas's top left;
  // the screen is these shifted by a whole number of pixels.
  QRectF ToView(const FloatRect& r) const;
  QRect ViewDamage(const FloatRect& r) const;
  QRect ViewCanvasRect() const;
  QRect VisibleViewRect() const;
  bool ScenePartial() const;
  // Composes the background (when asked) and the layers [from, to) into the image, whose top
  // left lies at origin, inside the clip.
  void Compose(QImage& image, QPoint origin, const QRegion& clip, int from, int to,
               bool background);
  // Brings the kept picture up to date for what is shown.
  void EnsureScene();
  // Marks the regions of layers changed since the last repaint (count, order, place, pixels'
  // storage, visibility or opacity), so a change nobody reported is drawn all the same.
  void SyncLayers();
  void MarkDirty(const QRect& viewRect);
  void BeginDrag();
  void DragStep(const FloatRect& old, const FloatRect& now);
  bool OthersChanged() const;
  void EndDrag();

  struct Snapshot {
    const Layer* layer = nullptr;
    FloatRect location;
    const void* bits = nullptr;
    int width = 0, height = 0;
    bool visible = false;
    uint8_t alpha = 0;
    DrawMode mode = DrawMode::Opaque;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot SnapshotOf(const Layer* l) const;

  const Bitmap32* canvas_ = nullptr;
  float zoom_ = 1.0f;
  QImage scaledBackground_;
  float scaledZoom_ = -1;
  bool pixelated_ = false;
  Qt::CursorShape idleCursor_ = Qt::ArrowCursor;
  QPointF pressPoint_;
  Qt::KeyboardModifiers pressModifiers_;
  std::vector<Layer*> group_;
  std::vector<FloatRect> groupOrigins_;
  bool banding_ = false;
  QPointF bandFrom_, bandTo_;
  QSize lastSize_;
  Layer* frameChild_ = nullptr;
  DragKind dragKind_ = DragKind::None;
  QPointF dragStart_;
  bool panning_ = false;
  Qt::MouseButton panButton_ = Qt::NoButton;
  QPointF panStart_;
  FloatRect dragOrigin_;

  // The kept picture: its place in view-scale coordinates, the zoom it was made at, and the
  // parts still to compose.
  QImage scene_;
  QRect sceneRect_;
  float sceneZoom_ = -1;
  QRegion sceneDirty_;
  std::vector<Snapshot> shown_;
  // While the frame is dragged: the dragged layer's index, the layers under it with the
  // background, and those over it on transparency, over the part of the canvas on screen; and
  // every pixel the drag drew, composed once more layer by layer when it ends.
  int dragIndex_ = -1;
  QRect dragRect_;
  QImage below_, above_;
  QRegion dragSwept_;
};

}  // namespace tessello
