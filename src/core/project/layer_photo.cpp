#include "core/project/layer_photo.h"

#include <algorithm>

#include "core/engine/collage_document.h"
#include "core/engine/photo_decoration.h"
#include "core/engine/ui_host.h"
#include "core/layers/image_layer.h"
#include "core/locale/messages.h"
#include "core/raster/resample.h"
#include "core/support/rounding.h"
#include "core/support/win_color.h"

namespace tessello {

Status LoadPhotoIntoLayer(const CollageDocument& doc, const QString& FileName, TImageLayer& Layer) {
  return LoadPhotoIntoLayer(doc.settings, FileName, Layer);
}

Status LoadPhotoIntoLayer(const TCollageset& s, const QString& FileName, TImageLayer& Layer) {
  Layer.FileName = FileName;
  const double cellW = double(s.W) * double(s.picW);
  const double cellH = double(s.H) * double(s.picH);
  if (!(cellW > 0) || !(cellH > 0))
    return Fail(ErrorKind::Invalid, QStringLiteral("The photo size of the collage is zero"));
  // The photo takes the cell's proportions at the layer's current width.
  const double k = double(Layer.location.Width()) / cellW;
  if (!BitmapFits(cellW * k, cellH * k, kMaxPhotoLayerSide, kMaxPhotoLayerPixels))
    return Fail(ErrorKind::TooLarge, QStringLiteral("The photo layer is too large (%1 x %2): %3")
                                         .arg(cellW * k, 0, 'f', 0)
                                         .arg(cellH * k, 0, 'f', 0)
                                         .arg(FileName));
  const int width = RoundHalfEven(cellW * k);
  const int height = RoundHalfEven(cellH * k);
  if (width <= 0 || height <= 0)
    return Fail(ErrorKind::Invalid, QStringLiteral("The photo layer has no size"));

  Result<Bitmap32> photo = LoadPhotoToView(FileName, std::max(width, height), width, height);
  if (!photo.ok()) return photo.status();
  // Scaled as a build scales its photos (edges repeated, not faded), so a reopened project shows
  // the photo as it was built; a turned photo still gets its soft edge from the turn.
  Bitmap32 cell = Scaled(*photo, width, height, Resampler::Draft);
  if (s.ConturEnabled) DrawContour(cell, s.ConturW, WinColorToArgb(s.ConturColor), 0, 0);
  if (s.ShadowEnabled) DrawSoftShadow(cell, s.ShadowW, WinColorToArgb(s.ShadowColor));
  // An unturned photo is kept as drawn: turning by zero would only fade its outermost pixels
  // (the contour's outer ring), and a reopened project would no longer match its build.
  if (Layer.tag == 0)
    Layer.bitmap = std::move(cell);
  else
    Layer.bitmap = RotatePhoto(std::move(cell), Layer.tag, false);
  Layer.bitmap.drawMode = DrawMode::Blend;
  Layer.placement.reset();
  return {};
}

Status RestorePhotoIntoLayer(const CollageDocument& doc, TImageLayer& Layer) {
  if (!Layer.placement) return LoadPhotoIntoLayer(doc, Layer.FileName, Layer);
  const PhotoPlacement& p = *Layer.placement;
  const Rotation* turn = p.rotation ? &*p.rotation : nullptr;
  Result<PreparedPhoto> photo = PreparePhotoCell(p.cell, Layer.FileName, turn);
  if (!photo.ok()) return photo.status();
  Layer.bitmap = std::move(photo->bitmap);
  Layer.bitmap.drawMode = DrawMode::Blend;
  Layer.bitmap.resampler = Resampler::Draft;
  Layer.bitmap.masterAlpha = p.masterAlpha;
  return {};
}

bool LoadPhotoIntoLayerOrTell(const CollageDocument& doc, const QString& FileName,
                              TImageLayer& Layer) {
  const QString before = Layer.FileName;
  const Status loaded = LoadPhotoIntoLayer(doc, FileName, Layer);
  if (loaded.ok()) return true;
  Layer.FileName = before;
  const QString why =
      loaded.text().contains(FileName) ? loaded.text() : FileName + "\n" + loaded.text();
  if (doc.ui())
    doc.ui()->ShowMessageBox(MessageText("MSG_ERR_DOCOLLAGE") + QStringLiteral(":\n") + why,
                             mb::Ok | mb::IconError);
  return false;
}

}  // namespace tessello
