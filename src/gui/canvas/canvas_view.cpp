/*
 * Draws the canvas view: a grey surround, the background scaled by the zoom, the layers bottom to
 * top, then the group frames and the selection frame on top. In smooth mode, paintEvent calls
 * EnsureScene, which keeps a picture in view-scale coordinates (sceneRect_). EnsureScene compares
 * layer snapshots with shown_ to mark changed regions in sceneDirty_ and composes only those. The
 * paint then copies the visible part, shifted by CanvasScreenRect's top left. In pixelated mode
 * the picture is not used: only the exposed background pixels are scaled, and the layers are drawn
 * straight onto the viewport. A frame drag composes below_ and above_ once in BeginDrag, and each
 * DragStep rebuilds only its damage from them; zoom, scroll, resize and the update calls end a
 * drag first.
 */
#include "gui/canvas/canvas_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace tessello {

namespace {
const QColor kSurround(128, 128, 128);

// The bitmap's pixels as an image; the background is shown opaque, whatever its alpha.
QImage ImageOf(const Bitmap32& b, bool opaque) {
  // The QImage uses the bitmap's own pixel memory rather than a copy, so it must not outlive the
  // bitmap; rows are taken as exactly Width*4 bytes.
  return QImage(reinterpret_cast<const uchar*>(b.Bits()), b.Width(), b.Height(), b.Width() * 4,
                opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}
}  // namespace

CanvasView::CanvasView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("Image32");
  setFrameShape(QFrame::NoFrame);
  // Tracking lets mouseMoveEvent run with no button held, so the cursor can follow the frame's
  // handles.
  viewport()->setMouseTracking(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Every paint fills its whole exposed rectangle, so Qt need not clear the viewport first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

void CanvasView::SetBackground(const Bitmap32* canvas) {
  canvas_ = canvas;
  CanvasChanged();
}

void CanvasView::CanvasChanged() {
  // The drag pictures hold the old background, so they are dropped before the caches are reset; a
  // null scene_ makes EnsureScene rebuild all of it.
  EndDrag();
  scaledZoom_ = -1;
  scene_ = QImage();
  UpdateScrollBars();
  viewport()->update();
}

void CanvasView::SetZoom(float z) {
  z = std::clamp(z, 0.01f, 5.0f);
  if (z == zoom_) return;
  // Keep the canvas point at the view's centre where it is.
  const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
  // The anchor is taken at the old zoom. Example: scroll (100, 50) with centre (400, 300) gives
  // anchor (500, 350); at zoom 2 the bars are set to 600 and 400, putting that point back at the
  // centre.
  const QPointF anchor = ToCanvas(centre);
  EndDrag();
  zoom_ = z;
  scaledZoom_ = -1;
  // The ranges must grow before setValue, which clamps to the current range.
  UpdateScrollBars();
  horizontalScrollBar()->setValue(int(std::lround(anchor.x() * zoom_ - centre.x())));
  verticalScrollBar()->setValue(int(std::lround(anchor.y() * zoom_ - centre.y())));
  viewport()->update();
}

void CanvasView::SetPixelated(bool on) {
  pixelated_ = on;
  scaledBackground_ = QImage();
  scaledZoom_ = -1;
  viewport()->update();
}

void CanvasView::SetIdleCursor(Qt::CursorShape shape) {
  idleCursor_ = shape;
  viewport()->setCursor(shape);
}

void CanvasView::UpdateScrollBars() {
  // Sizes round up, so a partial last pixel can still be scrolled to; a range of 0 means the
  // canvas fits and CanvasScreenRect centres it instead.
  const int cw = canvas_ ? int(std::ceil(canvas_->Width() * zoom_)) : 0;
  const int ch = canvas_ ? int(std::ceil(canvas_->Height() * zoom_)) : 0;
  const QSize vs = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, cw - vs.width()));
  horizontalScrollBar()->setPageStep(vs.width());
  verticalScrollBar()->setRange(0, std::max(0, ch - vs.height()));
  verticalScrollBar()->setPageStep(vs.height());
}

QRectF CanvasView::CanvasScreenRect() const {
  if (!canvas_ || canvas_->Empty()) return QRectF();
  const double cw = canvas_->Width() * double(zoom_);
  const double ch = canvas_->Height() * double(zoom_);
  const QSize vs = viewport()->size();
  // Example: a 500-pixel-wide zoomed canvas in an 800-pixel viewport sits at x = 150; floor keeps
  // the origin on a whole pixel.
  const double x =
      cw < vs.width() ? std::floor((vs.width() - cw) / 2) : -horizontalScrollBar()->value();
  const double y =
      ch < vs.height() ? std::floor((vs.height() - ch) / 2) : -verticalScrollBar()->value();
  return QRectF(x, y, cw, ch);
}

