#pragma once
// The small preview a camera or phone stores in a JPEG's EXIF block (IFD1, usually 160 × 120):
// decoding it costs a fraction of decoding even an eighth of the photo, so thumbnails start there.

#include <QString>

#include "core/raster/bitmap32.h"

namespace tessello {

// The EXIF preview of the JPEG file at path, turned upright by the photo's orientation, when it
// is large enough for a thumbnail fitting size × size and shows the whole photo (its proportions
// are the photo's, so a preview padded with bars is not taken). Empty when there is none that
// will do, for any reason: the caller then decodes the photo itself.
Bitmap32 ExifPreview(const QString& path, int size);

}  // namespace tessello
