#include "core/masks/collage_mask.h"

#include <algorithm>

#include "core/imageio/bounded_picture.h"
#include "core/locale/messages.h"
#include "core/support/rounding.h"

namespace tessello {

CollageMask::CollageMask() : width_(10), height_(10), inside_(100, 1) {}

CollageMask::CollageMask(const Bitmap32& picture) {
  if (picture.Empty()) {
    *this = CollageMask();
    return;
  }
  width_ = picture.Width();
  height_ = picture.Height();
  inside_.resize(size_t(width_) * size_t(height_));
  for (int y = 0; y < height_; ++y) {
    const Color32* row = picture.ScanLine(y);
    for (int x = 0; x < width_; ++x)
      inside_[size_t(y) * width_ + x] = IsMaskPixelInside(row[x]) ? 1 : 0;
  }
}

bool CollageMask::IsInMask(double x, double y, int canvasW, int canvasH) const {
  // A canvas side of 0 has no point to look up; its first mask column or row stands for it.
  const double fx = canvasW > 0 ? x / canvasW * width_ : 0;
  const double fy = canvasH > 0 ? y / canvasH * height_ : 0;
  const int column = std::clamp(RoundHalfEven(fx), 0, width_ - 1);
  const int row = std::clamp(RoundHalfEven(fy), 0, height_ - 1);
  return inside_[size_t(row) * width_ + column] != 0;
}

bool CollageMask::HasFreeArea() const {
  return std::find(inside_.begin(), inside_.end(), uint8_t(1)) != inside_.end();
}

Status LoadCollageMask(const QString& path, CollageMask& mask) {
  mask = CollageMask();
  if (path.isEmpty()) return Fail(ErrorKind::Invalid, MessageText("ERR_MASK_NOT_NAMED"));
  // Masks go through the same reader as photos, so any picture a user can add as a photo can
  // shape a collage, and a damaged file fails cleanly instead of half-reading.
  Result<Picture> picture = LoadBoundedPicture(path, kBoundedPicturePixels);
  if (!picture.ok()) return picture.status();
  if (picture->bitmap.Empty())
    return Fail(ErrorKind::ZeroSize, MessageText("ERR_MASK_PICTURE_EMPTY").arg(path));
  CollageMask read(picture->bitmap);
  // An all-light picture would build a blank page that looks like a failure nobody reported.
  if (!read.HasFreeArea())
    return Fail(ErrorKind::Invalid, MessageText("ERR_MASK_NO_FREE_AREA").arg(path));
  mask = std::move(read);
  return {};
}

QString MaskNotLoadedText(const QString& path, const Status& why) {
  return MessageText("MSG_MASK_NOT_LOAD") + ": " + path + "\n" + why.text() + "\n\n" +
         MessageText("MSG_MASK_BUILD_WITHOUT");
}

}  // namespace tessello
