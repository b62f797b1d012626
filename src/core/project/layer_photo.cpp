#include "core/project/layer_photo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/engine/cached_layers.h"
#include "core/engine/collage_document.h"
#include "core/engine/photo_decoration.h"
#include "core/engine/photo_pipeline.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/raster/resample.h"
#include "core/support/rounding.h"

namespace tessello {

Status LoadPhotoIntoLayer(const CollageDocument& doc, const QString& FileName, ImageLayer& Layer) {
  return LoadPhotoIntoLayer(doc.settings, FileName, Layer);
}

namespace {

// The layer shows `picture`, drawn as `placement` says, and keeps the placement for later reloads.
void ShowPhoto(ImageLayer& Layer, Bitmap32 picture, const PhotoPlacement& placement) {
  Layer.bitmap = std::move(picture);
  Layer.bitmap.drawMode = DrawMode::Blend;
  Layer.bitmap.resampler = Resampler::Draft;
  Layer.bitmap.masterAlpha = placement.masterAlpha;
  Layer.placement = placement;
}

// How the photo of `Layer` is drawn at `width` x `height`: with the frame, shadow, transparency
// and turn the layer was made with when it keeps them (a build made it, or it was read again
// since), otherwise with the settings' frame and shadow and the layer's whole degrees.
PhotoPlacement ReloadPlacement(const CollageSettings& s, const ImageLayer& Layer, int width,
                               int height) {
  PhotoPlacement p;
  if (Layer.placement) {
    p = *Layer.placement;
    Decoration& d = p.cell.decoration;
    // A frame drawn inside the cell stays inside the cell at its new size.
    if (d.contourTargetW > 0 && d.contourTargetH > 0) {
      d.contourTargetW = width;
      d.contourTargetH = height;
    }
  } else {
    p.cell.opaque = false;
    p.cell.decoration = DecorationFromSettings(s);
    if (Layer.tag != 0) p.rotation = Rotation{double(Layer.tag), 0, 0, false};
    p.masterAlpha = Layer.bitmap.masterAlpha;
  }
  p.cell.photo = 0;
  p.cell.width = width;
  p.cell.height = height;
  p.cell.sizeHint = std::max(width, height);
  return p;
}

}  // namespace

Status LoadPhotoIntoLayer(const CollageSettings& s, const QString& FileName, ImageLayer& Layer) {
  Layer.FileName = FileName;
  const double cellW = double(s.W) * double(s.picW);
  const double cellH = double(s.H) * double(s.picH);
  if (!(cellW > 0) || !(cellH > 0))
    return Fail(ErrorKind::Invalid, MessageText("ERR_PHOTO_SIZE_ZERO"));
  // The photo takes the cell's proportions at the layer's current width.
  const double k = double(Layer.location.Width()) / cellW;
  if (!BitmapFits(cellW * k, cellH * k, kMaxPhotoLayerSide, kMaxPhotoLayerPixels))
    return Fail(ErrorKind::TooLarge, MessageText("ERR_PHOTO_LAYER_TOO_LARGE")
                                         .arg(cellW * k, 0, 'f', 0)
                                         .arg(cellH * k, 0, 'f', 0)
                                         .arg(FileName));
  const int width = RoundHalfEven(cellW * k);
  const int height = RoundHalfEven(cellH * k);
  if (width <= 0 || height <= 0)
    return Fail(ErrorKind::Invalid, MessageText("ERR_PHOTO_LAYER_NO_SIZE"));

  // The layer keeps what it was made with: a photo drawn opaque stays opaque at its new size, a
  // frame or shadow chosen since for the next build does not reach it, and the placement it
  // keeps makes a reopened project or a recovered session show it as it is now.
  const PhotoPlacement placement = ReloadPlacement(s, Layer, width, height);
  const Rotation* turn = placement.rotation ? &*placement.rotation : nullptr;
  Result<PreparedPhoto> drawn = PrepareCachedPhotoCell(placement.cell, FileName, turn);
  if (!drawn.ok()) return drawn.status();
  ShowPhoto(Layer, std::move(drawn->bitmap), placement);
  return {};
}

Status RestorePhotoIntoLayer(const CollageDocument& doc, ImageLayer& Layer) {
  return RestorePhotoIntoLayer(doc.settings, Layer);
}

Status RestorePhotoIntoLayer(const CollageSettings& settings, ImageLayer& Layer) {
  if (!Layer.placement) return LoadPhotoIntoLayer(settings, Layer.FileName, Layer);
  const PhotoPlacement& p = *Layer.placement;
  const Rotation* turn = p.rotation ? &*p.rotation : nullptr;
  Result<PreparedPhoto> photo = PrepareCachedPhotoCell(p.cell, Layer.FileName, turn);
  if (!photo.ok()) return photo.status();
  Layer.bitmap = std::move(photo->bitmap);
  Layer.bitmap.drawMode = DrawMode::Blend;
  Layer.bitmap.resampler = Resampler::Draft;
  Layer.bitmap.masterAlpha = p.masterAlpha;
  return {};
}

bool CanPanPhoto(const ImageLayer& Layer) {
  return Layer.placement && Layer.placement->cell.fill && !Layer.placement->rotation &&
         !Layer.FileName.isEmpty() && Layer.FileName != kMergedLayerName;
}

PhotoPan::PhotoPan(ImageLayer& Layer)
    : PhotoPan(Layer, Layer.placement ? Layer.placement->cell.crop : QRectF()) {}

PhotoPan::PhotoPan(ImageLayer& Layer, const QRectF& from) : layer_(Layer), from_(from) {}

QRectF PhotoPan::WindowFor(QPointF shift) const {
  const double w = double(layer_.location.right - layer_.location.left);
  const double h = double(layer_.location.bottom - layer_.location.top);
  if (!(w > 0 && h > 0) || !std::isfinite(shift.x()) || !std::isfinite(shift.y())) return from_;
  QRectF window = from_.translated(-shift.x() / w * from_.width(), -shift.y() / h * from_.height());
  window.moveLeft(std::clamp(window.left(), 0.0, std::max(0.0, 1.0 - window.width())));
  window.moveTop(std::clamp(window.top(), 0.0, std::max(0.0, 1.0 - window.height())));
  return window;
}

Status PhotoPan::MoveTo(QPointF shift) {
  if (!CanPanPhoto(layer_) || from_.isEmpty()) return {};
  PhotoPlacement placement = *layer_.placement;
  const QRectF window = WindowFor(shift);
  placement.cell.crop = window;
  placement.cell.cropChosen = true;
  if (!source_) {
    // The photo as the cell was read from it, once for the whole drag.
    PhotoCell read = placement.cell;
    read.crop = from_;
    Result<FilledCellSource> source = FilledCellSource::Load(read, layer_.FileName);
    if (!source.ok()) return source.status();
    source_.emplace(std::move(*source));
  }
  Result<PreparedPhoto> photo = source_->Make(placement.cell);
  if (!photo.ok()) return photo.status();
  // Back at the start is the start itself, not a window a rounding away from it.
  placement.cell.crop = window == from_ ? from_ : photo->crop;
  ShowPhoto(layer_, std::move(photo->bitmap), placement);
  moved_ = true;
  return {};
}

Status PhotoPan::Finish() {
  source_.reset();
  if (!moved_ || !CanPanPhoto(layer_)) return {};
  moved_ = false;
  // Drawn the way a reopened project or a rebuild draws it, and kept in the layer cache for
  // them; the picture is the one the drag showed last.
  const PhotoPlacement placement = *layer_.placement;
  Result<PreparedPhoto> photo = PrepareCachedPhotoCell(placement.cell, layer_.FileName);
  if (!photo.ok()) return photo.status();
  ShowPhoto(layer_, std::move(photo->bitmap), placement);
  return {};
}

Status PanPhotoLayer(ImageLayer& Layer, const QRectF& from, QPointF shift) {
  PhotoPan pan(Layer, from);
  if (const Status moved = pan.MoveTo(shift); !moved.ok()) return moved;
  return pan.Finish();
}

std::size_t ReadLayerPhotos(const CollageDocument& doc, const CollageSettings& settings,
                            const std::vector<ImageLayer*>& layers, const StopToken& stop,
                            const std::function<void(std::size_t)>& before,
                            const PhotoArrived& arrived) {
  std::vector<std::unique_ptr<ImageLayer>> copies;
  copies.reserve(layers.size());
  for (const ImageLayer* layer : layers)
    copies.emplace_back(static_cast<ImageLayer*>(layer->Clone().release()));
  UiHost* ui = doc.ui();
  auto pump = [ui] {
    if (ui) ui->PumpMessages();
  };
  // Priced like a build's cells, so a large photo does not come last and leave a core idle.
  std::vector<CellToEstimate> cells;
  cells.reserve(copies.size());
  for (const auto& copy : copies)
    cells.push_back(
        {copy->FileName, int(copy->location.Width() + 0.5f), int(copy->location.Height() + 0.5f)});
  const int threads = doc.buildThreads > 0 ? doc.buildThreads : DefaultBuildThreads();
  PhotoPipeline pipeline(
      copies.size(),
      [&](std::size_t j) -> Result<PreparedPhoto> {
        ImageLayer& copy = *copies[j];
        try {
          const Status loaded = RestorePhotoIntoLayer(settings, copy);
          if (!loaded.ok()) return loaded;
        } catch (const std::bad_alloc&) {
          return NotEnoughMemoryFor(copy.FileName);
        }
        PreparedPhoto photo;
        photo.bitmap = std::move(copy.bitmap);
        return photo;
      },
      threads, 2 * threads + 2, stop, EstimateCells(cells));
  std::size_t i = 0;
  while (i < copies.size()) {
    before(i);
    pump();
    if (stop.StopRequested()) break;
    Result<PreparedPhoto> made = pipeline.Take(i, pump);
    // A layer drawn by the reload rule keeps the placement it was drawn with, as one reloaded in
    // the window does.
    if (made.ok()) layers[i]->placement = copies[i]->placement;
    Result<Bitmap32> photo =
        made.ok() ? Result<Bitmap32>(std::move(made->bitmap)) : Result<Bitmap32>(made.status());
    if (!arrived(i++, photo)) break;
  }
  return i;
}

Status LoadPhotoIntoLayerOrKeep(const CollageDocument& doc, const QString& FileName,
                                ImageLayer& Layer) {
  const QString before = Layer.FileName;
  const Status loaded = LoadPhotoIntoLayer(doc, FileName, Layer);
  if (loaded.ok()) return {};
  Layer.FileName = before;
  if (loaded.text().contains(FileName)) return loaded;
  return loaded.Prefixed(FileName + QLatin1Char('\n'));
}

}  // namespace tessello
