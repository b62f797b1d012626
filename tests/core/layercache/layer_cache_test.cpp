#include "core/layercache/layer_cache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "core/engine/cached_layers.h"
#include "core/imageio/encoders.h"
#include "core/layers/image_layer.h"
#include "core/project/layer_photo.h"
#include "core/settings/collage_settings.h"
#include "core/support/atomic_file.h"

namespace tessello {
namespace {

// A picture with detail everywhere and a soft alpha ramp, so a wrong pixel anywhere shows.
Bitmap32 Pattern(int w, int h, int seed, bool alpha) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = alpha ? uint32_t(40 + (x * 215) / std::max(1, w - 1)) : 255u;
      b.SetPixel(x, y,
                 (a << 24) | (uint32_t((x * 7 + seed) & 255) << 16) |
                     (uint32_t((y * 5 + seed * 3) & 255) << 8) | uint32_t((x ^ y) & 255));
    }
  return b;
}

class LayerCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Photo(const QString& name, const Bitmap32& picture, bool png = true) {
    QByteArray bytes;
    EXPECT_TRUE(
        (png ? imageio::EncodePng(picture, true, &bytes) : imageio::EncodeJpeg(picture, 90, &bytes))
            .ok());
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(WriteFileAtomically(path, bytes).ok());
    return path;
  }
  QString Folder() const { return dir_.filePath("cache/"); }
  QTemporaryDir dir_;
};

TEST_F(LayerCacheTest, HitGivesBackTheLayerAndAChangedPhotoMisses) {
  LayerCache cache(Folder(), LayerCache::kDefaultLimitBytes);
  const QString photo = Photo("a.png", Pattern(40, 30, 1, true));
  CachedLayer layer{Pattern(33, 21, 7, true), QByteArray("extra\0bytes", 11)};
  layer.bitmap.drawMode = DrawMode::Blend;
  layer.bitmap.masterAlpha = 200;
  layer.bitmap.edgeMode = EdgeMode::Transparent;
  const QByteArray key = cache.Key(photo, "recipe");
  ASSERT_FALSE(key.isEmpty());
  EXPECT_FALSE(cache.Find(key));
  ASSERT_TRUE(cache.Store(key, layer).ok());

  std::optional<CachedLayer> hit = cache.Find(key);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->bitmap, layer.bitmap);
  EXPECT_EQ(hit->extra, layer.extra);
  EXPECT_EQ(hit->bitmap.drawMode, DrawMode::Blend);
  EXPECT_EQ(hit->bitmap.masterAlpha, 200);
  EXPECT_EQ(hit->bitmap.edgeMode, EdgeMode::Transparent);
  // Another recipe of the same photo is another layer.
  EXPECT_FALSE(cache.Find(cache.Key(photo, "other recipe")));

  // The photo replaced by another of the same name and size: its old layer is not given back.
  Photo("a.png", Pattern(40, 30, 2, true));
  EXPECT_FALSE(cache.Find(cache.Key(photo, "recipe")));
  EXPECT_TRUE(cache.Key(dir_.filePath("missing.png"), "recipe").isEmpty());
}

