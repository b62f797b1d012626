#pragma once
// The main window's services for a test: scripted questions and dialogs, an in-memory store.

#include "gui/mainwindow/main_form.h"

namespace tessello {

inline TMainForm::Services ScriptedServices(UiHost* ui, FileDialogs* dialogs,
                                            SettingsStore* store = nullptr) {
  TMainForm::Services services;
  services.ui = ui;
  services.dialogs = dialogs;
  services.store = store;
  return services;
}

}  // namespace tessello
