#pragma once
// The collage as a PDF at print size: one page exactly as large as the canvas printed at the
// collage's resolution, the picture placed on it pixel for pixel. Print shops and mail take a PDF
// where they would not take a project, and its page size tells them the size to print.
//
// The picture is embedded as a JPEG at quality 95 (the flat export's quality) with the colour of
// every pixel kept (no chroma subsampling, so coloured captions and frames keep sharp edges): a
// collage is made of photos, which that keeps without visible loss at a fraction of the size a
// lossless page would have (a 300 dpi A3 page holds 17 million pixels).

#include <QByteArray>
#include <QString>

#include "core/output/print_layout.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

class CollageDocument;
class FileDialogs;
// One page of picture size / dpi inches (72 points an inch) showing the picture, its alpha
// dropped; title names the document in the file's information.
Status EncodePicturePdf(const Bitmap32& picture, int dpi, const QString& title, QByteArray* out);

// Writes the picture as such a PDF, atomically: an earlier file of that name stays intact on
// failure, whose text names the file.
Status SavePicturePdf(const Bitmap32& picture, int dpi, const QString& title, const QString& path);

// The flat collage (as a flat export draws it) at the collage's dpi, titled by the project name.
Status SaveCollagePdf(const CollageDocument& doc, const QString& path);

// The "Save as PDF" command: clears the selection, asks for the file (suggesting the project
// name; ".pdf" added to a name without extension), writes it and reports a failure with
// MSG_NOT_SAVE_IMAGE. Returns the file written, or empty when cancelled or failed.
QString SavePdf(CollageDocument& doc, FileDialogs& dialogs);

}  // namespace tessello
