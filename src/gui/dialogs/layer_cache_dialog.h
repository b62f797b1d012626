#pragma once
// The layer cache's settings: how much disk it may take (0 keeps nothing), what it takes now, and
// a button that empties it.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace tessello {

class LayerCache;
class SettingsStore;
class UiHost;

class LayerCacheDialog : public QDialog {
  Q_OBJECT
 public:
  LayerCacheDialog(LayerCache& cache, SettingsStore& store, UiHost& ui, QWidget* owner);
  QSpinBox* LimitBox() const { return limit_; }
  QPushButton* ClearButton() const { return clear_; }
  QLabel* UsedLabel() const { return used_; }

  // OK: the limit is stored and holds from now on (a smaller one trims the cache at once).
  void accept() override;

 private:
  void ShowUsed();
  void ClearCache();

  LayerCache& cache_;
  SettingsStore& store_;
  UiHost& ui_;
  QSpinBox* limit_ = nullptr;
  QLabel* used_ = nullptr;
  QPushButton* clear_ = nullptr;
};

}  // namespace tessello