QPointF CanvasView::ToCanvas(const QPointF& p) const {
  const QRectF c = CanvasScreenRect();
  // The inverse of ToScreen, so press points and drop points land in canvas pixels.
  return QPointF((p.x() - c.x()) / zoom_, (p.y() - c.y()) / zoom_);
}

QRectF CanvasView::ToScreen(const FloatRect& r) const {
  const QRectF c = CanvasScreenRect();
  return QRectF(c.x() + r.left * zoom_, c.y() + r.top * zoom_, (r.right - r.left) * zoom_,
                (r.bottom - r.top) * zoom_);
}

QImage CanvasView::ScaledBackground() {
  // The canvas is rescaled once per zoom; callers reach here only with a non-empty canvas.
  if (scaledZoom_ != zoom_) {
    const QImage src = ImageOf(*canvas_, true);
    const int w = std::max(1, int(std::lround(canvas_->Width() * zoom_)));
    const int h = std::max(1, int(std::lround(canvas_->Height() * zoom_)));
    // lround can make the image a pixel short of ViewCanvasRect's ceil size; Compose fills under
    // it with the surround. The 1.0 case copies because src only wraps the bitmap's memory.
    scaledBackground_ = zoom_ == 1.0f
                            ? src.copy()
                            : src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaledZoom_ = zoom_;
  }
  return scaledBackground_;
}

QRectF CanvasView::ToView(const FloatRect& r) const {
  return QRectF(r.left * zoom_, r.top * zoom_, (r.right - r.left) * zoom_,
                (r.bottom - r.top) * zoom_);
}

