#pragma once
// Undo and redo for the mask editor. A step keeps the pixels of the rectangle it changed, before
// and after, compressed: masks are mostly large flat areas, so even a step that changed the
// whole canvas takes little memory and a long history stays cheap.

#include <QByteArray>
#include <QRect>
#include <deque>

#include "core/raster/bitmap32.h"

namespace tessello {

class MaskHistory {
 public:
  // The oldest steps are forgotten beyond this many.
  static constexpr int kDefaultSteps = 100;
  explicit MaskHistory(int maxSteps = kDefaultSteps);

  // Records a change of `rect` (clipped to the canvas) from `before` to `after`, two bitmaps of
  // one size; the steps that could be redone are dropped. A change that altered no pixel is not
  // recorded.
  void Record(const Bitmap32& before, const Bitmap32& after, QRect rect);

  bool CanUndo() const { return undoCount_ > 0; }
  bool CanRedo() const { return undoCount_ < int(steps_.size()); }
  int UndoCount() const { return undoCount_; }

  // Puts the last step's pixels back into `canvas` and returns the rectangle changed; an empty
  // rectangle when there is nothing to undo or the step does not fit the canvas.
  QRect Undo(Bitmap32& canvas);
  QRect Redo(Bitmap32& canvas);

  void Clear();

 private:
  struct Step {
    QSize canvasSize;
    QRect rect;
    QByteArray before, after;  // the rectangle's pixels, row by row, compressed
  };
  static bool Apply(Bitmap32& canvas, const Step& step, const QByteArray& pixels);

  int maxSteps_;
  std::deque<Step> steps_;
  int undoCount_ = 0;  // steps_[0 .. undoCount_) can be undone, the rest redone
};

}  // namespace tessello
