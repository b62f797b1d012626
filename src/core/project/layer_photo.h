#pragma once
// Putting a photo into an existing photo layer at the layer's place, size and rotation: used when
// a project is opened, and by the replace, reload, drop and paste commands.

#include <QString>

#include "core/support/status.h"

namespace tessello {

class CollageDocument;
class TImageLayer;

// The layer takes the file name, and a bitmap made from the photo at the photo-cell proportions
// of the document's settings and the layer's current width, with the document's contour and
// shadow, turned by the layer's tag. The location stays (the bitmap is stretched to it).
// On failure the bitmap stays.
Status LoadPhotoIntoLayer(const CollageDocument& doc, const QString& FileName, TImageLayer& Layer);

}  // namespace tessello
