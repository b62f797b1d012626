#include "core/output/streamed_picture.h"

#include <algorithm>
#include <climits>

#include "core/engine/flatten.h"
#include "core/layouts/plan.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/raster/resample.h"

namespace tessello {

namespace {

// The first canvas row the layer made for `item` may touch; INT_MAX when it makes none. A photo
// that keeps its proportions lies inside its place (one row of slack for the float rounding); a
// turned photo's place depends on its decorated size, unknown before it is made, so it may
// touch any row.
int FirstRowOf(const PlanItem& item) {
  if (item.kind == PlanItem::Kind::Skip) return INT_MAX;
  if (item.kind == PlanItem::Kind::Photo && item.rotation) return 0;
  const QRect place = PixelRect(item.location.ToQRectF());
  if (place.isEmpty()) return INT_MAX;
  return std::max(0, place.top() - 1);
}

}  // namespace

StreamedPicture::StreamedPicture(CollageDocument& doc, const QString& path, int dpi)
    : doc_(doc), path_(path), dpi_(dpi) {}

StreamedPicture::~StreamedPicture() = default;

void StreamedPicture::PlanReady(const Plan& plan) {
  writer_.reset();
  finalBefore_.clear();
  added_ = 0;
  written_ = early_ = 0;
  broken_ = {};
  std::vector<int> firstRows;
  for (const PlanItem& item : plan.items)
    if (item.kind != PlanItem::Kind::Skip) firstRows.push_back(FirstRowOf(item));
  // Past the limit the build merges its layers, which a layer drawn at once would not match.
  const int layers = int(firstRows.size());
  if (doc_.layers.Count() > 0 || layers > kMaxLayers || !PictureRowWriter::Supports(path_) ||
      doc_.canvas.Empty())
    return;
  // A suffix minimum: after layer i is drawn, the rows above every later layer are final.
  finalBefore_.assign(firstRows.size() + 1, doc_.canvas.Height());
  for (size_t i = firstRows.size(); i-- > 0;)
    finalBefore_[i] = std::min(finalBefore_[i + 1], firstRows[i]);
  writer_ = std::make_unique<PictureRowWriter>(path_, doc_.canvas.Width(), doc_.canvas.Height(),
                                               CollagePictureOptions(dpi_));
  // Rows above every layer are final already.
  WriteRowsUpTo(finalBefore_[0]);
}

void StreamedPicture::LayerAdded(Layer& layer) {
  if (!writer_) return;
  // Each layer the plan announces comes once; one more could fall on rows already written.
  if (added_ + 1 >= finalBefore_.size()) {
    broken_ = Fail(ErrorKind::Invalid, MessageText("ERR_UNPLANNED_LAYER").arg(path_));
    return;
  }
  ++added_;
  FlattenLayer(doc_.canvas, layer);
  // Only the flat picture is wanted: the layer's pixels are on the canvas now.
  layer.bitmap = Bitmap32();
  WriteRowsUpTo(finalBefore_[added_]);
}

void StreamedPicture::WriteRowsUpTo(int row) {
  row = std::min(row, doc_.canvas.Height());
  if (row <= written_) return;
  (void)writer_->WriteRows(doc_.canvas, written_, row);  // a failure sticks until Finish
  written_ = row;
  if (added_ + 1 < finalBefore_.size()) early_ = row;
}

Status StreamedPicture::Finish() {
  if (!writer_) return SaveCollagePicture(TakeCollagePicture(doc_), path_, dpi_);
  if (!broken_.ok()) return broken_;
  const int height = doc_.canvas.Height();
  if (written_ < height) (void)writer_->WriteRows(doc_.canvas, written_, height);
  written_ = height;
  const Status done = writer_->Finish();
  writer_.reset();
  doc_.canvas = Bitmap32();
  return done;
}

}  // namespace tessello
