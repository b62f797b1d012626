/*
 * Keeps an undo list of mask edits as pairs of compressed pixel blocks. Record copies the changed
 * rectangle out of both bitmaps, compresses each and appends a step, cutting off the redo tail and
 * the oldest step past the limit. Undo and Redo decompress one side of the step at the undoCount_
 * boundary and copy it back through Apply, moving the boundary only when that copy succeeded.
 */
#include "core/masks/mask_history.h"

#include <algorithm>
#include <cstring>

namespace tessello {

namespace {

// Level 1: a full-canvas step compresses in a few milliseconds, and flat masks shrink about as
// well as with the slower levels.
constexpr int kCompression = 1;

// Copies the rectangle's pixels, 4 bytes each, row after row with no padding; the rectangle must
// lie inside the bitmap, which Record ensures by clipping first.
QByteArray RectPixels(const Bitmap32& b, const QRect& r) {
  QByteArray raw(qsizetype(r.width()) * r.height() * 4, Qt::Uninitialized);
  char* out = raw.data();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::memcpy(out, b.ScanLine(y) + r.left(), size_t(r.width()) * 4);
    out += qsizetype(r.width()) * 4;
  }
  return raw;
}

}  // namespace

MaskHistory::MaskHistory(int maxSteps) : maxSteps_(std::max(1, maxSteps)) {}

void MaskHistory::Record(const Bitmap32& before, const Bitmap32& after, QRect rect) {
  if (before.Width() != after.Width() || before.Height() != after.Height()) return;
  rect = rect.intersected(QRect(0, 0, after.Width(), after.Height()));
  if (rect.isEmpty()) return;
  const QByteArray was = RectPixels(before, rect);
  const QByteArray now = RectPixels(after, rect);
  if (was == now) return;
  // With 5 steps and undoCount_ 3, the two redoable steps are dropped before the new one is added.
  steps_.erase(steps_.begin() + undoCount_, steps_.end());
  steps_.push_back(Step{QSize(after.Width(), after.Height()), rect, qCompress(was, kCompression),
                        qCompress(now, kCompression)});
  // Going past the limit forgets one step at the front, so the count stays at the limit and every
  // kept step can still be undone.
  if (int(steps_.size()) > maxSteps_) steps_.pop_front();
  undoCount_ = int(steps_.size());
}

bool MaskHistory::Apply(Bitmap32& canvas, const Step& step, const QByteArray& pixels) {
  if (QSize(canvas.Width(), canvas.Height()) != step.canvasSize) return false;
  const QByteArray raw = qUncompress(pixels);
  const QRect& r = step.rect;
  // Damaged data decompresses to an empty array, which fails this size check, so the canvas is
  // left as it was.
  if (raw.size() != qsizetype(r.width()) * r.height() * 4) return false;
  const char* in = raw.constData();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    std::memcpy(canvas.ScanLine(y) + r.left(), in, size_t(r.width()) * 4);
    in += qsizetype(r.width()) * 4;
  }
  return true;
}

QRect MaskHistory::Undo(Bitmap32& canvas) {
  if (!CanUndo()) return QRect();
  const Step& step = steps_[size_t(undoCount_ - 1)];
  if (!Apply(canvas, step, step.before)) return QRect();
  --undoCount_;
  return step.rect;
}

QRect MaskHistory::Redo(Bitmap32& canvas) {
  if (!CanRedo()) return QRect();
  const Step& step = steps_[size_t(undoCount_)];
  if (!Apply(canvas, step, step.after)) return QRect();
  ++undoCount_;
  return step.rect;
}

void MaskHistory::Clear() {
  steps_.clear();
  undoCount_ = 0;
}

}  // namespace tessello
