#pragma once
// Putting a photo into an existing photo layer at the layer's place, size and rotation: used when
// a project is opened, and by the replace, reload, drop and paste commands.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/engine/photo_decoration.h"
#include "core/raster/bitmap32.h"
#include "core/support/status.h"
#include "core/support/stop_token.h"

namespace tessello {

class CollageDocument;
struct CollageSettings;
class ImageLayer;

// The largest photo layer a project may ask for; a file asking for more is damaged, and its
// layer is refused before its bitmap is allocated.
constexpr int kMaxPhotoLayerSide = 65535;
constexpr double kMaxPhotoLayerPixels = double(1 << 28);

// The largest photo cell a project may keep for a layer a build made. A build never makes a cell
// wider or taller than its canvas (the way style, whose cells reach twice the canvas width, is
// rebuilt when opened), and the largest canvas the window makes is the wizard's 7800 × 5200; the
// limits leave a margin of about 5 % over that. A stored cell beyond them is shrunk, keeping its
// proportions, before anything is allocated: the layer keeps its place, so only its sharpness
// suffers, where a damaged file would otherwise ask for a bitmap of a hundred million pixels.
// (A project made on the command line on a larger canvas reopens with its largest cells shrunk.)
constexpr int kMaxPhotoCellSide = 8192;
constexpr double kMaxPhotoCellPixels = 8192.0 * 5461;

// The layer takes the file name, and a bitmap made from the photo at the photo-cell proportions
// of the document's settings and the layer's current width. A layer that keeps its placement is
// drawn with that placement's frame, shadow, transparency and exact turn; any other with the
// settings' contour and shadow, turned by its tag. The location stays (the bitmap is stretched to
// it), and the layer's placement becomes the one it was just drawn with. On failure (the photo
// cannot be read, the layer would exceed the limits above) the bitmap stays.
Status LoadPhotoIntoLayer(const CollageDocument& doc, const QString& FileName, ImageLayer& Layer);
// The same under given settings: a layer kept aside (an undone rebuild) is read again as the
// settings were when it was built.
Status LoadPhotoIntoLayer(const CollageSettings& settings, const QString& FileName,
                          ImageLayer& Layer);

// The project loader's form: a layer a build made (one with a placement) gets the very bitmap the
// build made, from its cell, decoration and exact turn; any other layer is drawn by
// LoadPhotoIntoLayer from its FileName. On failure the bitmap stays.
Status RestorePhotoIntoLayer(const CollageDocument& doc, ImageLayer& Layer);
// The same under given settings (they only matter to a layer without a placement).
Status RestorePhotoIntoLayer(const CollageSettings& settings, ImageLayer& Layer);

// Reads the photos of `layers` by RestorePhotoIntoLayer on every core, in order, while the
// caller's progress window is up: each is read by a worker into a copy made before the work
// starts, so a layer on show is only touched on this thread: it takes the placement its photo
// was drawn with, then `arrived` (i, the photo or why it failed) is called. `before(i)` runs before
// waiting for photo i (for the progress bar); the document's UiHost is pumped while waiting. Ends
// at Stop, or after a photo for which `arrived` returns false. Returns how many photos were handed
// to `arrived`.
using PhotoArrived = std::function<bool(std::size_t, Result<Bitmap32>&)>;
std::size_t ReadLayerPhotos(const CollageDocument& doc, const CollageSettings& settings,
                            const std::vector<ImageLayer*>& layers, const StopToken& stop,
                            const std::function<void(std::size_t)>& before,
                            const PhotoArrived& arrived);

// A photo layer a build made by filling its cell with a window of its photo (and did not turn):
// the window can be moved.
bool CanPanPhoto(const ImageLayer& Layer);
// One drag of a photo inside its cell. Every step shows the window the layer had when the pan
// began moved by `shift` canvas pixels, the photo following the pointer (a shift to the right
// shows more of the photo's left part), as far as the photo reaches; the window is kept as the
// person's choice, for the project and for rebuilds. The photo is read at the first step and
// kept for the drag; Finish draws the cell once more from the file as a reopen draws it (the
// same pixels) and puts it in the layer cache. On failure (the photo cannot be read) the layer
// stays as it was. The layer must outlive the pan.
class PhotoPan {
 public:
  explicit PhotoPan(ImageLayer& Layer);
  // The steps move the window `from` instead of the layer's own.
  PhotoPan(ImageLayer& Layer, const QRectF& from);
  Status MoveTo(QPointF shift);
  Status Finish();

 private:
  QRectF WindowFor(QPointF shift) const;
  ImageLayer& layer_;
  QRectF from_;
  std::optional<FilledCellSource> source_;
  bool moved_ = false;
};

// A whole pan of one step: the layer shows the window `from` moved by `shift`.
Status PanPhotoLayer(ImageLayer& Layer, const QRectF& from, QPointF shift);

// The editing commands' form: a photo that cannot be used leaves the layer as it was, its file
// name included, and the failure names the file and says why (the command tells it:
// PhotoLoadNotice). Ok when the layer now shows the photo.
Status LoadPhotoIntoLayerOrKeep(const CollageDocument& doc, const QString& FileName,
                                ImageLayer& Layer);

}  // namespace tessello
