#pragma once
// The project commands of the main window: new (through the collage wizard), open, the recent
// projects, save, save as, save as template, exit, and the unsaved-changes question that guards
// them.

#include <QString>
#include <functional>

#include "core/project/layers_file.h"
#include "core/project/recent_projects.h"
#include "core/support/status.h"

class QAction;

namespace tessello {

class CollageCommands;
struct NamedFiles;
class CollageDocument;
class CommandTable;
class FileDialogs;
class SettingsStore;
class UiHost;
class UndoHistory;
class WindowHost;
class WizardDialog;

class ProjectCommands {
 public:
  // What the project commands work with besides the document: the wizard (shown by runWizard,
  // true on OK), the build a new project runs, and the program folder projects are read from.
  struct Services {
    UiHost& ui;
    FileDialogs& dialogs;
    SettingsStore& store;
    WizardDialog& wizard;
    std::function<bool()> runWizard;
    CollageCommands& build;
    QString programFolder;
  };
  ProjectCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history,
                  WindowHost& window, Services services);

  // New project: the unsaved-changes question, the wizard (photos added to its list), and on its
  // OK the wizard's settings and photos taken over and the collage built behind the progress
  // window.
  void NewProject(const QStringList& photos = {});
  // Opens files named at start or dropped on the start page: their project, else the wizard
  // holding their photos. What is not opened is told first, file by file.
  void OpenNamedFiles(const NamedFiles& named);
  // Saves the collage as the next user template of its kind (nothing without a canvas).
  void SaveAsTemplate();

  // Saves the project under fileName, or under a name asked for when it is empty. False when
  // cancelled or when the file could not be written (the user is told why).
  bool SaveCollage(const QString& fileName);
  // Opens a project, asking for it when fileName is empty, after the unsaved-changes question.
  bool LoadCollage(const QString& fileName);
  // Opens the work an editor left in an autosaved file, under the name of the project it came
  // from and modified; a failure is told. No unsaved-changes question: it runs at start.
  bool RestoreAutosave(const QString& file);
  // The unsaved-changes question: false when the command must not go on, because the user
  // cancelled it or asked for a save that was cancelled or failed (the work would be lost).
  bool AskSaveChanges();
  // Whether the window may close (the unsaved-changes question).
  bool MayClose();
  // Opens entry listIndex of the recent list; a chosen entry whose file is gone is dropped.
  void OpenRecentProject(int listIndex);
  // The recent projects in the menu and on the start page.
  void ShowRecentProjects();

  RecentProjects& Recent() { return recent_; }
  SaveRing& Ring() { return saveRing_; }

 private:
  // Runs open (a load into the document, or why it could not be opened) behind the busy window;
  // the document announces the project it opened, the window shows it fitted on the collage page,
  // then the failures the opening went past.
  // quietWhenCancelled: a refusal the user chose (Cancelled) is not told again.
  bool OpenInWindow(const std::function<Result<OpenFailures>()>& open,
                    bool quietWhenCancelled = false);

  CollageDocument& doc_;
  UndoHistory& history_;
  WindowHost& window_;
  Services services_;
  RecentProjects recent_;
  SaveRing saveRing_;
  QAction* oldProjectItems_[10] = {};
};

}  // namespace tessello
