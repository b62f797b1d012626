#pragma once
// Where the mask editor's drawings go: each save is a new 32-bit BMP "UserMask<n>.bmp" in the
// user's mask folder, n the smallest number not taken, so no earlier mask is ever overwritten.

#include <QString>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// folder (ending with "/") + "UserMask" + n + ".bmp" for the smallest n from 0 up with no such
// file.
QString NextUserMaskPath(const QString& folder);

// Writes the drawing as a new user mask and returns its full path. The user mask folder is
// created level by level when missing; when it cannot be, the mask goes into the application
// data folder itself, so the drawing is still kept. A failure names the file and the reason.
Result<QString> SaveNewUserMask(const Bitmap32& drawing);

}  // namespace tessello
