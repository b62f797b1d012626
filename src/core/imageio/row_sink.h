#pragma once
// Internal: where a row-by-row decoder puts its rows. At full size they go straight into the
// picture's bitmap; when the options ask for a smaller picture, each row is folded into the
// reduced bitmap as it arrives, so a huge picture costs one row and the result, never its whole
// bitmap. Each reduced pixel is the area average of the pixels under it, weighted by alpha: the
// Draft resampler's result, computed exactly.

#include <cstdint>
#include <vector>

#include "core/imageio/picture_reader.h"

namespace tessello::imageio {

// The size a picture stored as width × height decodes at for the options; the stored size when
// it is not reduced. quarterTurn: the picture is turned by its orientation afterwards, so the
// options' upright sizes apply to the other sides.
struct DecodeSize {
  int width = 0, height = 0;
  bool reduced = false;      // smaller than stored
  bool toCoverSize = false;  // exactly the cover size, whatever the picture's proportions
};
DecodeSize DecodeSizeFor(const DecodeOptions& o, int width, int height, bool quarterTurn = false);

// Records in the picture that its bitmap was reduced to exactly the cover size.
void NoteDecodeSize(Picture& p, const DecodeSize& size);

class RowSink {
 public:
  // Sizes the bitmap (TooLarge when memory runs out) for source rows of width × height. Each row
  // handed out starts filled with `fill`. bottomUp: the rows come last row first.
  Status Start(Bitmap32& bitmap, int width, int height, const DecodeSize& size,
               Color32 fill = 0xFF000000u, bool bottomUp = false);
  // The buffer for the next source row (width pixels), then Commit once it is filled.
  Color32* Row();
  void Commit();
  // Rows not yet committed are committed as they stand (filled), so the bitmap is complete.
  void Finish();
  int rowsDone() const { return done_; }

 private:
  void Accumulate(const Color32* row);
  void EmitTargetRow(int target);

  Bitmap32* bitmap_ = nullptr;
  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  Color32 fill_ = 0;
  bool bottomUp_ = false;
  bool reducing_ = false;
  int done_ = 0;
  std::vector<Color32> row_;
  // Per target column: the first and last source column it reads, and the weights (in units of
  // 1/dstW of a source pixel) of those two end pixels; the ones between weigh dstW.
  std::vector<int> first_, last_;
  std::vector<uint32_t> firstWeight_, lastWeight_;
  // The horizontal sums of the current source row, and the running vertical sums of the target
  // row being built and the next one (premultiplied blue, green, red, then alpha).
  std::vector<uint64_t> across_, current_, next_;
  int target_ = 0;  // the target row `current_` builds
};

// Where rows that arrive in any order go when a picture is reduced (interlaced GIF rows, the
// passes of an interlaced PNG): each row, or each pass's share of it, is folded into sums over the
// whole reduced picture at once, so a huge picture costs those sums, never its bitmap. The result
// is the same area average RowSink computes.
class ScatteredRowSink {
 public:
  // The reduced size for a picture of width × height that arrives out of order: the size asked
  // for, made smaller when its sums would take more than a bounded amount of memory.
  static DecodeSize SizeFor(const DecodeSize& wanted, int width, int height);
  // size must be reduced (smaller than width × height). TooLarge when memory runs out.
  Status Start(int width, int height, const DecodeSize& size);
  // Pixels of source row y at the columns x0, x0 + dx, x0 + 2·dx, ... (count of them).
  void Add(int y, const Color32* pixels, int x0, int dx, int count);
  // Writes the reduced picture; source pixels never added count as transparent.
  Status Finish(Bitmap32& bitmap) const;

 private:
  int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
  // Per source column (row): the first target column (row) it falls in and its weight there, in
  // units of 1/dstW (1/dstH) of a source pixel; the rest of it falls in the next one.
  std::vector<int> col_, row_;
  std::vector<uint32_t> colWeight_, rowWeight_;
  // The current row's sums per target column, and the sums of the whole target (premultiplied
  // blue, green, red, then alpha).
  std::vector<uint64_t> across_, sums_;
};

}  // namespace tessello::imageio
