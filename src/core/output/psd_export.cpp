#include "core/output/psd_export.h"

#include <QFileInfo>
#include <memory>
#include <new>

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layers/str_layer.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/raster/resample.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

// What another editor shows in its layer list: the photo's file name, the caption's text.
QString LayerName(const Layer& layer, int index) {
  QString name;
  if (layer.Kind() == LayerKind::Image) {
    name = QFileInfo(static_cast<const TImageLayer&>(layer).FileName).fileName();
  } else {
    name = static_cast<const TStrLayer&>(layer).Text.simplified();
  }
  if (name.isEmpty()) name = QStringLiteral("Layer %1").arg(index + 1);
  return name.left(100);
}

// The layer as the canvas draws it: its bitmap resampled into the pixels of its location (each
// edge rounded to the nearest pixel) by its own resampler, so that another editor stacking the
// layers over the base shows the collage as it is here, whatever size the user dragged a photo
// to.
Result<PsdLayer> ToPsdLayer(const Layer& layer, int index) {
  const QRect place = PixelRect(layer.location.ToQRectF());
  if (place.width() > kPsbMaxSide || place.height() > kPsbMaxSide) return LayerTooLargeForPsd();
  PsdLayer out;
  out.name = LayerName(layer, index);
  try {
    out.bitmap = Scaled(layer.bitmap, place.width(), place.height(), layer.bitmap.resampler,
                        layer.bitmap.edgeMode);
  } catch (const std::bad_alloc&) {
    return NoMemoryForPsd();
  }
  // A bitmap the canvas copies without blending shows neither transparency nor master alpha.
  const bool opaque = layer.bitmap.drawMode == DrawMode::Opaque;
  if (opaque) out.bitmap.SetAlpha(255);
  out.opacity = opaque ? 255 : layer.bitmap.masterAlpha;
  out.left = place.left();
  out.top = place.top();
  out.visible = layer.visible;
  return out;
}

// Ends the progress window on every way out.
struct ProgressScope {
  UiHost* ui;
  ProgressScope(UiHost* host, const QString& caption, const StopToken& stop) : ui(host) {
    ui->BeginProgress(caption, stop);
  }
  ~ProgressScope() { ui->EndProgress(); }
};

}  // namespace

void CopyLayers(const CollageDocument& doc, LayeredImage& image, const StopToken& stop) {
  UiHost* ui = doc.ui();
  image.base = doc.canvas;
  image.base.SetAlpha(255);
  image.layers.clear();
  image.sources.clear();
  image.complete = false;
  const int n = doc.layers.Count();
  int i = 0;
  for (; i < n; ++i) {
    ui->SetProgress(RoundHalfEven(i * 100.0 / n));
    ui->PumpMessages();
    if (stop.StopRequested()) break;
    // One layer that cannot be copied (out of memory, too large) does not end the export.
    Result<PsdLayer> layer = ToPsdLayer(*doc.layers.At(i), i);
    if (!layer.ok()) continue;
    image.layers.push_back(std::move(*layer));
    image.sources.push_back(i);
  }
  image.complete = i == n && int(image.sources.size()) == n;
}

Status SaveCollagePsd(CollageDocument& doc, const QString& path) {
  if (doc.canvas.Empty()) return Fail(ErrorKind::Invalid, QStringLiteral("The collage is empty"));
  LayeredImage image;
  Bitmap32 merged;
  try {
    const StopToken stop;
    ProgressScope progress(doc.ui(), QString(), stop);
    doc.ui()->SetProgressMax(100);
    CopyLayers(doc, image, stop);
    if (image.complete) {
      merged = CollagePicture(doc);
    } else {
      // The merged picture shows what the layers hold, so the file agrees with itself.
      LayerStack copied;
      for (int source : image.sources) copied.Add(doc.layers.At(source)->Clone());
      merged = FlattenLayers(doc.canvas, copied);
      merged.SetAlpha(255);
    }
  } catch (const std::bad_alloc&) {
    return NoMemoryForPsd();
  }
  return SaveLayeredPsd(path, image.base, image.layers, merged);
}

QString SavePhotoshopItemClick(CollageDocument& doc, FileDialogs& dialogs) {
  if (doc.canvas.Width() <= 0) return {};
  // "psd" is the dialog's default extension: a name typed without one gets it.
  return AskAndExport(doc, dialogs, Messages().PsdFilter(), QStringLiteral("psd"),
                      [&doc](const QString& path) { return SaveCollagePsd(doc, path); });
}

}  // namespace tessello
