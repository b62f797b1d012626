#include "core/output/psd_export.h"

#include <QFileInfo>
#include <memory>
#include <new>

#include "core/engine/collage_document.h"
#include "core/engine/flatten.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/output/print_layout.h"
#include "core/raster/resample.h"
#include "core/support/out_of_memory.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

// What another editor shows in its layer list: the photo's file name, the caption's text.
QString LayerName(const Layer& layer, int index) {
  QString name;
  if (layer.Kind() == LayerKind::Image) {
    name = QFileInfo(static_cast<const ImageLayer&>(layer).FileName).fileName();
  } else {
    name = static_cast<const TextLayer&>(layer).Text.simplified();
  }
  if (name.isEmpty()) name = QStringLiteral("Layer %1").arg(index + 1);
  return name.left(100);
}

// What the layer's record says: its place on the canvas (each edge rounded to the nearest pixel)
// and how it shows. A bitmap the canvas copies without blending shows neither transparency nor
// master alpha.
PsdLayerInfo LayerInfo(const Layer& layer, int index) {
  const QRect place = PixelRect(layer.location.ToQRectF());
  const bool opaque = layer.bitmap.drawMode == DrawMode::Opaque;
  return {LayerName(layer, index),
          place.left(),
          place.top(),
          place.width(),
          place.height(),
          layer.visible,
          opaque ? uint8_t(255) : layer.bitmap.masterAlpha};
}

bool FitsPsb(const PsdLayerInfo& info) {
  return info.width <= kPsbMaxSide && info.height <= kPsbMaxSide;
}

// The layer as the canvas draws it: its bitmap resampled into the pixels of its location by its
// own resampler, so that another editor stacking the layers over the base shows the collage as it
// is here, whatever size the user dragged a photo to. Throws std::bad_alloc.
Bitmap32 LayerPixels(const Layer& layer, const PsdLayerInfo& info) {
  Bitmap32 pixels =
      Scaled(layer.bitmap, info.width, info.height, layer.bitmap.resampler, layer.bitmap.edgeMode);
  if (layer.bitmap.drawMode == DrawMode::Opaque) pixels.SetAlpha(255);
  return pixels;
}

Result<PsdLayer> ToPsdLayer(const Layer& layer, int index) {
  const PsdLayerInfo info = LayerInfo(layer, index);
  if (!FitsPsb(info)) return LayerTooLargeForPsd();
  PsdLayer out{info.name, {}, info.left, info.top, info.visible, info.opacity};
  try {
    out.bitmap = LayerPixels(layer, info);
  } catch (const std::bad_alloc&) {
    return OutOfMemoryFor(MemoryUse::Layer, info.width, info.height, info.name);
  }
  return out;
}

// The document's layers made one at a time as the writer asks for them, so the export holds one
// layer's copy beside the document. Before each the progress moves and Stop is heard; where the
// stream had to end (a stop, a layer that could not be made) is kept so the file can be written
// again without what was not copied.
class DocumentLayers : public PsdLayerSource {
 public:
  DocumentLayers(const CollageDocument& doc, std::vector<int> sources, const StopToken* stop)
      : doc_(doc), sources_(std::move(sources)), stop_(stop) {
    for (int source : sources_) info_.push_back(LayerInfo(*doc_.layers.At(source), source));
  }
  int Count() const override { return int(sources_.size()); }
  PsdLayerInfo Info(int i) const override { return info_[size_t(i)]; }
  const Bitmap32* Pixels(int i, Status* why) override {
    UiHost* ui = doc_.ui();
    const int source = sources_[size_t(i)];
    ui->SetProgress(RoundHalfEven(source * 100.0 / doc_.layers.Count()));
    ui->PumpMessages();
    if (stop_ && stop_->StopRequested()) {
      stoppedAt_ = i;
      *why = Fail(ErrorKind::Cancelled, MessageText("ERR_STOPPED"));
      return nullptr;
    }
    try {
      current_ = Bitmap32();
      current_ = LayerPixels(*doc_.layers.At(source), info_[size_t(i)]);
    } catch (const std::bad_alloc&) {
      failedAt_ = i;
      const PsdLayerInfo& layer = info_[size_t(i)];
      *why = OutOfMemoryFor(MemoryUse::Layer, layer.width, layer.height, layer.name);
      return nullptr;
    }
    return &current_;
  }

  const std::vector<int>& Sources() const { return sources_; }
  int StoppedAt() const { return stoppedAt_; }
  int FailedAt() const { return failedAt_; }

 private:
  const CollageDocument& doc_;
  std::vector<int> sources_;
  std::vector<PsdLayerInfo> info_;
  const StopToken* stop_;
  Bitmap32 current_;
  int stoppedAt_ = -1, failedAt_ = -1;
};

// The picture that viewers without layers show: the collage, or when not every layer is in the
// file, what the layers in it make, so the file agrees with itself.
Bitmap32 MergedPicture(const CollageDocument& doc, const std::vector<int>& sources) {
  if (int(sources.size()) == doc.layers.Count()) return CollagePicture(doc);
  LayerStack copied;
  for (int source : sources) copied.Add(doc.layers.At(source)->Clone());
  Bitmap32 merged = FlattenLayers(doc.canvas, copied);
  merged.SetAlpha(255);
  return merged;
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
  if (doc.canvas.Empty()) return Fail(ErrorKind::Invalid, MessageText("ERR_COLLAGE_EMPTY"));
  try {
    const StopToken stop;
    ProgressScope progress(doc.ui(), QString(), stop);
    doc.ui()->SetProgressMax(100);
    Bitmap32 base = doc.canvas;
    base.SetAlpha(255);
    std::vector<int> sources;
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (FitsPsb(LayerInfo(*doc.layers.At(i), i))) sources.push_back(i);
    const StopToken* listening = &stop;
    // A stop or a layer that cannot be made ends the stream; the file is then written again
    // with the layers copied before a stop, or without the one that failed.
    for (;;) {
      DocumentLayers layers(doc, sources, listening);
      const Status saved =
          SaveLayeredPsd(path, base, layers, MergedPicture(doc, sources), PrintDpi(doc.settings));
      if (layers.StoppedAt() >= 0) {
        sources.resize(size_t(layers.StoppedAt()));
        listening = nullptr;
      } else if (layers.FailedAt() >= 0) {
        sources.erase(sources.begin() + layers.FailedAt());
      } else {
        return saved;
      }
    }
  } catch (const std::bad_alloc&) {
    return NoMemoryForPsd(doc.canvas);
  }
}

Result<QString> SavePsd(CollageDocument& doc, FileDialogs& dialogs) {
  if (doc.canvas.Width() <= 0) return QString();
  // "psd" is the dialog's default extension: a name typed without one gets it.
  return AskAndExport(doc, dialogs, Messages().PsdFilter(), QStringLiteral("psd"),
                      [&doc](const QString& path) { return SaveCollagePsd(doc, path); });
}

}  // namespace tessello