QRect CanvasView::ViewDamage(const FloatRect& r) const {
  // Smoothing reaches a pixel past the rectangle's edge.
  return ToView(r).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRect CanvasView::ViewCanvasRect() const {
  if (!canvas_ || canvas_->Empty()) return QRect();
  return QRect(0, 0, int(std::ceil(canvas_->Width() * double(zoom_))),
               int(std::ceil(canvas_->Height() * double(zoom_))));
}

QRect CanvasView::VisibleViewRect() const {
  // Example: with the canvas on screen at (-600, -400), an 800x600 viewport covers view rectangle
  // (600, 400, 800, 600), cut to the canvas.
  const QPoint at = CanvasScreenRect().topLeft().toPoint();
  return QRect(viewport()->rect().translated(-at)).intersected(ViewCanvasRect());
}

bool CanvasView::ScenePartial() const {
  const QRect whole = ViewCanvasRect();
  // The product is taken in 64 bits. Example: 4000x3000 at zoom 2 is 48,000,000 pixels, over the
  // 25,165,824 limit, so the scene keeps only a part.
  return qint64(whole.width()) * whole.height() > kScenePixels;
}

// The pixel data is compared only by its pointer and size, so drawing into a layer's bitmap in
// place goes unseen here and needs LayersChanged or UpdateCanvasRect.
CanvasView::Snapshot CanvasView::SnapshotOf(const Layer* l) const {
  if (!l) return {};
  return {
      l,          l->location,           l->bitmap.Bits(),  l->bitmap.Width(), l->bitmap.Height(),
      l->visible, l->bitmap.masterAlpha, l->bitmap.drawMode};
}

void CanvasView::Compose(QImage& image, QPoint origin, const QRegion& clip, int from, int to,
                         bool background) {
  // The clip is in view coordinates; translating by -origin maps them onto the image, whose top
  // left lies at origin.
  const QRegion area = clip.intersected(ViewCanvasRect());
  if (area.isEmpty()) return;
  QPainter p(&image);
  p.translate(-origin);
  p.setClipRegion(area);
  if (background) {
    // The smoothed background may fall a pixel short of the canvas's rounded-up size.
    p.fillRect(area.boundingRect(), kSurround);
    if (ScenePartial()) {
      // Zoomed far in, a smoothed copy of the whole background would not fit in memory: the
      // part needed is enlarged straight from the bitmap.
      p.save();
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(QRectF(0, 0, canvas_->Width() * double(zoom_), canvas_->Height() * double(zoom_)),
                  ImageOf(*canvas_, true));
      p.restore();
    } else {
      p.drawImage(QPointF(0, 0), ScaledBackground());
    }
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const QRectF bounds(area.boundingRect());
  for (int i = from; i < to; ++i) {
    const Layer* l = layerAt(i);
    if (!l || !l->visible || l->bitmap.Empty()) continue;
    const QRectF target = ToView(l->location);
    // A cheap test against the bounding box comes first; then the exact region test skips layers
    // that fall only in gaps of a many-rectangle clip.
    if (!target.intersects(bounds) || !area.intersects(target.toAlignedRect())) continue;
    const QImage img = ImageOf(l->bitmap, l->bitmap.drawMode == DrawMode::Opaque);
    // Example: a masterAlpha of 128 draws at opacity of about 0.502.
    p.setOpacity(l->bitmap.masterAlpha / 255.0);
    p.drawImage(target, img);
  }
}

void CanvasView::MarkDirty(const QRect& viewRect) {
  // Only parts inside the kept picture are recorded; anything outside is composed whole when the
  // picture is rebuilt to include it.
  if (!scene_.isNull()) sceneDirty_ += viewRect.intersected(sceneRect_);
}

void CanvasView::SyncLayers() {
  const int n = layerCount ? layerCount() : 0;
  // The loop runs over the larger of the old and new counts, so a removed layer's old place and an
  // added layer's new place are both redrawn.
  const std::size_t count = std::max(std::size_t(n), shown_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const Snapshot now = int(i) < n ? SnapshotOf(layerAt(int(i))) : Snapshot{};
    if (i < shown_.size() && shown_[i] == now) continue;
    // A moved layer dirties both where it was and where it is now.
    if (i < shown_.size() && shown_[i].layer) MarkDirty(ViewDamage(shown_[i].location));
    if (now.layer) MarkDirty(ViewDamage(now.location));
  }
  shown_.resize(std::size_t(n));
  for (int i = 0; i < n; ++i) shown_[std::size_t(i)] = SnapshotOf(layerAt(i));
}

void CanvasView::EnsureScene() {
  const QRect visible = VisibleViewRect();
  const QRect whole = ViewCanvasRect();
  QRect wanted = whole;
  if (ScenePartial()) {
    // Zoomed far in: keep the part on screen and a screen's worth around it.
    const QSize vs = viewport()->size();
    wanted =
        visible.adjusted(-vs.width(), -vs.height(), vs.width(), vs.height()).intersected(whole);
  }
  if (scene_.isNull() || sceneZoom_ != zoom_ || !sceneRect_.contains(visible)) {
    sceneRect_ = wanted;
    sceneZoom_ = zoom_;
    // RGB32 is enough because the background is always drawn opaque beneath everything.
    scene_ = QImage(sceneRect_.size(), QImage::Format_RGB32);
    sceneDirty_ = sceneRect_;
    // A smoothed background of an earlier zoom is not drawn from while zoomed this far in.
    if (ScenePartial()) {
      scaledBackground_ = QImage();
      scaledZoom_ = -1;
    }
  }
  // Run after a rebuild as well, so shown_ matches what the new picture holds; its marks then fall
  // inside the already dirty whole.
  SyncLayers();
  if (sceneDirty_.isEmpty()) return;
  Compose(scene_, sceneRect_.topLeft(), sceneDirty_, 0, layerCount ? layerCount() : 0, true);
  sceneDirty_ = QRegion();
}

void CanvasView::LayersChanged() {
  EndDrag();
  // The whole picture is marked, because a change inside a layer's pixels shows no difference in
  // its snapshot.
  MarkDirty(sceneRect_);
  viewport()->update();
}

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  p.setClipRegion(event->region());
  const QRectF c = CanvasScreenRect();
  if (c.isEmpty()) {
    p.fillRect(event->rect(), kSurround);
    return;
  }
  if (pixelated_) {
    p.fillRect(event->rect(), kSurround);
    // Each exposed rectangle is scaled separately, so a thin repaint does not scale the bounding
    // box of distant strips.
    for (const QRect& r : event->region()) PaintPixelated(p, r);
    PaintLayersDirect(p, event->rect());
  } else {
    EnsureScene();
    const QPoint at = c.topLeft().toPoint();
    p.fillRect(event->rect(), kSurround);
    // Example: with at = (-600, -400) and the scene at view (0, 0), screen point (0, 0) reads
    // scene pixel (600, 400).
    const QRect shown = event->rect().intersected(sceneRect_.translated(at));
    p.drawImage(shown.topLeft(), scene_, shown.translated(-at - sceneRect_.topLeft()));
  }
  // The frames come last so that they lie over every layer.
  PaintGroup(p);
  PaintFrame(p);
}

void CanvasView::PaintLayersDirect(QPainter& p, const QRect& exposed) {
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // Layers are cropped to the canvas.
  p.setClipRect(CanvasScreenRect().intersected(QRectF(exposed)), Qt::IntersectClip);
  const int n = layerCount ? layerCount() : 0;
  for (int i = 0; i < n; ++i) {
    Layer* l = layerAt(i);
    if (!l || !l->visible || l->bitmap.Empty()) continue;
    const QRectF target = ToScreen(l->location);
    if (!target.intersects(QRectF(exposed))) continue;
    const QImage img = ImageOf(l->bitmap, l->bitmap.drawMode == DrawMode::Opaque);
    p.setOpacity(l->bitmap.masterAlpha / 255.0);
    p.drawImage(target, img);
  }
  p.restore();
}

void CanvasView::PaintDashedEdge(QPainter& p, const QRectF& r) {
  const QRectF edge = r.adjusted(-0.5, -0.5, 0.5, 0.5);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(edge);
  QPen dash(Qt::black, 1, Qt::CustomDashLine);
  // Dash lengths count in pen widths, so a width of 1 gives two black pixels, then a gap showing
  // two white pixels of the solid line beneath.
  dash.setDashPattern({2, 2});
  p.setPen(dash);
  p.drawRect(edge);
}

void CanvasView::PaintFrame(QPainter& p) {
  if (!frameChild_) return;
  // The frame: a dashed border of two white and two black pixels, and eight handles.
  const QRectF r = ToScreen(frameChild_->location);
  PaintDashedEdge(p, r);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  const double xs[3] = {r.left(), r.center().x(), r.right()};
  const double ys[3] = {r.top(), r.center().y(), r.bottom()};
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 3; ++ix) {
      if (ix == 1 && iy == 1) continue;
      // Integer kHandle/2 is 3. A non-antialiased drawRect with a one-pixel pen covers one pixel
      // more than its size, so each handle is kHandle pixels wide, centred on the floored point.
      p.drawRect(QRectF(std::floor(xs[ix]) - kHandle / 2, std::floor(ys[iy]) - kHandle / 2,
                        kHandle - 1, kHandle - 1));
    }
  }
}

