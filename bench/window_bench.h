#pragma once
// What every benchmark of the main window sets up around it: the offscreen platform unless
// another is asked for, a temporary home so no run touches the user's settings or autosaves, and
// a window over settings kept in memory.
#include <QSize>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "core/support/settings_store.h"
#include "gui/mainwindow/main_window.h"

namespace tessello::bench {

// Made before the application object, which reads the environment once.
class BenchHome {
 public:
  BenchHome() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", home_.filePath("state").toUtf8());
    // The layer and thumbnail caches too: a benchmark says for itself how warm they are.
    qputenv("XDG_CACHE_HOME", home_.filePath("cache").toUtf8());
  }

 private:
  QTemporaryDir home_;
};

class BenchWindow {
 public:
  explicit BenchWindow(QSize size) : form(ServicesOver(store)) {
    form.resize(size);
    form.show();
  }

  MemorySettingsStore store;
  MainWindow form;

 private:
  static MainWindow::Services ServicesOver(MemorySettingsStore& store) {
    MainWindow::Services services;
    services.store = &store;
    return services;
  }
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace tessello::bench
