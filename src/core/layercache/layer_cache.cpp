#include "core/layercache/layer_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zstd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/locale/messages.h"
#include "core/support/atomic_file.h"
#include "core/support/thread_pool.h"

namespace tessello {

namespace {

// Bumped whenever an entry's layout or the way layers are made changes, so that old entries no
// longer match instead of showing a picture the program would not make now.
constexpr char kMagic[4] = {'T', 'L', 'C', '1'};
constexpr uint32_t kFormatVersion = 1;
constexpr char kSuffix[] = ".tlc";
// The cache never holds a layer larger than a project may ask for.
constexpr uint32_t kMaxSide = 65535;
constexpr uint64_t kMaxPixels = uint64_t(1) << 28;
constexpr uint32_t kMaxKeyBytes = 1 << 16;
constexpr uint32_t kMaxExtraBytes = 1 << 16;
// Layers waiting to be written may hold this much memory; more are not kept.
constexpr qint64 kMaxPendingBytes = qint64(256) << 20;
// zstd's fastest level: the pixels of a photo layer compress at several hundred MB/s.
constexpr int kZstdLevel = 1;

void AppendU32(QByteArray& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xFF));
}

// Reads the entry's fields in order; any read past the end leaves it failed.
class Reader {
 public:
  explicit Reader(const QByteArray& d) : d_(d) {}
  bool ok() const { return ok_; }
  qsizetype at() const { return at_; }
  uint64_t Read(int bytes) {
    if (!ok_ || d_.size() - at_ < bytes) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(d_[at_ + i])) << (8 * i);
    at_ += bytes;
    return v;
  }
  QByteArray Take(uint64_t bytes) {
    if (!ok_ || uint64_t(d_.size() - at_) < bytes) {
      ok_ = false;
      return {};
    }
    QByteArray out = d_.mid(at_, qsizetype(bytes));
    at_ += qsizetype(bytes);
    return out;
  }

 private:
  const QByteArray& d_;
  qsizetype at_ = 0;
  bool ok_ = true;
};

QByteArray Encode(const QByteArray& identity, const CachedLayer& layer) {
  const Bitmap32& b = layer.bitmap;
  const size_t raw = size_t(b.Width()) * size_t(b.Height()) * sizeof(Color32);
  QByteArray out(kMagic, 4);
  AppendU32(out, kFormatVersion);
  AppendU32(out, uint32_t(identity.size()));
  out += identity;
  AppendU32(out, uint32_t(b.Width()));
  AppendU32(out, uint32_t(b.Height()));
  out.append(char(b.drawMode));
  out.append(char(b.masterAlpha));
  out.append(char(b.resampler));
  out.append(char(b.edgeMode));
  AppendU32(out, uint32_t(layer.extra.size()));
  out += layer.extra;
  const qsizetype head = out.size();
  const size_t bound = ZSTD_compressBound(raw);
  out.resize(head + qsizetype(bound));
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  if (!cctx) return {};
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, kZstdLevel);
  // The frame's own checksum tells a damaged entry from a sound one when it is read.
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  const size_t packed = ZSTD_compress2(cctx, out.data() + head, bound, b.Bits(), raw);
  ZSTD_freeCCtx(cctx);
  if (ZSTD_isError(packed)) return {};
  out.resize(head + qsizetype(packed));
  return out;
}

std::optional<CachedLayer> Decode(const QByteArray& data, const QByteArray& identity) {
  Reader r(data);
  const QByteArray magic = r.Take(4);
  if (!r.ok() || std::memcmp(magic.constData(), kMagic, 4) != 0) return std::nullopt;
  if (r.Read(4) != kFormatVersion) return std::nullopt;
  const uint64_t keyBytes = r.Read(4);
  if (!r.ok() || keyBytes > kMaxKeyBytes || r.Take(keyBytes) != identity) return std::nullopt;
  const uint64_t w = r.Read(4), h = r.Read(4);
  const uint64_t drawMode = r.Read(1), masterAlpha = r.Read(1), resampler = r.Read(1),
                 edgeMode = r.Read(1);
  const uint64_t extraBytes = r.Read(4);
  if (!r.ok() || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels ||
      drawMode > uint64_t(DrawMode::Blend) || resampler > uint64_t(Resampler::Nearest) ||
      edgeMode > uint64_t(EdgeMode::Transparent) || extraBytes > kMaxExtraBytes)
    return std::nullopt;
  CachedLayer layer;
  layer.extra = r.Take(extraBytes);
  if (!r.ok()) return std::nullopt;
  const char* packed = data.constData() + r.at();
  const size_t packedBytes = size_t(data.size() - r.at());
  const size_t raw = size_t(w * h * sizeof(Color32));
  if (ZSTD_getFrameContentSize(packed, packedBytes) != raw) return std::nullopt;
  layer.bitmap.SetSizeForOverwrite(int(w), int(h));
  const size_t got = ZSTD_decompress(layer.bitmap.Bits(), raw, packed, packedBytes);
  if (ZSTD_isError(got) || got != raw) return std::nullopt;
  layer.bitmap.drawMode = DrawMode(drawMode);
  layer.bitmap.masterAlpha = uint8_t(masterAlpha);
  layer.bitmap.resampler = Resampler(resampler);
  layer.bitmap.edgeMode = EdgeMode(edgeMode);
  return layer;
}

