#pragma once
// Photo layers kept between runs, so that reopening a project, undoing a rebuild or rendering one
// again does not decode its photos anew. Each entry is one layer's finished bitmap with a few
// bytes its maker needs back, keyed by the photo (path, size, modification time) and a recipe
// (what was made from it: the cell size, the decoration, the turn). A photo changed on disk no
// longer matches its entries, so it is decoded again. Entries live in
// $XDG_CACHE_HOME/tessello/layers/ as zstd-compressed pixels with a content checksum; each is
// written atomically, and one that fails any check is removed and counts as a miss. The folder is
// kept under a size limit by removing the entries used least recently (a hit touches its file).
// Several processes may share the folder: every entry is whole or absent, and removing one
// another process is reading does no harm.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "core/raster/bitmap32.h"
#include "core/support/status.h"

namespace tessello {

// A layer as the cache gives it back: the bitmap with its drawing properties, and the maker's own
// bytes (whatever else it needs to place the layer).
struct CachedLayer {
  Bitmap32 bitmap;
  QByteArray extra;
};

class LayerCache {
 public:
  static constexpr qint64 kDefaultLimitBytes = qint64(2) << 30;
  // The process's cache, in LayerCacheFolder() with the default limit.
  static LayerCache& Instance();
  LayerCache(const QString& folder, qint64 limitBytes);
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  QString Folder() const { return folder_; }
  // 0 turns the cache off: nothing is read or written.
  void SetLimit(qint64 bytes);
  qint64 Limit() const { return limit_.load(); }

  // The key of what `recipe` makes of `file` as it is now on disk (path, size, modification
  // time, inode); empty when the photo cannot be examined. Taken before the photo is read, so a
  // photo changed while it is being made leaves an entry nobody will ask for, never a wrong one.
  QByteArray Key(const QString& file, const QByteArray& recipe) const;
  // The entry of a key, if the cache holds a sound one.
  std::optional<CachedLayer> Find(const QByteArray& key);
  // Writes the entry now, then keeps the folder under its limit. Fails when the entry cannot be
  // written; the cache stays usable either way.
  Status Store(const QByteArray& key, const CachedLayer& layer);
  // Hands the write to the thread pool at the lowest priority, so a build never waits for it.
  // When the layers waiting to be written already hold too much memory, this one is not kept.
  void StoreLater(const QByteArray& key, CachedLayer layer);
  // Blocks until the writes handed over so far are done.
  void WaitForWrites();
  // Removes every entry.
  Status Clear();
  // Bytes the entries take on disk now.
  qint64 UsedBytes() const;
  // Removes the entries used least recently until the rest fit in `target` bytes.
  void Trim(qint64 target);

  // The file that holds a key's entry.
  QString EntryFile(const QByteArray& key) const;

 private:
  void Wrote(qint64 bytes);

  QString folder_;
  std::atomic<qint64> limit_;
  // Bytes written since the folder was last measured; past a tenth of the limit it is measured
  // (and trimmed) again, so other processes' entries are counted too.
  std::atomic<qint64> unmeasured_{0};
  std::atomic<qint64> measured_{-1};
  std::mutex pendingMutex_;
  std::condition_variable pendingDone_;
  int pendingWrites_ = 0;
  qint64 pendingBytes_ = 0;
};

// $XDG_CACHE_HOME/tessello/layers/ (~/.cache without that variable), with a trailing "/".
QString LayerCacheFolder();

}  // namespace tessello
