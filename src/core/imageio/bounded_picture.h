#pragma once
// Pictures that only stand behind or shape a collage (a background picture, a chaos mask) need no
// more pixels than a canvas shows, so a huge file is reduced while it decodes, as photos are,
// instead of costing its whole bitmap first.

#include <QString>
#include <cstdint>

#include "core/imageio/picture_reader.h"

namespace tessello {

// The pixels a background picture or a mask is kept at, at most, unless the canvas is larger.
inline constexpr int64_t kBoundedPicturePixels = int64_t(16) << 20;

// The picture at path, decoded whole when it has at most maxPixels pixels, else reduced as it
// decodes to the largest size within maxPixels that keeps its proportions. Failures as
// LoadPicture's, naming the file.
Result<Picture> LoadBoundedPicture(const QString& path, int64_t maxPixels);

}  // namespace tessello
