#pragma once
// Memory that ran out, told by what it was for and how large that was, so the message points at
// the real consumer: a canvas of 20000 × 20000 pixels, not the small photo read beside it.

#include <QString>

#include "core/support/status.h"

namespace tessello {

enum class MemoryUse {
  Canvas,  // the collage's canvas
  Layer,   // one layer's pixels; name: its photo or layer name
  Photo,   // reading a photo whose size is not known yet; name: its file
  File,    // the bytes of a picture file being written; name: the file or its format
};

// A TooLarge failure in the message table's words, with width × height pixels and what they take.
Status OutOfMemoryFor(MemoryUse use, qint64 width, qint64 height, const QString& name = {});

}  // namespace tessello
