#include "core/background/draw_fon.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "core/background/gradient.h"
#include "core/background/texture_tiles.h"
#include "core/imageio/bounded_picture.h"
#include "core/raster/resample.h"
#include "core/settings/collage_settings.h"
#include "core/support/win_color.h"

namespace tessello {

namespace {

constexpr Color32 kWhite = 0xFFFFFFFF;

// A picture file for the background; empty when it is missing or unreadable.
Bitmap32 ReadBackgroundPicture(const QString& path, int64_t maxPixels) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return Bitmap32();
  Result<Picture> r = LoadBoundedPicture(path, maxPixels);
  if (!r.ok() || r->bitmap.Empty()) return Bitmap32();
  r->bitmap.drawMode = DrawMode::Blend;
  r->bitmap.resampler = Resampler::Draft;
  return std::move(r->bitmap);
}

// A picture stretched over the canvas never needs more pixels than the canvas has.
int64_t BackgroundBound(const CollageSettings& s) {
  return std::max(kBoundedPicturePixels, int64_t(s.W) * s.H);
}

}  // namespace

BackgroundKind BackgroundKindOf(int backgroundIndex) {
  return backgroundIndex >= 1 && backgroundIndex <= 4 ? BackgroundKind(backgroundIndex)
                                                      : BackgroundKind::None;
}

void DrawTextureTiles(Bitmap32& canvas, const Bitmap32& texture, int sizeChoice) {
  if (texture.Empty() || canvas.Empty()) return;
  const TextureTileGrid grid = MakeTextureTileGrid(canvas.Width(), canvas.Height(), texture.Width(),
                                                   texture.Height(), sizeChoice);
  // Rounding gives the tiles at most two widths and two heights: each size is resampled once and
  // then put down unscaled, which draws the same pixels as resampling every tile.
  std::map<std::pair<int, int>, Bitmap32> scaled;
  for (const QRect& tile : TextureTileRects(grid, canvas.Width(), canvas.Height())) {
    if (tile.width() <= 0 || tile.height() <= 0) continue;
    const Bitmap32* piece = &texture;
    if (tile.width() != texture.Width() || tile.height() != texture.Height()) {
      auto key = std::make_pair(tile.width(), tile.height());
      auto it = scaled.find(key);
      if (it == scaled.end())
        it = scaled.emplace(key, Scaled(texture, tile.width(), tile.height(), Resampler::Draft))
                 .first;
      piece = &it->second;
    }
    Draw(canvas, tile.left(), tile.top(), *piece);
  }
}

void DrawFon(Bitmap32& canvas, const CollageSettings& s, BackgroundKind kind) {
  // Written once, in its final colour when it is one colour.
  canvas.SetSizeForOverwrite(s.W, s.H);
  canvas.Fill(kind == BackgroundKind::Colour ? WinColorToArgb(s.backgroundcolor1) : kWhite);
  canvas.drawMode = DrawMode::Opaque;
  if (canvas.Empty()) return;
  switch (kind) {
    case BackgroundKind::Colour:
      break;
    case BackgroundKind::Gradient: {
      const GradientRamp ramp =
          MakeGradientRamp(WinColorToArgb(s.backgroundcolor2), WinColorToArgb(s.backgroundcolor3));
      Bitmap32 pattern = MakeGradientPattern(s.backgroundGradientType, ramp);
      if (pattern.Empty()) break;
      pattern.drawMode = DrawMode::Opaque;
      pattern.resampler = Resampler::Nearest;
      StretchDraw(canvas, QRectF(0, 0, s.W, s.H), pattern);
      break;
    }
    case BackgroundKind::Texture: {
      // A tile is never larger than the canvas.
      const Bitmap32 texture = ReadBackgroundPicture(s.BackgroundTexture, BackgroundBound(s));
      DrawTextureTiles(canvas, texture, s.BackgroundTextureSize);
      break;
    }
    case BackgroundKind::Picture: {
      const Bitmap32 picture = ReadBackgroundPicture(s.BackgroundImage, BackgroundBound(s));
      if (!picture.Empty()) StretchDraw(canvas, QRectF(0, 0, s.W, s.H), picture);
      break;
    }
    case BackgroundKind::None:
      break;
  }
}

}  // namespace tessello
