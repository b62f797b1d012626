#pragma once
// Saving the collage as one flat picture: the background with every visible layer drawn over it
// at the canvas's own pixel size, opaque, in the format the file name's extension names.

#include <QString>
#include <functional>

#include "core/imageio/picture_writer.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;
class FileDialogs;

// The collage at scale 1, every pixel opaque: what a flat export writes.
Bitmap32 CollagePicture(const CollageDocument& doc);

// The same picture made in the canvas's own memory, for a caller that needs the document no
// more: the canvas is used up (left empty).
Bitmap32 TakeCollagePicture(CollageDocument& doc);

// How a flat export writes the collage picture: JPEG at quality 95, alpha dropped, dpi recorded
// as its resolution.
SaveOptions CollagePictureOptions(int dpi);

// Writes a collage picture as a flat export does (CollagePictureOptions).
Status SaveCollagePicture(const Bitmap32& picture, const QString& path, int dpi);

// Writes the collage picture to path (JPEG at quality 95, PNG, GIF, TIFF or BMP by extension) at
// the collage's dpi;
// empty text on success, else the reason. An earlier file of that name stays intact on failure.
Status SaveCollageImage(const CollageDocument& doc, const QString& path);

// The dialog part of an export command: asks for the file (suggesting the project name; a name
// typed without an extension gets defaultSuffix, when there is one), writes it with write and
// tells the user of a failure with MSG_NOT_SAVE_IMAGE. Returns the file written, or empty when
// cancelled or failed.
QString AskAndExport(CollageDocument& doc, FileDialogs& dialogs, const QString& filter,
                     const QString& defaultSuffix,
                     const std::function<Status(const QString&)>& write);

// The "Save as image" command: clears the selection, asks for the file (suggesting the project
// name), writes it and reports a failure with MSG_NOT_SAVE_IMAGE. Returns the file written, or
// empty when cancelled or failed.
QString SaveImage(CollageDocument& doc, FileDialogs& dialogs);

}  // namespace tessello