// What the engine keeps is exactly what it would make: every kind of cell a build or a reopened
// project asks for, read back from the cache, equals the same cell decoded anew.
TEST_F(LayerCacheTest, LayersFromTheCacheAreByteIdenticalToDecodedOnes) {
  LayerCache& cache = LayerCache::Instance();
  ASSERT_TRUE(cache.Clear().ok());
  const QString png = Photo("alpha.png", Pattern(120, 90, 3, true));
  const QString jpeg = Photo("photo.jpg", Pattern(160, 120, 4, false), false);
  PhotoCell framed;
  framed.width = 70;
  framed.height = 50;
  framed.sizeHint = 70;
  framed.opaque = false;
  framed.decoration.contour = true;
  framed.decoration.contourPercent = 5;
  framed.decoration.contourColor = 0xFF336699;
  framed.decoration.shadow = true;
  framed.decoration.shadowSize = 4;
  framed.decoration.shadowColor = 0xFF102030;
  PhotoCell hinted;
  hinted.sizeHint = 64;
  hinted.clearFrame = true;
  const Rotation turn{17.25, 0, 0, false};
  struct Case {
    QString file;
    PhotoCell cell;
    const Rotation* rotation;
  };
  for (const Case& c : {Case{png, framed, nullptr}, Case{png, framed, &turn},
                        Case{jpeg, hinted, nullptr}, Case{jpeg, framed, &turn}}) {
    SCOPED_TRACE(c.file.toStdString());
    Result<PreparedPhoto> decoded = PreparePhotoCell(c.cell, c.file, c.rotation);
    ASSERT_TRUE(decoded.ok());
    Result<PreparedPhoto> first = PrepareCachedPhotoCell(c.cell, c.file, c.rotation);
    cache.WaitForWrites();
    Result<PreparedPhoto> second = PrepareCachedPhotoCell(c.cell, c.file, c.rotation);
    ASSERT_TRUE(first.ok() && second.ok());
    for (const PreparedPhoto* p : {&*first, &*second}) {
      EXPECT_EQ(p->bitmap, decoded->bitmap);
      EXPECT_EQ(p->bitmap.drawMode, decoded->bitmap.drawMode);
      EXPECT_EQ(p->bitmap.resampler, decoded->bitmap.resampler);
      EXPECT_EQ(p->aspect, decoded->aspect);
      EXPECT_EQ(p->cellWidth, decoded->cellWidth);
      EXPECT_EQ(p->cellHeight, decoded->cellHeight);
    }
  }
  EXPECT_EQ(QDir(cache.Folder()).entryList(QDir::Files).size(), 4);

  // A reopened project's layer without a placement goes through the cache as well.
  CollageSettings settings;
  settings.W = 4;
  settings.H = 3;
  settings.picW = 20;
  settings.picH = 20;
  settings.ConturEnabled = true;
  settings.ConturW = 3;
  settings.ShadowEnabled = true;
  settings.ShadowW = 3;
  ImageLayer layer;
  layer.location = FloatRect{0, 0, 60, 45};
  layer.tag = 12;
  ASSERT_TRUE(LoadPhotoIntoLayer(settings, png, layer).ok());
  const Bitmap32 decoded = layer.bitmap;
  cache.WaitForWrites();
  layer.bitmap = Bitmap32();
  ASSERT_TRUE(LoadPhotoIntoLayer(settings, png, layer).ok());
  EXPECT_EQ(layer.bitmap, decoded);
  EXPECT_EQ(QDir(cache.Folder()).entryList(QDir::Files).size(), 5);
}

