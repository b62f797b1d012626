/*
 * Tests the per-user thumbnail cache laid out by the shared thumbnail standard: URIs and entry
 * names, an entry made once and then read back, and entries refused when their recorded URI,
 * modification time or size no longer fit the file. It also range-checks the PNG text chunks that
 * carry those records. NormalThumbnail makes an entry on a miss and reports through its flag
 * whether it came from the cache, while ReadCachedThumbnail and StoreCachedThumbnail touch entries
 * directly. Photos live in a QTemporaryDir, but entries go into the cache folder.
 */
#include "core/imageio/thumbnail_cache.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_test_util.h"
#include "core/imageio/picture_writer.h"
#include "core/imageio/thumbnails.h"

namespace tessello {
namespace {

using testing::MakePattern;
using testing::ReadAll;
using testing::WriteBytes;

// Looks up one text key. An absent key yields "<missing>", which never equals the URI, time or
// size expected, so a lost entry fails the comparison instead of passing as an empty value.
QByteArray EntryOf(const QByteArray& png, const QByteArray& key) {
  for (const auto& [k, v] : PngTextEntries(png))
    if (k == key) return v;
  return "<missing>";
}

// The standard's own example, so that other programs find our thumbnails and we find theirs.
TEST(ThumbnailCache, NamesFollowTheStandard) {
  EXPECT_EQ(ThumbnailUri("/home/jens/photos/me.png"), "file:///home/jens/photos/me.png");
  EXPECT_TRUE(CachedThumbnailFile("/home/jens/photos/me.png")
                  .endsWith("/thumbnails/normal/c6ee772d9e49320e97ec29a7eb5b1697.png"));
  // Spaces and non-ASCII characters are percent-encoded, the latter byte by byte from UTF-8.
  EXPECT_EQ(ThumbnailUri("/tmp/a b/ä.jpg"), "file:///tmp/a%20b/%C3%A4.jpg");
  EXPECT_EQ(ThumbnailCacheFolder(), QString::fromUtf8(qgetenv("XDG_CACHE_HOME")) + "/thumbnails");
}

TEST(ThumbnailCache, AThumbnailIsMadeOnceAndThenReadFromTheCache) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.jpg");
  ASSERT_TRUE(SavePicture(MakePattern(1000, 600), photo).ok());

  // Starts as true so that the call must clear it when it makes a fresh entry.
  bool fromCache = true;
  const Result<Bitmap32> made = NormalThumbnail(photo, &fromCache);
  ASSERT_TRUE(made.ok()) << made.text().toStdString();
  EXPECT_FALSE(fromCache);
  // The longer side becomes the normal size of 128 and the other follows in proportion: 600 × 128
  // / 1000 = 76.8, stored as 77.
  EXPECT_EQ(made->Width(), 128);
  EXPECT_EQ(made->Height(), 77);

  const QString cached = CachedThumbnailFile(photo);
  const QByteArray png = ReadAll(cached);
  ASSERT_FALSE(png.isEmpty());
  EXPECT_EQ(EntryOf(png, "Thumb::URI"), ThumbnailUri(photo));
  // The time is whole seconds since the epoch and the size is the photo's byte count. Both are
  // compared with the file on later reads to spot an edited photo.
  EXPECT_EQ(EntryOf(png, "Thumb::MTime"),
            QByteArray::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
  EXPECT_EQ(EntryOf(png, "Thumb::Size"), QByteArray::number(QFileInfo(photo).size()));
  // Private to the user, as the standard asks.
  EXPECT_EQ(QFileInfo(cached).permissions() & 0x0077, 0);
  // 0x0077 covers the group and other bits of Qt's permission flags, so only owner bits may be
  // set, on the folder as on the entry.
  EXPECT_EQ(QFile::permissions(ThumbnailCacheFolder() + "/normal") & 0x0077, 0);
  // Qt's reader sees an ordinary PNG.
  EXPECT_EQ(testing::ReadWithQt(png, "png").size(), QSize(128, 77));

  // The second call finds a matching entry, sets the flag and returns the same pixels.
  const Result<Bitmap32> again = NormalThumbnail(photo, &fromCache);
  EXPECT_TRUE(fromCache);
  EXPECT_TRUE(*again == *made);
  // The core's thumbnails of the normal size and below come through it.
  const Result<QImage> small = MakeThumbnail(photo, 64);
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small->width(), 64);
}

// A photo edited since its thumbnail was made, or a cache entry that names another file, is not
// trusted.
TEST(ThumbnailCache, StaleOrForeignEntriesAreMadeAgain) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.png");
  ASSERT_TRUE(SavePicture(MakePattern(300, 300), photo).ok());
  bool fromCache = true;
  ASSERT_TRUE(NormalThumbnail(photo, &fromCache).ok());
  ASSERT_FALSE(fromCache);
  ASSERT_FALSE(ReadCachedThumbnail(photo).Empty());

