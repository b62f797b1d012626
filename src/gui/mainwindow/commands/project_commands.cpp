#include "gui/mainwindow/commands/project_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

#include "core/locale/messages.h"
#include "core/project/autosave.h"
#include "core/project/collage_file.h"
#include "core/project/project_io.h"
#include "core/project/templates.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/mainwindow/autosave_keeper.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/menu_layout.h"
#include "gui/mainwindow/document_signals.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/start_page.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/support/texts.h"
#include "gui/wizard/wizard_dialog.h"

namespace tessello {

ProjectCommands::ProjectCommands(MainWindow& frame) : frame_(frame) {
  CommandTable& table = frame.Commands();
  auto canvas = [&frame] { return frame.HasCanvas(); };
  auto open = [this] { LoadCollage(QString()); };
  auto newProject = [this] { NewProject(); };
  auto save = [this] { SaveCollage(frame_.Document().CurrentProjectFile); };
  QStyle* style = frame.style();
  table.Add({.name = "NewProjectItem",
             .caption = "Новый проект",
             .run = newProject,
             .shortcut = QKeySequence("Ctrl+N")});
  table.Add({.name = "NewButton",
             .caption = "Новый",
             .run = newProject,
             .hint = "Создать новый коллаж",
             .icon = style->standardIcon(QStyle::SP_FileIcon)});
  table.Add({.name = "OpenProjectItem",
             .caption = "Открыть проект",
             .run = open,
             .shortcut = QKeySequence("Ctrl+O")});
  table.Add({.name = "OpenButton",
             .caption = "Открыть",
             .run = open,
             .hint = "Открыть коллаж",
             .icon = style->standardIcon(QStyle::SP_DialogOpenButton)});
  for (int i = 0; i < 10; ++i) {
    // Each item carries the index of its project in the recent list.
    oldProjectItems_[i] =
        table.Add({.name = QString("OldProjectItem%1").arg(i + 1),
                   .caption = QString(),
                   .run = [this, i] { OpenRecentProject(oldProjectItems_[i]->data().toInt()); },
                   .visible = false});
  }
  table.Add({.name = "SaveItem",
             .caption = "Сохранить проект",
             .run = save,
             .shortcut = QKeySequence("Ctrl+S"),
             .enabled = canvas});
  table.Add({.name = "SaveAsItem",
             .caption = "Сохранить проект как...",
             .run = [this] { SaveCollage(QString()); },
             .enabled = canvas});
  table.Add({.name = "SaveAsTemplateItem",
             .caption = "Сохранить коллаж как шаблон..",
             .run = [this] { SaveAsTemplate(); },
             .enabled = canvas});
  table.Add({.name = "ExitItem", .caption = "Выход", .run = [&frame] { frame.close(); }});
}

bool ProjectCommands::AskSaveChanges() {
  CollageDocument& doc = frame_.Document();
  if (!doc.Modified) return true;
  switch (frame_.Ui().ShowMessageBox(Msg("MSG_SAVE_PROJECT"), mb::IconQuestion | mb::YesNoCancel)) {
    case MsgResult::Cancel:
      return false;
    case MsgResult::Yes:
      return SaveCollage(doc.CurrentProjectFile);
    default:
      return true;
  }
}

void ProjectCommands::NewProject() {
  if (frame_.Busy()) return;
  // A save that was asked for but did not happen keeps the project: the wizard does not open.
  if (!AskSaveChanges()) return;
  CollageDocument& doc = frame_.Document();
  WizardDialog& wizard = frame_.Wizard();
  wizard.ChosenSettings = doc.settings;
  const QRect main = frame_.frameGeometry();
  wizard.move(main.left() + (main.width() - wizard.width()) / 2,
              main.top() + (main.height() - wizard.height()) / 2);
  if (!frame_.RunWizard()) return;

  QStringList photos;
  for (const ThumbItem& item : wizard.Photos()) photos << item.path;
  frame_.SetSelection(nullptr);
  frame_.SetStatusPanel(2, QString());
  BeginNewProject(doc, wizard.ChosenSettings, photos);
  // The pages show the new settings and photos; the background is drawn already.
  emit frame_.Signals().projectOpened();
  emit frame_.Signals().photosReplaced();
  frame_.UpdateCaption();
  frame_.CanvasChanged();
  frame_.UpdateMainControls();
  frame_.Zoom()->FitToWindow();
  frame_.ShowPanelPage(2);
  frame_.CollageMenu().RunDoCollage(true);
  doc.Modified = true;
  frame_.Signals().History().Clear();
  frame_.UpdateMainControls();
}

void ProjectCommands::SaveAsTemplate() {
  if (!frame_.HasCanvas() || frame_.Busy()) return;
  emit frame_.Signals().aboutToSave();
  SaveCollageAsTemplate(frame_.Document());
}

bool ProjectCommands::SaveCollage(const QString& fileName) {
  if (frame_.Busy()) return false;
  CollageDocument& doc = frame_.Document();
  QString path = fileName;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = frame_.Dialogs().SaveFile(
        Msg("CAPTION_SAVE_PROJECT"), Messages().ProjectFilter(), Msg("CAPTION_DEFAULT_TSLO"));
    if (!chosen) return false;
    path = WithProjectExtension(*chosen);
  }
  emit frame_.Signals().aboutToSave();
  Status saved;
  frame_.WhileBusy([&] { saved = SaveCollageProject(doc, path, frame_.ExePath); });
  if (!saved.ok()) {
    // The previous file is intact and the project stays modified; the user learns why.
    frame_.Ui().ShowMessageBox(Msg("MSG_ERR_SAVECOLLAGE") + ": " + saved.text(), mb::IconError);
    return false;
  }
  frame_.Signals().History().MarkSaved();
  frame_.UpdateCaption();
  frame_.Autosave().Discard();
  saveRing_.Record(frame_.Store(), path);
  recent_.Add(path);
  ShowRecentProjects();
  return true;
}

