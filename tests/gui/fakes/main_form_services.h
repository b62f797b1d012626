#pragma once
// The main window's services for a test: scripted questions and dialogs, an in-memory store.

#include "gui/mainwindow/main_window.h"

namespace tessello {

inline MainWindow::Services ScriptedServices(UiHost* ui, FileDialogs* dialogs,
                                             SettingsStore* store = nullptr) {
  MainWindow::Services services;
  services.ui = ui;
  services.dialogs = dialogs;
  services.store = store;
  return services;
}

}  // namespace tessello