  QFile file(photo);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // An hour-older modification time no longer equals the recorded Thumb::MTime, so the entry reads
  // as empty until NormalThumbnail makes it again.
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
  file.close();
  EXPECT_TRUE(ReadCachedThumbnail(photo).Empty());
  ASSERT_TRUE(NormalThumbnail(photo, &fromCache).ok());
  EXPECT_FALSE(fromCache);
  EXPECT_FALSE(ReadCachedThumbnail(photo).Empty());

  // The entry of another file put in this file's place.
  const QString other = dir.filePath("other.png");
  ASSERT_TRUE(SavePicture(MakePattern(64, 64), other).ok());
  ASSERT_TRUE(StoreCachedThumbnail(other, MakePattern(64, 64)).ok());
  QFile::remove(CachedThumbnailFile(photo));
  // Under photo.png's name, the entry's Thumb::URI still names other.png, so it is refused for
  // photo.png.
  ASSERT_TRUE(QFile::copy(CachedThumbnailFile(other), CachedThumbnailFile(photo)));
  EXPECT_TRUE(ReadCachedThumbnail(photo).Empty());
}

TEST(ThumbnailCache, AnUnreadablePictureGivesAnErrorAndNoEntry) {
  QTemporaryDir dir;
  const QString broken = dir.filePath("broken.jpg");
  // The file opens with JPEG marker bytes but holds no decodable picture after them.
  WriteBytes(broken, QByteArray("\xFF\xD8\xFF\xE0") + " this is not a photo");
  const Result<Bitmap32> r = NormalThumbnail(broken);
  EXPECT_FALSE(r.ok());
  // The error names the file, and the failure stores no entry.
  EXPECT_TRUE(r.text().contains("broken.jpg")) << r.text().toStdString();
  EXPECT_FALSE(QFileInfo::exists(CachedThumbnailFile(broken)));
  EXPECT_EQ(NormalThumbnail(dir.filePath("missing.jpg")).kind(), ErrorKind::NotFound);
}

TEST(ThumbnailCache, TheCacheHoldsNoThumbnailsOfItsOwnFiles) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.png");
  ASSERT_TRUE(SavePicture(MakePattern(200, 100), photo).ok());
  ASSERT_TRUE(NormalThumbnail(photo).ok());
  const QString cached = CachedThumbnailFile(photo);
  // A file inside the cache folder still gets its thumbnail, but no entry is stored for it, so the
  // cache holds no thumbnails of thumbnails.
  EXPECT_TRUE(NormalThumbnail(cached).ok());
  EXPECT_FALSE(QFileInfo::exists(CachedThumbnailFile(cached)));
}

TEST(ThumbnailCache, TextEntriesAreRangeChecked) {
  QByteArray png;
  ASSERT_TRUE(EncodePicture(MakePattern(8, 8), PictureFormat::Png, &png).ok());
  const QByteArray tagged = WithPngText(png, {{"Thumb::URI", "file:///a"}, {"Software", "x"}});
  const auto entries = PngTextEntries(tagged);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].second, "file:///a");
  EXPECT_TRUE(DecodePicture(tagged, PictureFormat::Png).ok());

  // Cut inside the second text chunk: the first entry still reads, nothing beyond the end.
  const qsizetype second = tagged.indexOf("Software");
  // Three bytes into the second chunk's keyword, that chunk is cut short, so only the whole first
  // entry is returned.
  EXPECT_EQ(PngTextEntries(tagged.left(second + 3)).size(), 1u);
  // A chunk length far beyond the data.
  QByteArray damaged = tagged;
  // After the 8-byte signature and the 25-byte IHDR chunk, byte 33 is the top byte of the next
  // chunk's length, and 0x7F there claims over two billion bytes.
  damaged[33] = char(0x7F);
  EXPECT_TRUE(PngTextEntries(damaged).empty());
  EXPECT_TRUE(PngTextEntries("not a png").empty());
  // Text cannot be added to bytes that are not a PNG: the result is an empty array, not a copy.
  EXPECT_TRUE(WithPngText("not a png", {{"a", "b"}}).isEmpty());
}

}  // namespace
}  // namespace tessello