bool ProjectCommands::LoadCollage(const QString& fileName) {
  if (frame_.Busy()) return false;
  CollageDocument& doc = frame_.Document();
  if (!AskSaveChanges()) return false;
  QString path = fileName;
  if (path.isEmpty()) {
    const std::optional<QStringList> chosen =
        frame_.Dialogs().OpenFiles(Msg("CAPTION_OPEN_PROJECT"), Messages().ProjectFilter(), false);
    if (chosen && !chosen->isEmpty()) path = chosen->first();
  }
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;

  if (!OpenInWindow([&] { return LoadCollageProject(doc, path, frame_.ExePath); })) return false;
  doc.Modified = false;
  frame_.UpdateCaption();
  // A shipped template opens untitled and stays out of the recent list.
  if (!doc.CurrentProjectFile.isEmpty()) recent_.Add(path);
  ShowRecentProjects();
  return true;
}

bool ProjectCommands::RestoreAutosave(const QString& file) {
  if (frame_.Busy()) return false;
  CollageDocument& doc = frame_.Document();
  if (!OpenInWindow([&] { return RestoreAutosavedProject(doc, file, frame_.ExePath); }))
    return false;
  doc.Modified = true;
  frame_.UpdateCaption();
  frame_.UpdateMainControls();
  return true;
}

bool ProjectCommands::OpenInWindow(const std::function<Status()>& open) {
  // Opening replaces every layer: the frame must not stay around one that is gone.
  frame_.SetSelection(nullptr);
  frame_.SetStatusPanel(2, QString());
  Status loaded;
  frame_.WhileBusy([&] { loaded = open(); });
  frame_.SetSelection(nullptr);
  // The layers the history held are gone with the old project.
  frame_.Signals().History().Clear();
  emit frame_.Signals().photosReplaced();
  if (!loaded.ok()) {
    // The file is read whole before the document changes, so the open project stays as it was;
    // a file chosen and then silently not opened would leave the user guessing why.
    frame_.CanvasChanged();
    frame_.UpdateMainControls();
    frame_.Ui().ShowMessageBox(Msg("MSG_ERR_OPENCOLLAGE") + ":\n" + loaded.text(), mb::IconError);
    return false;
  }
  emit frame_.Signals().projectOpened();
  frame_.UpdateCaption();
  frame_.ShowPanelPage(2);
  frame_.CanvasChanged();
  frame_.UpdateMainControls();
  frame_.Zoom()->FitToWindow();
  emit frame_.Signals().collageTypeChanged();
  return true;
}

bool ProjectCommands::MayClose() { return AskSaveChanges(); }

void ProjectCommands::OpenRecentProject(int listIndex) {
  const QStringList& items = recent_.Items();
  if (listIndex >= 0 && listIndex < items.size() &&
      items[listIndex] != frame_.Document().CurrentProjectFile) {
    const QString entry = items[listIndex];
    if (!LoadCollage(entry) && !QFileInfo::exists(entry)) recent_.Remove(entry);
  }
  ShowRecentProjects();
}

void ProjectCommands::ShowRecentProjects() {
  const RecentMenu menu = BuildRecentMenu(recent_.Items());
  for (int j = 1; j <= 10; ++j) {
    QAction* a = oldProjectItems_[j - 1];
    if (j <= int(menu.menuItems.size())) {
      const RecentMenuItem& item = menu.menuItems[size_t(j - 1)];
      a->setText(item.caption);
      a->setData(item.listIndex);
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  frame_.ActionPanel().ShowRecent(menu);
  frame_.Menu(menu_name::kRecent)->setEnabled(menu.submenuEnabled);
}

}  // namespace tessello