void CanvasView::BeginDrag() {
  // The scene and shown_ must be current before the layers are frozen into the two pictures.
  EnsureScene();
  const int n = layerCount ? layerCount() : 0;
  dragIndex_ = -1;
  for (int i = 0; i < n && dragIndex_ < 0; ++i)
    if (layerAt(i) == frameChild_) dragIndex_ = i;
  // A frame child that is not among the layers gets no pictures, and DragStep falls back to
  // marking its damage dirty.
  if (dragIndex_ < 0) return;
  dragRect_ = VisibleViewRect().intersected(sceneRect_);
  below_ = QImage(dragRect_.size(), QImage::Format_RGB32);
  Compose(below_, dragRect_.topLeft(), dragRect_, 0, dragIndex_, true);
  // The layers above go onto transparency, in premultiplied form, so they can be drawn over the
  // dragged layer.
  above_ = QImage(dragRect_.size(), QImage::Format_ARGB32_Premultiplied);
  above_.fill(Qt::transparent);
  Compose(above_, dragRect_.topLeft(), dragRect_, dragIndex_ + 1, n, false);
  dragSwept_ = QRegion();
}

void CanvasView::DragStep(const FloatRect& old, const FloatRect& now) {
  // With no scene there is nothing to update; the pixelated path repaints from the layers
  // directly.
  if (pixelated_ || scene_.isNull()) return;
  // Something else changed since the pictures were made: make them again.
  if (dragIndex_ >= 0 && OthersChanged()) EndDrag();
  if (dragIndex_ < 0) BeginDrag();
  const QRegion damage = QRegion(ViewDamage(old)) + ViewDamage(now);
  if (dragIndex_ < 0) {
    for (const QRect& r : damage) MarkDirty(r);
    return;
  }
  // Only the part of the damage that is on screen is drawn now; the rest when it is shown.
  const QRegion drawn = damage.intersected(dragRect_);
  // Damage off screen is left for EnsureScene to compose when it is shown.
  for (const QRect& r : damage.subtracted(drawn)) MarkDirty(r);
  if (!drawn.isEmpty()) {
    QPainter p(&scene_);
    p.translate(-sceneRect_.topLeft());
    p.setClipRegion(drawn);
    // The damaged pixels are rebuilt in three steps: the pixels below are restored, the dragged
    // layer alone is composed over them, and the layers above are laid on top.
    p.drawImage(dragRect_.topLeft(), below_);
    p.end();
    Compose(scene_, sceneRect_.topLeft(), drawn, dragIndex_, dragIndex_ + 1, false);
    QPainter q(&scene_);
    q.translate(-sceneRect_.topLeft());
    q.setClipRegion(drawn);
    q.drawImage(dragRect_.topLeft(), above_);
    dragSwept_ += drawn;
  }
  if (std::size_t(dragIndex_) < shown_.size())
    shown_[std::size_t(dragIndex_)] = SnapshotOf(frameChild_);
}

