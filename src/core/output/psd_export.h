#pragma once
// The layered Photoshop export: the canvas background as the base picture and every photo and
// text layer as a layer of its own, with its transparency and its place on the canvas, so the
// collage can be finished in another editor. It runs behind the progress window and Stop ends the
// copying early; what was copied by then is written.

#include <QString>
#include <vector>

#include "core/imageio/psd_writer.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"
#include "core/support/stop_token.h"

namespace tessello {

class CollageDocument;
class FileDialogs;

// What goes into the file: the base picture (the background, opaque) and the layers from the
// bottom of the stack up. sources[i] is the stack index layers[i] came from.
struct LayeredImage {
  Bitmap32 base;
  std::vector<PsdLayer> layers;
  std::vector<int> sources;
  bool complete = false;  // every layer of the stack is in it
};

// Fills image from the document: one layer per photo and text layer in stack order, hidden ones
// included, each as the canvas draws it: resampled to its location's size and placed at its
// left and top, each edge rounded to the nearest pixel (halves to even). Before each layer the
// progress moves to i × 100 / n, events are let through and the stop token is tested; a layer that
// cannot be copied is left out.
void CopyLayers(const CollageDocument& doc, LayeredImage& image,
                const StopToken& stop = StopToken());

// Behind the progress window, with a stop token of its own: copies the layers and writes the file,
// with the flat collage as the merged picture that viewers without layers show (after a Stop, the
// picture of the layers copied). An earlier file of that name is kept on failure.
Status SaveCollagePsd(CollageDocument& doc, const QString& path);

// The "Save layers to Photoshop" command: nothing while the canvas has no size; asks for the
// file and writes it, telling the user of a failure (MSG_NOT_SAVE_IMAGE). Returns the file
// written, or empty when cancelled or failed.
QString SavePsd(CollageDocument& doc, FileDialogs& dialogs);

}  // namespace tessello
