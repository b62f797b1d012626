#include "core/imageio/bounded_picture.h"

#include <algorithm>
#include <cmath>

namespace tessello {

Result<Picture> LoadBoundedPicture(const QString& path, int64_t maxPixels) {
  // The header alone tells whether reducing is needed; most files never pay more than that.
  const Result<Picture> header = ReadPictureSize(path);
  if (!header.ok()) return header.status();
  DecodeOptions options;
  const double pixels = double(header->width) * header->height;
  if (pixels > double(maxPixels)) {
    const double k = std::sqrt(double(maxPixels) / pixels);
    options.coverWidth = std::max(1, int(std::floor(header->width * k)));
    options.coverHeight = std::max(1, int(std::floor(header->height * k)));
  }
  return LoadPicture(path, options);
}

}  // namespace tessello
