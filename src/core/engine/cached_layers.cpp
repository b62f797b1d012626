#include "core/engine/cached_layers.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>

#include "core/layercache/layer_cache.h"
#include "core/support/settings_store.h"

namespace tessello {

namespace {

// Written field by field in a fixed byte order, so a recipe is the same bytes in every run.
class Recipe {
 public:
  explicit Recipe(const char* kind) : stream_(&bytes_, QIODevice::WriteOnly) {
    stream_.setByteOrder(QDataStream::LittleEndian);
    stream_.writeRawData(kind, int(std::strlen(kind)) + 1);
  }
  Recipe& operator<<(int v) {
    stream_ << qint32(v);
    return *this;
  }
  Recipe& operator<<(bool v) {
    stream_ << quint8(v);
    return *this;
  }
  Recipe& operator<<(Color32 v) {
    stream_ << quint32(v);
    return *this;
  }
  // The exact bits: two turns a rounding apart are two different layers.
  Recipe& operator<<(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    stream_ << bits;
    return *this;
  }
  QByteArray bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  QDataStream stream_;
};

// Every field of a cell but its photo index goes into its recipe: a field added there and not
// here would let two different cells share an entry. These catch the addition.
static_assert(sizeof(PhotoCell) == 96 && sizeof(Decoration) == 32 && sizeof(Rotation) == 32,
              "a field of PhotoCell, Decoration or Rotation is missing from CellRecipe");

QByteArray CellRecipe(const PhotoCell& c, const Rotation* rotation) {
  Recipe r("cell");
  const Decoration& d = c.decoration;
  r << c.sizeHint << c.width << c.height << c.opaque << c.clearFrame << d.contour
    << d.contourPercent << d.contourColor << d.contourTargetW << d.contourTargetH << d.shadow
    << d.shadowSize << d.shadowColor << bool(rotation) << c.fill;
  // Whether the person chose the window changes no pixel, so it is no part of the recipe.
  if (c.fill) r << c.crop.left() << c.crop.top() << c.crop.width() << c.crop.height();
  if (rotation) r << rotation->degrees << rotation->clearLayerFrame;
  return r.bytes();
}

QByteArray CellExtra(const PreparedPhoto& p) {
  Recipe r("");
  r << p.aspect << p.cellWidth << p.cellHeight;
  // A filled cell's window, so a cell taken from here needs no second face search.
  if (!p.crop.isEmpty()) r << p.crop.left() << p.crop.top() << p.crop.width() << p.crop.height();
  return r.bytes();
}

bool ReadCellExtra(const QByteArray& extra, PreparedPhoto& p) {
  QDataStream in(extra);
  in.setByteOrder(QDataStream::LittleEndian);
  char kind = 1;
  quint64 aspectBits = 0;
  qint32 w = 0, h = 0;
  if (in.readRawData(&kind, 1) != 1 || kind != 0) return false;
  in >> aspectBits >> w >> h;
  if (in.status() != QDataStream::Ok || w <= 0 || h <= 0) return false;
  std::memcpy(&p.aspect, &aspectBits, sizeof p.aspect);
  if (!(p.aspect > 0)) return false;
  if (!in.atEnd()) {
    quint64 bits[4];
    double v[4];
    for (quint64& b : bits) in >> b;
    if (in.status() != QDataStream::Ok || !in.atEnd()) return false;
    std::memcpy(v, bits, sizeof v);
    const QRectF window(v[0], v[1], v[2], v[3]);
    // Fractions of the photo: anything else is a damaged entry.
    if (!(v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0 && v[0] + v[2] <= 1 + 1e-9 &&
          v[1] + v[3] <= 1 + 1e-9))
      return false;
    p.crop = window;
  }
  p.cellWidth = w;
  p.cellHeight = h;
  return true;
}

}  // namespace

Result<PreparedPhoto> PrepareCachedPhotoCell(const PhotoCell& cell, const QString& file,
                                             const Rotation* rotation) {
  LayerCache& cache = LayerCache::Instance();
  const QByteArray key = cache.Key(file, CellRecipe(cell, rotation));
  if (std::optional<CachedLayer> hit = cache.Find(key)) {
    PreparedPhoto photo;
    if (ReadCellExtra(hit->extra, photo)) {
      photo.bitmap = std::move(hit->bitmap);
      return photo;
    }
  }
  Result<PreparedPhoto> made = PreparePhotoCell(cell, file, rotation);
  if (made.ok()) cache.StoreLater(key, CachedLayer{made->bitmap, CellExtra(*made)});
  return made;
}

int LayerCacheMegabytes(const SettingsStore& store) {
  const std::optional<int> mb = store.ReadInt(QString::fromLatin1(kLayerCacheLimitSetting));
  if (!mb || *mb < 0 || *mb > kMaxLayerCacheMegabytes) return kDefaultLayerCacheMegabytes;
  return *mb;
}

void ApplyLayerCacheSetting(const SettingsStore& store) {
  LayerCache::Instance().SetLimit(qint64(LayerCacheMegabytes(store)) << 20);
}

}  // namespace tessello
