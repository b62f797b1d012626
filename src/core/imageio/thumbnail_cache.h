#pragma once
// Thumbnails of picture files, kept in the desktop's shared thumbnail cache (the freedesktop.org
// thumbnail standard): $XDG_CACHE_HOME/thumbnails/normal/<MD5 of the file's URI>.png, a PNG of at
// most 128 × 128 that names its source in the text entries Thumb::URI and Thumb::MTime. The file
// manager and Tessello share the thumbnails, and a folder seen once opens at once.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// The longer side of a "normal" thumbnail.
constexpr int kNormalThumbnailSize = 128;

// The cache folder: $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails without that variable.
QString ThumbnailCacheFolder();

// The URI the cache is keyed by: "file://" and the absolute path, percent-encoded.
QByteArray ThumbnailUri(const QString& path);

// The cache file of a picture's normal-size thumbnail.
QString CachedThumbnailFile(const QString& path);

// The text entries of a PNG (tEXt, and iTXt when not compressed) as key and value, in file
// order. Every length is checked against the data; a damaged PNG gives the entries before the
// damage.
std::vector<std::pair<QByteArray, QByteArray>> PngTextEntries(const QByteArray& png);

// The PNG with tEXt entries added right after its header chunk; empty when png does not start
// with a PNG signature and header chunk.
QByteArray WithPngText(const QByteArray& png,
                       const std::vector<std::pair<QByteArray, QByteArray>>& entries);

// The cached thumbnail of path, when the cache holds one made from the file as it is now (the
// entry's URI and modification time match the file's); an empty bitmap otherwise.
Bitmap32 ReadCachedThumbnail(const QString& path);

// Stores thumbnail as path's cached thumbnail, with the entries the standard asks for. Files
// inside the cache folder get none (and that is no failure).
Status StoreCachedThumbnail(const QString& path, const Bitmap32& thumbnail);

// The normal-size thumbnail of a picture file: from the cache when it is current (*fromCache set
// true); otherwise the picture is decoded at thumbnail size (JPEG at a reduced DCT scale), turned
// upright, shrunk to fit 128 × 128 and stored in the cache (a cache that cannot be written is no
// failure).
Result<Bitmap32> NormalThumbnail(const QString& path, bool* fromCache = nullptr);

}  // namespace tessello
