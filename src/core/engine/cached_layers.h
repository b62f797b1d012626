#pragma once
// Photo layers through the layer cache: a layer made once (by a build, an opened project, an
// undone rebuild) is read back from the cache the next time instead of decoding its photo again.
// What is cached is the finished layer, after frame, shadow and turn: those cost a large part of
// a layer (the shadow's blur above all), the recipe that makes them is small and exact, and a
// layer drawn from the cache is then the very bitmap a decode would make. A layer with other
// decorations is another entry.

#include <QByteArray>
#include <QString>
#include <functional>

#include "core/engine/photo_decoration.h"

namespace tessello {

// PreparePhotoCell, from the cache when it holds this cell of this photo as it is now on disk;
// otherwise made and handed to the cache to write off this thread.
Result<PreparedPhoto> PrepareCachedPhotoCell(const PhotoCell& cell, const QString& file,
                                             const Rotation* rotation = nullptr);

class SettingsStore;

// The setting that limits the cache, in megabytes (0: no cache), and its default.
inline constexpr char kLayerCacheLimitSetting[] = "LayerCacheMB";
constexpr int kDefaultLayerCacheMegabytes = 2048;
constexpr int kMaxLayerCacheMegabytes = 1024 * 1024;
// The limit the user chose, in megabytes; the default when none is stored or it is out of range.
int LayerCacheMegabytes(const SettingsStore& store);
// Gives the process's cache the limit the user chose.
void ApplyLayerCacheSetting(const SettingsStore& store);

}  // namespace tessello
