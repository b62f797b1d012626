/*
 * Builds one of each translated window for the language template, and the command that writes it.
 * MakeTranslatedWindows makes the main window first so the dialogs after it can take it as owner;
 * RunLanguageTemplate reads its arguments, drops any loaded language file, builds the windows and
 * exports their texts.
 */
#include "gui/language/translated_windows.h"

#include <QDir>
#include <cstdio>

#include "core/locale/language.h"
#include "core/support/app_folders.h"
#include "gui/background/texture_picker_dialog.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/error_report_dialog.h"
#include "gui/dialogs/print_placement_panel.h"
#include "gui/dialogs/progress_dialog.h"
#include "gui/mainwindow/main_window.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/support/translation.h"
#include "gui/wizard/wizard_dialog.h"

namespace tessello {

std::vector<QWidget*> TranslatedWindows::List() const {
  std::vector<QWidget*> list;
  // Non-owning pointers in construction order, main window first; the struct keeps ownership.
  for (const auto& w : windows) list.push_back(w.get());
  return list;
}

std::unique_ptr<TranslatedWindows> MakeTranslatedWindows() {
  auto made = std::make_unique<TranslatedWindows>();
  MainWindow::Services services;
  // The main window and the photo picker point into this struct's store, which lives as long as
  // the windows.
  services.store = &made->store;
  auto main = std::make_unique<MainWindow>(services);
  // Taken before the move: moving the unique_ptr leaves the window where it is.
  QWidget* owner = main.get();
  made->windows.push_back(std::move(main));
  made->windows.push_back(
      std::make_unique<TexturePickerDialog>(ProgramFolder() + "Textures", owner));
  made->windows.push_back(std::make_unique<ProgressDialog>(owner));
  made->windows.push_back(std::make_unique<ErrorReportDialog>(owner));
  made->windows.push_back(std::make_unique<AboutDialog>(owner));
  // No owner: the panel is a window of its own here.
  made->windows.push_back(std::make_unique<PrintPlacementPanel>(PrintPlacement()));
  made->windows.push_back(std::make_unique<PhotoPickerDialog>(&made->store, owner));
  WizardDialog::Services wizard;
  wizard.programFolder = ProgramFolder();
  made->windows.push_back(std::make_unique<WizardDialog>(wizard, owner));
  made->windows.push_back(
      std::make_unique<MaskBrowserDialog>(ProgramFolder(), UserDataFolder(), nullptr, owner));
  made->windows.push_back(std::make_unique<MaskEditorDialog>(nullptr, owner));
  return made;
}

int RunLanguageTemplate(const QStringList& args) {
  QString path = QDir(ProgramFolder()).filePath(LanguageFileName(999));
  for (int i = 0; i < args.size(); ++i) {
    // Anything but "-o FILE" prints usage and exits 2: a lone trailing "-o" fails, and "-o a.ini
    // -o b.ini" writes b.ini.
    if (args[i] == "-o" && i + 1 < args.size()) {
      path = args[++i];
    } else {
      std::fprintf(stderr, "usage: tessello language-template [-o FILE]\n");
      return 2;
    }
  }
  // The template carries the built-in texts, whatever language file lies beside the program.
  SetLanguageFile(nullptr);
  // Built only after the reset, so every window shows its built-in texts.
  const auto windows = MakeTranslatedWindows();
  if (const Status written = ExportLanguageTemplate(windows->List(), path); !written.ok()) {
    std::fprintf(stderr, "tessello: %s\n", qPrintable(written.text()));
    return 1;
  }
  std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
  return 0;
}

}  // namespace tessello