// An entry is named by a hash of its whole key; the key itself is inside, and checked, so two
// keys of one hash can never mix.
QString EntryName(const QString& folder, const QByteArray& identity) {
  return folder +
         QString::fromLatin1(
             QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex()) +
         QLatin1String(kSuffix);
}

// Marks an entry as just used, for the least-recently-used order.
void Touch(const QString& entry) {
  const QByteArray name = QFile::encodeName(entry);
  utimensat(AT_FDCWD, name.constData(), nullptr, 0);
}

struct EntryOnDisk {
  QString path;
  qint64 bytes;
  int64_t usedNs;
};

std::vector<EntryOnDisk> ListEntries(const QString& folder) {
  std::vector<EntryOnDisk> out;
  const QDir dir(folder);
  const QStringList names =
      dir.entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files | QDir::Hidden);
  for (const QString& name : names) {
    const QString path = folder + name;
    struct stat st;
    if (stat(QFile::encodeName(path).constData(), &st) != 0) continue;
    out.push_back(
        {path, qint64(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  }
  return out;
}

}  // namespace

QString LayerCacheFolder() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + "/.cache";
  return QDir::cleanPath(base) + QStringLiteral("/tessello/layers/");
}

LayerCache& LayerCache::Instance() {
  // Never destroyed: the pool's last writes may still run while statics go at exit.
  static LayerCache* cache = new LayerCache(LayerCacheFolder(), kDefaultLimitBytes);
  return *cache;
}

LayerCache::LayerCache(const QString& folder, qint64 limitBytes)
    : folder_(folder.endsWith('/') ? folder : folder + '/'),
      limit_(std::max<qint64>(0, limitBytes)) {}

void LayerCache::SetLimit(qint64 bytes) {
  limit_ = std::max<qint64>(0, bytes);
  // A smaller limit holds from now on, not after the next few writes.
  if (measured_.load() >= 0 && measured_.load() > limit_.load()) Trim(limit_.load());
}

QByteArray LayerCache::Key(const QString& file, const QByteArray& recipe) const {
  const QString path = QFileInfo(file).absoluteFilePath();
  struct stat st;
  if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
    return {};
  QByteArray id = QByteArrayLiteral(TESSELLO_VERSION "\0") + path.toUtf8();
  id += '\0';
  id += QByteArray::number(qint64(st.st_size)) + ' ' +
        QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
        QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
        QByteArray::number(qint64(st.st_ino)) + '\0';
  id += recipe;
  return id;
}

QString LayerCache::EntryFile(const QByteArray& key) const { return EntryName(folder_, key); }

std::optional<CachedLayer> LayerCache::Find(const QByteArray& id) {
  if (limit_.load() <= 0 || id.isEmpty()) return std::nullopt;
  const QString entry = EntryName(folder_, id);
  QFile f(entry);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  // Larger than any layer's raw pixels plus its header: not one of ours.
  if (f.size() > qint64(kMaxPixels) * 4 + 2 * (kMaxKeyBytes + kMaxExtraBytes)) {
    f.close();
    QFile::remove(entry);
    return std::nullopt;
  }
  const QByteArray data = f.readAll();
  f.close();
  std::optional<CachedLayer> layer;
  try {
    layer = Decode(data, id);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // no memory now says nothing about the entry
  }
  if (!layer) {
    // Damaged (a crash mid-write on a filesystem without ordered renames, a full disk, a stray
    // edit): it goes, and the caller makes the layer anew, which writes it again.
    QFile::remove(entry);
    return std::nullopt;
  }
  Touch(entry);
  return layer;
}

