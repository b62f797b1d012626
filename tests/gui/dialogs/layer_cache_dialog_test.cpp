/*
 * Tests LayerCacheDialog against a real LayerCache in a temporary folder and an in-memory settings
 * store. Clear empties the cache folder without asking anything. Accepting stores the limit in
 * megabytes and applies it to the cache in bytes.
 */
#include "gui/dialogs/layer_cache_dialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/engine/cached_layers.h"
#include "core/layercache/layer_cache.h"
#include "core/support/atomic_file.h"
#include "core/support/settings_store.h"
#include "support/scripted_ui.h"

namespace tessello {
namespace {

TEST(LayerCacheDialog, ClearsTheCacheAndStoresTheLimit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString photo = dir.filePath("p.bin");
  ASSERT_TRUE(WriteFileAtomically(photo, "photo").ok());
  LayerCache cache(dir.filePath("cache"), LayerCache::kDefaultLimitBytes);
  // Noise, so that the entry takes a good part of a megabyte and shows in the figure.
  Bitmap32 noise(400, 400);
  // Shift-and-xor steps give each of the 160000 pixels a varied value, so the stored entry stays
  // large.
  uint32_t x = 2463534242u;
  for (int i = 0; i < 400 * 400; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    noise.Bits()[i] = x;
  }
  // The entry's key comes from the photo's path and "a".
  ASSERT_TRUE(cache.Store(cache.Key(photo, "a"), {noise, {}}).ok());
  MemorySettingsStore store;
  testing::ScriptedUi ui;
  LayerCacheDialog dialog(cache, store, ui, nullptr);
  EXPECT_EQ(dialog.LimitBox()->value(), kDefaultLayerCacheMegabytes);
  const QString before = dialog.UsedLabel()->text();

  QTest::mouseClick(dialog.ClearButton(), Qt::LeftButton);
  EXPECT_EQ(cache.UsedBytes(), 0);
  EXPECT_TRUE(QDir(cache.Folder()).entryList(QDir::Files).isEmpty());
  EXPECT_NE(dialog.UsedLabel()->text(), before);
  // Clearing asked the user nothing.
  EXPECT_TRUE(ui.asked.isEmpty());

  dialog.LimitBox()->setValue(512);
  dialog.accept();
  EXPECT_EQ(store.ReadInt(kLayerCacheLimitSetting), 512);
  // Megabytes become bytes by a shift of 20: 512 << 20 = 536870912.
  EXPECT_EQ(cache.Limit(), qint64(512) << 20);
  EXPECT_EQ(LayerCacheMegabytes(store), 512);
  // A stored value out of range is not taken.
  store.WriteInt(kLayerCacheLimitSetting, -5);
  // -5 is out of range, so the default is read instead.
  EXPECT_EQ(LayerCacheMegabytes(store), kDefaultLayerCacheMegabytes);
}

}  // namespace
}  // namespace tessello