bool CanvasView::OthersChanged() const {
  const int n = layerCount ? layerCount() : 0;
  // A change in the layer count, or a different layer at the drag index, makes the pictures
  // useless.
  if (std::size_t(n) != shown_.size() || layerAt(dragIndex_) != frameChild_) return true;
  for (int i = 0; i < n; ++i)
    if (i != dragIndex_ && !(shown_[std::size_t(i)] == SnapshotOf(layerAt(i)))) return true;
  return false;
}

void CanvasView::EndDrag() {
  if (dragIndex_ < 0) return;
  // The picture of the layers above blends translucent pixels in one step where layer by layer
  // rounds each: composing the swept pixels again leaves exactly what a full repaint draws.
  for (const QRect& r : dragSwept_) MarkDirty(r);

  dragSwept_ = QRegion();
  below_ = QImage();
  above_ = QImage();
  dragIndex_ = -1;
  // The swept pixels marked above are composed at the next paint.
  viewport()->update();
}

void CanvasView::PaintPixelated(QPainter& p, const QRect& exposed) {
  // Only the canvas pixels under the exposed rectangle are scaled, so a repaint costs what it
  // shows, at any zoom.
  const QRectF c = CanvasScreenRect();
  const QRectF area = c.intersected(QRectF(exposed));
  if (area.isEmpty()) return;
  const QRect bounds(0, 0, canvas_->Width(), canvas_->Height());
  // floor and ceil take in canvas pixels only partly exposed. Example: at zoom 4 with the canvas
  // at x = 0, an exposed left edge of 10 starts the source at pixel 2 (target x 8), and the clip
  // trims the overhang.
  const QRect source = QRect(QPoint(int(std::floor((area.left() - c.x()) / zoom_)),
                                    int(std::floor((area.top() - c.y()) / zoom_))),
                             QPoint(int(std::ceil((area.right() - c.x()) / zoom_)),
                                    int(std::ceil((area.bottom() - c.y()) / zoom_))))
                           .intersected(bounds);
  if (source.isEmpty()) return;
  const QRectF target(c.x() + source.x() * double(zoom_), c.y() + source.y() * double(zoom_),
                      source.width() * double(zoom_), source.height() * double(zoom_));
  p.save();
  p.setClipRect(area, Qt::IntersectClip);
  // Without smoothing, each canvas pixel becomes a square block.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(target, ImageOf(*canvas_, true), QRectF(source));
  p.restore();
}

void CanvasView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  EndDrag();
  UpdateScrollBars();
  // The viewport's resizes arrive here too, when a zoom makes the scroll bars come or go; only a
  // new size of the view itself counts, or a typed zoom would be fitted away at once.
  if (size() == lastSize_) return;
  lastSize_ = size();
  if (onResize) onResize();
}

void CanvasView::scrollContentsBy(int, int) {
  // The drag's pictures cover what was on screen.
  EndDrag();
  viewport()->update();
}

void CanvasView::SetFrameChild(Layer* child) {
  EndDrag();
  // Both the old and the new frame areas are repainted.
  if (frameChild_) UpdateFrameArea(frameChild_->location);
  frameChild_ = child;
  if (frameChild_) UpdateFrameArea(frameChild_->location);
}

void CanvasView::UpdateCanvasRect(const FloatRect& r) {
  EndDrag();
  MarkDirty(ViewDamage(r));
  // The margin of one pixel matches the one ViewDamage adds for smoothing.
  viewport()->update(ToScreen(r).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CanvasView::UpdateFrameArea(const FloatRect& r) {
  EndDrag();
  MarkDirty(ViewDamage(r));
  // The handles reach kHandle/2 past the frame's edge, and the extra pixels cover the pens.
  const int m = kHandle + 2;
  viewport()->update(ToScreen(r).toAlignedRect().adjusted(-m, -m, m, m));
}

}  // namespace tessello