Status LayerCache::Store(const QByteArray& id, const CachedLayer& layer) {
  if (limit_.load() <= 0 || layer.bitmap.Empty() || id.isEmpty()) return {};
  const QString entry = EntryName(folder_, id);
  if (uint64_t(id.size()) > kMaxKeyBytes || uint64_t(layer.extra.size()) > kMaxExtraBytes)
    return Fail(ErrorKind::TooLarge, MessageText("ERR_CACHE_KEY_TOO_LONG").arg(entry));
  const QByteArray entryBytes = Encode(id, layer);
  if (entryBytes.isEmpty())
    return Fail(ErrorKind::Invalid, MessageText("ERR_CACHE_CANNOT_COMPRESS").arg(entry));
  // An entry larger than the whole cache would only push everything else out.
  if (entryBytes.size() > limit_.load()) return {};
  if (!QDir().mkpath(folder_))
    return Fail(ErrorKind::NoPermission, MessageText("ERR_CANNOT_CREATE_FOLDER").arg(folder_));
  const Status written = WriteFileAtomically(entry, entryBytes);
  if (!written.ok()) return written;
  Wrote(entryBytes.size());
  return {};
}

void LayerCache::Wrote(qint64 bytes) {
  const qint64 limit = limit_.load();
  const qint64 since = unmeasured_.fetch_add(bytes) + bytes;
  if (measured_.load() >= 0 && measured_.load() + since <= limit && since < limit / 10) return;
  // Trim to 90 % so that the next few writes do not each measure the folder again.
  Trim(limit - limit / 10);
}

void LayerCache::Trim(qint64 target) {
  static std::mutex trimming;
  std::lock_guard<std::mutex> lock(trimming);
  unmeasured_ = 0;
  std::vector<EntryOnDisk> entries = ListEntries(folder_);
  qint64 total = 0;
  for (const EntryOnDisk& e : entries) total += e.bytes;
  if (total > target) {
    std::sort(entries.begin(), entries.end(),
              [](const EntryOnDisk& a, const EntryOnDisk& b) { return a.usedNs < b.usedNs; });
    for (const EntryOnDisk& e : entries) {
      if (total <= target) break;
      // Another process may have removed it already; either way it no longer counts.
      QFile::remove(e.path);
      total -= e.bytes;
    }
  }
  measured_ = total;
}

void LayerCache::StoreLater(const QByteArray& key, CachedLayer layer) {
  if (limit_.load() <= 0 || layer.bitmap.Empty() || key.isEmpty()) return;
  const qint64 bytes = qint64(layer.bitmap.Width()) * layer.bitmap.Height() * 4;
  {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    if (pendingBytes_ + bytes > kMaxPendingBytes) return;
    pendingBytes_ += bytes;
    ++pendingWrites_;
  }
  auto shared = std::make_shared<CachedLayer>(std::move(layer));
  ThreadPool::Instance().Submit(
      [this, key, shared, bytes] {
        try {
          // A cache that cannot be written only means the next open decodes again.
          (void)Store(key, *shared);
        } catch (const std::bad_alloc&) {
        }
        shared->bitmap = Bitmap32();
        std::lock_guard<std::mutex> lock(pendingMutex_);
        pendingBytes_ -= bytes;
        if (--pendingWrites_ == 0) pendingDone_.notify_all();
      },
      std::numeric_limits<int>::min());
}

void LayerCache::WaitForWrites() {
  std::unique_lock<std::mutex> lock(pendingMutex_);
  pendingDone_.wait(lock, [this] { return pendingWrites_ == 0; });
}

Status LayerCache::Clear() {
  WaitForWrites();
  Status result;
  for (const EntryOnDisk& e : ListEntries(folder_)) {
    if (!QFile::remove(e.path) && QFileInfo::exists(e.path) && result.ok())
      result = Fail(ErrorKind::NoPermission, MessageText("ERR_CANNOT_REMOVE_FILE").arg(e.path));
  }
  measured_ = 0;
  unmeasured_ = 0;
  return result;
}

qint64 LayerCache::UsedBytes() const {
  qint64 total = 0;
  for (const EntryOnDisk& e : ListEntries(folder_)) total += e.bytes;
  return total;
}

}  // namespace tessello
