/*
 * Makes, caches and reads back normal-size thumbnails in a shared per-user cache folder. Each
 * cached file is named after the MD5 hash of the source's file URI and is a PNG carrying
 * Thumb::URI and Thumb::MTime text entries. A read is believed only when both entries match the
 * source file as it is now. NormalThumbnail tries the cache, then a camera's embedded preview,
 * then a reduced decode, fits the result and stores it. PngTextEntries and WithPngText read and
 * insert PNG text chunks by walking the raw chunk layout without decoding pixels.
 */
#include "core/imageio/thumbnail_cache.h"

#include <zlib.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "core/imageio/exif_preview.h"
#include "core/imageio/picture_reader.h"
#include "core/imageio/picture_writer.h"
#include "core/locale/messages.h"
#include "core/raster/resample.h"
#include "core/support/app_folders.h"
#include "core/support/atomic_file.h"
#include "core/support/rounding.h"

namespace tessello {

namespace {

// The literal also carries a terminating zero, so the signature's length is kept separately as 8.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype kSignatureLength = 8;
// A cached thumbnail is a few tens of kilobytes; anything far larger is not one of ours to read.
constexpr qint64 kMaxCachedFileBytes = 4 << 20;

// Big-endian, as every PNG length is; callers make sure at + 4 does not pass the end.
uint32_t Be32At(const QByteArray& d, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void AppendBe32(QByteArray& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

bool HasPngSignature(const QByteArray& png) {
  return png.size() >= kSignatureLength &&
         std::equal(png.constData(), png.constData() + kSignatureLength, kPngSignature);
}

// PNG chunk layout: the length counts the data only, and the CRC covers type and data but not the
// length. A tEXt with 10 bytes of data becomes 4 + 4 + 10 + 4 = 22 bytes.
QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
  QByteArray out;
  AppendBe32(out, uint32_t(data.size()));
  const QByteArray body = type + data;
  out += body;
  AppendBe32(out, uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(body.constData()),
                                 uInt(body.size()))));
  return out;
}

// An iTXt payload: keyword, 0, compression flag, method, language tag, 0, translated keyword, 0,
// text. Compressed text is not ours to inflate here.
bool ReadItxt(const QByteArray& data, QByteArray* key, QByteArray* value) {
  // The keyword must be non-empty and followed by at least the flag and method bytes (end + 3 ≤
  // size). A set compression flag rejects the entry. The language tag is searched from end + 3,
  // and the value is every byte after the translated keyword's zero.
  const qsizetype end = data.indexOf('\0');
  if (end <= 0 || end + 3 > data.size()) return false;
  if (data[end + 1] != 0) return false;
  const qsizetype lang = data.indexOf('\0', end + 3);
  if (lang < 0) return false;
  const qsizetype translated = data.indexOf('\0', lang + 1);
  if (translated < 0) return false;
  *key = data.left(end);
  *value = data.mid(translated + 1);
  return true;
}

// Whole seconds since the epoch in decimal; reads compare it as text, so a change within the same
// second goes unseen.
QString FileMTime(const QFileInfo& info) {
  return QString::number(info.fileTime(QFileDevice::FileModificationTime).toSecsSinceEpoch());
}

// The standard keeps thumbnails private to their user.
void MakePrivateFolder(const QString& path) {
  // An existing folder keeps whatever permissions it has; only a newly made folder is set to
  // owner-only. mkpath may also create parents, but only the last level gets these permissions.
  if (QFileInfo(path).isDir()) return;
  if (QDir().mkpath(path))
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Caps the longer side at kNormalThumbnailSize and keeps proportions. Were the limit 256,
// 4000×3000 would scale by 0.064 to 256×192, and 10000×20 would give a height of 0.512, rounded to
// 1 and held there by max(1, …).
Bitmap32 FitThumbnail(Bitmap32 picture) {
  const int longer = std::max(picture.Width(), picture.Height());
  if (longer <= kNormalThumbnailSize) return picture;
  const double scale = double(kNormalThumbnailSize) / longer;
  const int w = std::max(1, RoundHalfEven(picture.Width() * scale));
  const int h = std::max(1, RoundHalfEven(picture.Height() * scale));
  return Scaled(picture, w, h, Resampler::Draft);
}

}  // namespace

QString ThumbnailCacheFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
      .filePath(QStringLiteral("thumbnails"));
}

// Absolute, cleaned and URI-encoded: the same bytes are hashed for the file name and stored in
// Thumb::URI, so both must come from here or reads stop matching.
QByteArray ThumbnailUri(const QString& path) {
  return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toEncoded();
}

QString CachedThumbnailFile(const QString& path) {
  const QByteArray md5 =
      QCryptographicHash::hash(ThumbnailUri(path), QCryptographicHash::Md5).toHex();
  return ThumbnailCacheFolder() + QStringLiteral("/normal/") + QString::fromLatin1(md5) +
         QStringLiteral(".png");
}

