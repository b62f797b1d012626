/*
 * Edits the layer cache's disk limit in megabytes and shows how much it uses now. The spin box
 * starts from the stored limit. Clear empties the cache at once, whether or not the dialog later
 * ends with OK. Only OK stores the new limit, applies it to the cache in bytes and syncs the
 * settings store.
 */
#include "gui/dialogs/layer_cache_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/engine/cached_layers.h"
#include "core/engine/ui_host.h"
#include "core/layercache/layer_cache.h"
#include "core/support/message_flags.h"
#include "core/support/settings_store.h"
#include "gui/support/texts.h"

namespace tessello {

LayerCacheDialog::LayerCacheDialog(LayerCache& cache, SettingsStore& store, UiHost& ui,
                                   QWidget* owner)
    : QDialog(owner), cache_(cache), store_(store), ui_(ui) {
  setObjectName("LayerCacheForm");
  setWindowTitle(Msg("CAPTION_LAYER_CACHE"));
  auto* form = new QFormLayout;
  limit_ = new QSpinBox(this);
  limit_->setObjectName("LayerCacheLimit");
  // 0 is allowed and keeps nothing in the cache.
  limit_->setRange(0, kMaxLayerCacheMegabytes);
  limit_->setSingleStep(256);
  limit_->setValue(LayerCacheMegabytes(store));
  form->addRow(Msg("CAPTION_LAYER_CACHE_LIMIT"), limit_);
  used_ = new QLabel(this);
  used_->setObjectName("LayerCacheUsed");
  form->addRow(used_);
  clear_ = new QPushButton(Msg("CAPTION_LAYER_CACHE_CLEAR"), this);
  clear_->setObjectName("LayerCacheClear");
  clear_->setAutoDefault(false);
  form->addRow(clear_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Msg("CAPTION_CANCEL"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(clear_, &QPushButton::clicked, this, &LayerCacheDialog::ClearCache);
  ShowUsed();
}

void LayerCacheDialog::ShowUsed() {
  // Bytes divided by 2^20: 3,670,016 bytes shows as 3.5, written with the locale's decimal
  // separator.
  const double mb = double(cache_.UsedBytes()) / (1 << 20);
  used_->setText(Msg("CAPTION_LAYER_CACHE_USED").arg(QLocale().toString(mb, 'f', 1)));
}

void LayerCacheDialog::ClearCache() {
  // The used label is refreshed even when clearing fails, so it shows what remains.
  const Status cleared = cache_.Clear();
  ShowUsed();
  if (!cleared.ok())
    ui_.ShowMessageBox(Msg("MSG_LAYER_CACHE_NOT_CLEARED") + "\n" + cleared.text(),
                       mb::IconError | mb::Ok);
}

void LayerCacheDialog::accept() {
  // Written to the store before being applied; the Sync below makes it lasting.
  store_.WriteInt(QString::fromLatin1(kLayerCacheLimitSetting), limit_->value());
  // Widened before the shift: 4096 << 20 is 4,294,967,296, which does not fit in an int.
  cache_.SetLimit(qint64(limit_->value()) << 20);
  // The limit holds for this run either way; only the next runs would not know it.
  if (const Status synced = store_.Sync(); !synced.ok())
    ui_.ShowMessageBox(synced.text(), mb::IconError | mb::Ok);
  // The dialog closes even when syncing failed, since the limit already holds for this run.
  QDialog::accept();
}

}  // namespace tessello