TEST_F(LayerCacheTest, TheLeastRecentlyUsedEntriesGoAtTheLimit) {
  const QString photo = Photo("p.png", Pattern(8, 8, 1, false));
  // Noise does not compress, so each entry takes about its raw size (40 KB).
  auto noise = [](int seed) {
    Bitmap32 b(100, 100);
    uint32_t x = 2463534242u + uint32_t(seed);
    for (int i = 0; i < 100 * 100; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b.Bits()[i] = x;
    }
    return b;
  };
  LayerCache cache(Folder(), 200 * 1000);
  std::vector<QByteArray> keys;
  for (int i = 0; i < 4; ++i) {
    keys.push_back(cache.Key(photo, QByteArray::number(i)));
    ASSERT_TRUE(cache.Store(keys.back(), {noise(i), {}}).ok());
    // Distinct times of use, whatever the file system's clock resolution.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(cache.Find(keys[0]));  // used last now: it outlives the ones stored after it
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (int i = 4; i < 6; ++i) {
    keys.push_back(cache.Key(photo, QByteArray::number(i)));
    ASSERT_TRUE(cache.Store(keys.back(), {noise(i), {}}).ok());
  }
  EXPECT_LE(cache.UsedBytes(), 200 * 1000);
  EXPECT_TRUE(QFile::exists(cache.EntryFile(keys[0])));
  EXPECT_FALSE(QFile::exists(cache.EntryFile(keys[1])));
  EXPECT_TRUE(QFile::exists(cache.EntryFile(keys[5])));

  cache.SetLimit(0);  // off: nothing read, nothing written
  EXPECT_FALSE(cache.Find(keys[5]));
  EXPECT_TRUE(cache.Store(cache.Key(photo, "off"), {noise(9), {}}).ok());
  EXPECT_FALSE(QFile::exists(cache.EntryFile(cache.Key(photo, "off"))));
  ASSERT_TRUE(cache.Clear().ok());
  EXPECT_EQ(cache.UsedBytes(), 0);
}

TEST_F(LayerCacheTest, ADamagedEntryIsDroppedAndMadeAgain) {
  LayerCache cache(Folder(), LayerCache::kDefaultLimitBytes);
  const QString photo = Photo("d.png", Pattern(8, 8, 1, false));
  const QByteArray key = cache.Key(photo, "r");
  const CachedLayer layer{Pattern(64, 48, 5, true), "x"};
  ASSERT_TRUE(cache.Store(key, layer).ok());
  QFile f(cache.EntryFile(key));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray sound = f.readAll();
  f.close();
  // Where the width is: after the magic, the version, the key's length and the key.
  const qsizetype widthAt = 12 + key.size();
  struct Damage {
    const char* what;
    QByteArray bytes;
  };
  QByteArray flipped = sound, huge = sound, magic = sound;
  flipped[flipped.size() - 10] = char(flipped[flipped.size() - 10] ^ 0x40);
  huge[widthAt + 1] = char(0xFF);
  huge[widthAt + 2] = char(0xFF);
  magic[0] = 'X';
  for (const Damage& d : {Damage{"truncated", sound.left(sound.size() / 2)},
                          Damage{"cut in the header", sound.left(widthAt + 2)},
                          Damage{"a flipped bit", flipped}, Damage{"an absurd width", huge},
                          Damage{"another magic", magic}, Damage{"empty", QByteArray()}}) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(WriteFileAtomically(cache.EntryFile(key), d.bytes).ok());
    EXPECT_FALSE(cache.Find(key));
    EXPECT_FALSE(QFile::exists(cache.EntryFile(key)));
    ASSERT_TRUE(cache.Store(key, layer).ok());
    std::optional<CachedLayer> again = cache.Find(key);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bitmap, layer.bitmap);
  }
}

// Two windows are two processes: both read and write the same entries at once, and neither ever
// sees a part of an entry or a wrong layer.
TEST_F(LayerCacheTest, TwoProcessesShareTheCache) {
  const QString photo = Photo("s.png", Pattern(8, 8, 1, false));
  constexpr int kKeys = 12, kRounds = 6;
  auto run = [&](int self) {
    LayerCache cache(Folder(), 600 * 1000);  // small enough that both evict as they go
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round)
      for (int k = 0; k < kKeys; ++k) {
        const QByteArray key = cache.Key(photo, QByteArray::number(k));
        const Bitmap32 expected = Pattern(120, 80 + k, k, true);
        if (std::optional<CachedLayer> hit = cache.Find(key))
          wrong += hit->bitmap != expected || hit->extra != QByteArray::number(k);
        if ((k + round + self) % 2 == 0 &&
            !cache.Store(key, {expected, QByteArray::number(k)}).ok())
          ++wrong;
      }
    return wrong;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(run(1) == 0 ? 0 : 1);
  const int wrongHere = run(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(wrongHere, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // No temporary left behind, and whatever is there is whole.
  LayerCache cache(Folder(), 600 * 1000);
  for (const QString& name : QDir(Folder()).entryList(QDir::Files | QDir::Hidden))
    EXPECT_TRUE(name.endsWith(".tlc")) << name.toStdString();
  for (int k = 0; k < kKeys; ++k) {
    if (std::optional<CachedLayer> hit = cache.Find(cache.Key(photo, QByteArray::number(k)))) {
      EXPECT_EQ(hit->bitmap, Pattern(120, 80 + k, k, true));
    }
  }
}

}  // namespace
}  // namespace tessello