// Chunks are walked without checking CRCs, and the walk stops at IEND or at a length running past
// the end. Entries come back in file order, duplicates included. A tEXt with an empty keyword is
// skipped.
std::vector<std::pair<QByteArray, QByteArray>> PngTextEntries(const QByteArray& png) {
  std::vector<std::pair<QByteArray, QByteArray>> out;
  if (!HasPngSignature(png)) return out;
  qsizetype at = kSignatureLength;
  while (at + 12 <= png.size()) {
    const uint32_t length = Be32At(png, at);
    // The comparison is unsigned against the bytes left after header and CRC, so a huge length
    // stops the walk instead of moving the position past the end.
    if (length > uint32_t(png.size() - at - 12)) break;
    const QByteArray type = png.mid(at + 4, 4);
    const QByteArray data = png.mid(at + 8, qsizetype(length));
    if (type == "tEXt") {
      const qsizetype zero = data.indexOf('\0');
      if (zero > 0) out.emplace_back(data.left(zero), data.mid(zero + 1));
    } else if (type == "iTXt") {
      QByteArray key, value;
      if (ReadItxt(data, &key, &value)) out.emplace_back(key, value);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + qsizetype(length);
  }
  return out;
}

// Inserts tEXt chunks right after IHDR, where readers look first. The result is empty when the
// input does not start with a 13-byte IHDR.
QByteArray WithPngText(const QByteArray& png,
                       const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
  // The header chunk is always first and always 13 bytes long.
  constexpr qsizetype kHeaderEnd = kSignatureLength + 12 + 13;
  // Offset 12 is IHDR's type field, after the signature and its 4-byte length.
  if (!HasPngSignature(png) || png.size() < kHeaderEnd || png.mid(12, 4) != "IHDR" ||
      Be32At(png, kSignatureLength) != 13)
    return {};
  QByteArray out = png.left(kHeaderEnd);
  for (const auto& [key, value] : entries) out += Chunk("tEXt", key + '\0' + value);
  out += png.mid(kHeaderEnd);
  return out;
}

// Empty on any doubt: source not a file, cache file too large or unreadable, URI or mtime missing
// or different, or PNG decode failing. Should a key repeat, its last entry decides.
Bitmap32 ReadCachedThumbnail(const QString& path) {
  const QFileInfo source(path);
  if (!source.isFile()) return {};
  QFile file(CachedThumbnailFile(path));
  if (file.size() > kMaxCachedFileBytes || !file.open(QIODevice::ReadOnly)) return {};
  const QByteArray png = file.readAll();
  bool uriMatches = false, mtimeMatches = false;
  const QByteArray uri = ThumbnailUri(path);
  const QString mtime = FileMTime(source);
  for (const auto& [key, value] : PngTextEntries(png)) {
    if (key == "Thumb::URI") uriMatches = value == uri;
    // Trimmed so that whitespace around the number does not cause a mismatch.
    if (key == "Thumb::MTime") mtimeMatches = QString::fromLatin1(value).trimmed() == mtime;
  }
  if (!uriMatches || !mtimeMatches) return {};
  Result<Picture> decoded = DecodePicture(png, PictureFormat::Png);
  if (!decoded.ok()) return {};
  // Fitted again, since the file may have been stored larger.
  return FitThumbnail(std::move(decoded->bitmap));
}

Status StoreCachedThumbnail(const QString& path, const Bitmap32& thumbnail) {
  const QString folder = ThumbnailCacheFolder();
  // A file inside the cache itself is never thumbnailed; this counts as success.
  if (IsInFolder(path, folder)) return Status();
  if (thumbnail.Empty()) return Fail(ErrorKind::Invalid, MessageText("ERR_THUMBNAIL_EMPTY"));
  const QFileInfo source(path);
  SaveOptions options;
  options.keepAlpha = true;
  // Alpha is kept so transparent pictures stay transparent in the cache.
  options.srgbProfile = false;  // thumbnails are sRGB by the cache's rules; small matters more
  QByteArray png;
  if (Status encoded = EncodePicture(thumbnail, PictureFormat::Png, &png, options); !encoded.ok())
    return encoded;
  png = WithPngText(png, {{"Thumb::URI", ThumbnailUri(path)},
                          {"Thumb::MTime", FileMTime(source).toLatin1()},
                          {"Thumb::Size", QByteArray::number(source.size())},
                          {"Software", "Tessello"}});
  // Both levels are made before writing, each owner-only when newly created.
  MakePrivateFolder(folder);
  MakePrivateFolder(folder + QStringLiteral("/normal"));
  const QString target = CachedThumbnailFile(path);
  // Written atomically, so a reader never sees a partly written PNG; the file is then made
  // readable and writable by its owner only.
  if (Status written = WriteFileAtomically(target, png); !written.ok()) return written;
  QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return Status();
}

// Order: cache, then embedded preview, then a decode reduced toward kNormalThumbnailSize.
// *fromCache is true only when the first of these answers.
Result<Bitmap32> NormalThumbnail(const QString& path, bool* fromCache) {
  if (fromCache) *fromCache = false;
  Bitmap32 cached = ReadCachedThumbnail(path);
  if (!cached.Empty()) {
    if (fromCache) *fromCache = true;
    return cached;
  }
  // A camera's own preview first: it decodes in a fraction of the time of even a reduced photo.
  Bitmap32 picture = ExifPreview(path, kNormalThumbnailSize);
  if (picture.Empty()) {
    Result<Picture> decoded = LoadPicture(path, kNormalThumbnailSize);
    if (!decoded.ok()) return decoded.status();
    if (decoded->bitmap.Empty())
      return Fail(ErrorKind::ZeroSize, MessageText("ERR_NO_PIXELS").arg(path));
    picture = std::move(decoded->bitmap);
  }
  Bitmap32 thumbnail = FitThumbnail(std::move(picture));
  // A cache that cannot be written costs only the time of decoding again.
  (void)StoreCachedThumbnail(path, thumbnail);
  return thumbnail;
}

}  // namespace tessello
