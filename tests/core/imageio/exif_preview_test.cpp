#include "core/imageio/exif_preview.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/imageio/encoders.h"
#include "core/imageio/thumbnail_cache.h"
#include "core/support/atomic_file.h"
#include "support/exif_preview_fixture.h"

namespace tessello {
namespace {

QByteArray Jpeg(int w, int h, Color32 colour) {
  QByteArray out;
  EXPECT_TRUE(imageio::EncodeJpeg(Bitmap32(w, h, colour), 95, &out).ok());
  return out;
}

bool Reddish(Color32 c) { return ((c >> 16) & 255) > 200 && (c & 255) < 60; }
bool Bluish(Color32 c) { return (c & 255) > 200 && ((c >> 16) & 255) < 60; }

// The photo is red and its preview blue, so the thumbnail tells which one it was made from.
TEST(ExifPreview, ThumbnailsComeFromAPreviewThatWillDoAndFromThePhotoOtherwise) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr Color32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
  struct Case {
    const char* what;
    int photoW, photoH, previewW, previewH, orientation;
    bool fromPreview;
    int thumbW, thumbH;
  };
  const Case cases[] = {
      {"a 4:3 preview of a 4:3 photo", 640, 480, 160, 120, 1, true, 128, 96},
      {"no orientation tag: upright", 640, 480, 160, 120, 0, true, 128, 96},
      {"turned a quarter", 640, 480, 160, 120, 6, true, 96, 128},
      {"a 3:2 photo's preview with bars", 600, 400, 160, 120, 1, false, 128, 85},
      {"a 3:2 preview", 600, 400, 160, 107, 8, true, 86, 128},
      {"too small for the thumbnail", 640, 480, 80, 60, 1, false, 128, 96},
      {"a photo smaller than the thumbnail", 100, 75, 100, 75, 1, true, 100, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.filePath(QString::fromLatin1(c.what) + ".jpg");
    const QByteArray file = testing::WithExifPreview(
        Jpeg(c.photoW, c.photoH, kRed), Jpeg(c.previewW, c.previewH, kBlue), c.orientation);
    ASSERT_TRUE(WriteFileAtomically(path, file).ok());
    EXPECT_EQ(!ExifPreview(path, kNormalThumbnailSize).Empty(), c.fromPreview);
    bool fromCache = true;
    Result<Bitmap32> thumb = NormalThumbnail(path, &fromCache);
    ASSERT_TRUE(thumb.ok());
    EXPECT_FALSE(fromCache);
    EXPECT_EQ(thumb->Width(), c.thumbW);
    EXPECT_EQ(thumb->Height(), c.thumbH);
    const Color32 middle = thumb->Pixel(thumb->Width() / 2, thumb->Height() / 2);
    EXPECT_TRUE(c.fromPreview ? Bluish(middle) : Reddish(middle)) << std::hex << middle;
  }
}

// The EXIF block is read from the file as it comes: offsets and lengths that point anywhere are
// refused, and the photo itself is decoded.
TEST(ExifPreview, ADamagedExifBlockFallsBackToThePhoto) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray photo = Jpeg(640, 480, 0xFFFF0000);
  const QByteArray sound = testing::WithExifPreview(photo, Jpeg(160, 120, 0xFF0000FF), 1);
  // Offsets in the file: SOI (2), APP1 marker and length (4), "Exif\0\0" (6), then the TIFF block
  // whose IFD1 entries start at 8 + 2 + 12 + 4 + 2.
  const qsizetype tiff = 12, ifd1Entries = tiff + 28;
  auto patched = [&](qsizetype at, QByteArray bytes) {
    QByteArray out = sound;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  const QByteArray damaged[] = {
      patched(ifd1Entries + 12 + 8, QByteArray("\xF0\xFF\xFF\x7F", 4)),  // preview offset
      patched(ifd1Entries + 24 + 8, QByteArray("\xF0\xFF\xFF\xFF", 4)),  // preview length
      patched(tiff + 4, QByteArray("\xFF\xFF\x00\x00", 4)),              // IFD0 offset
      patched(tiff + 8, QByteArray("\xFF\xFF", 2)),                      // IFD0 entry count
      patched(ifd1Entries + 12 + 8, QByteArray("\x00\x00\x00\x00", 4)),  // preview at 0
      patched(ifd1Entries + 8, QByteArray("\x01\x00", 2)),               // not JPEG-compressed
      sound.left(40),                                                    // cut in the EXIF block
  };
  for (size_t i = 0; i < std::size(damaged); ++i) {
    SCOPED_TRACE(i);
    const QString path = dir.filePath(QString("damaged%1.jpg").arg(i));
    ASSERT_TRUE(WriteFileAtomically(path, damaged[i]).ok());
    EXPECT_TRUE(ExifPreview(path, kNormalThumbnailSize).Empty());
  }
  // The sound file's preview is taken, so the patches above hit what they meant to.
  const QString path = dir.filePath("sound.jpg");
  ASSERT_TRUE(WriteFileAtomically(path, sound).ok());
  EXPECT_FALSE(ExifPreview(path, kNormalThumbnailSize).Empty());
}

}  // namespace
}  // namespace tessello
