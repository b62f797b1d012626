#include "gui/mainwindow/commands/project_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QStyle>

#include "core/engine/collage_document.h"
#include "core/engine/failure_notices.h"
#include "core/engine/ui_host.h"
#include "core/locale/messages.h"
#include "core/project/autosave.h"
#include "core/project/collage_file.h"
#include "core/project/named_files.h"
#include "core/project/project_io.h"
#include "core/project/templates.h"
#include "core/support/settings_store.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/window_host.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/support/action_text.h"
#include "gui/support/texts.h"
#include "gui/wizard/wizard_dialog.h"
#include "gui/wizard/wizard_photos_page.h"

namespace tessello {

ProjectCommands::ProjectCommands(CommandTable& table, CollageDocument& doc, UndoHistory& history,
                                 WindowHost& window, Services services)
    : doc_(doc), history_(history), window_(window), services_(std::move(services)) {
  auto canvas = [&doc] { return doc.HasCanvas(); };
  auto open = [this] { LoadCollage(QString()); };
  auto newProject = [this] { NewProject(); };
  auto save = [this] { SaveCollage(doc_.CurrentProjectFile); };
  QStyle* style = window.Window().style();
  table.Add({.name = "NewProjectItem",
             .caption = "&Новый проект",
             .run = newProject,
             .shortcut = QKeySequence("Ctrl+N")});
  table.Add({.name = "NewButton",
             .caption = "Новый",
             .run = newProject,
             .hint = "Создать новый коллаж",
             .icon = style->standardIcon(QStyle::SP_FileIcon)});
  table.Add({.name = "OpenProjectItem",
             .caption = "&Открыть проект",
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
             .caption = "&Сохранить проект",
             .run = save,
             .shortcut = QKeySequence("Ctrl+S"),
             .enabled = canvas});
  table.Add({.name = "SaveAsItem",
             .caption = "Сохранить проект &как...",
             .run = [this] { SaveCollage(QString()); },
             .enabled = canvas});
  table.Add({.name = "SaveAsTemplateItem",
             .caption = "Сохранить коллаж как &шаблон..",
             .run = [this] { SaveAsTemplate(); },
             .enabled = canvas});
  table.Add(
      {.name = "ExitItem", .caption = "&Выход", .run = [&window] { window.Window().close(); }});
}

bool ProjectCommands::AskSaveChanges() {
  if (!doc_.Modified) return true;
  switch (
      services_.ui.ShowMessageBox(Msg("MSG_SAVE_PROJECT"), mb::IconQuestion | mb::YesNoCancel)) {
    case MsgResult::Cancel:
      return false;
    case MsgResult::Yes:
      return SaveCollage(doc_.CurrentProjectFile);
    default:
      return true;
  }
}

void ProjectCommands::NewProject(const QStringList& photos) {
  if (window_.Busy()) return;
  // A save that was asked for but did not happen keeps the project: the wizard does not open.
  if (!AskSaveChanges()) return;
  WizardDialog& wizard = services_.wizard;
  if (!photos.isEmpty()) wizard.PhotosSheet()->AddPhotos(photos);
  wizard.ChosenSettings = doc_.settings;
  const QRect main = window_.Window().frameGeometry();
  wizard.move(main.left() + (main.width() - wizard.width()) / 2,
              main.top() + (main.height() - wizard.height()) / 2);
  if (!services_.runWizard()) return;

  QStringList chosen;
  for (const ThumbItem& item : wizard.Photos()) chosen << item.path;
  window_.PickLayer(nullptr);
  // The document announces the new project: the pages show its settings and photos, the view
  // its background, drawn already.
  BeginNewProject(doc_, wizard.ChosenSettings, chosen);
  window_.ZoomControls().FitToWindow();
  window_.ShowSidePage(2);
  services_.build.RunDoCollage(true);
  doc_.SetModified(true);
  history_.Clear();
}

void ProjectCommands::OpenNamedFiles(const NamedFiles& named) {
  if (const QString notOpened = NotOpenedText(named); !notOpened.isEmpty())
    services_.ui.ShowMessageBox(notOpened, mb::Ok | mb::IconWarning);
  if (!named.project.isEmpty()) {
    LoadCollage(named.project);
  } else if (!named.photos.isEmpty()) {
    NewProject(named.photos);
  }
}

void ProjectCommands::SaveAsTemplate() {
  if (!doc_.HasCanvas() || window_.Busy()) return;
  emit doc_.Notifier().aboutToSave();
  const Result<QString> folder = UserTemplateFolder(doc_.settings.collageType);
  if (!folder.ok()) {
    services_.ui.ShowMessageBox(Msg("MSG_NO_MKDIR_TEMP") + "\r\n" + folder.text(),
                                mb::Ok | mb::IconWarning);
    return;
  }
  if (const Result<QString> saved = SaveTemplateInFolder(doc_, *folder); !saved.ok()) {
    ShowNotice(services_.ui, SaveFailureNotice(saved.status()));
    return;
  }
  services_.ui.ShowMessageBox(Msg("MSG_TEMPLATE_SAVE"), mb::Ok | mb::IconInformation);
}

bool ProjectCommands::SaveCollage(const QString& fileName) {
  if (window_.Busy()) return false;
  QString path = fileName;
  if (path.isEmpty()) {
    const std::optional<QString> chosen = services_.dialogs.SaveFile(
        Msg("CAPTION_SAVE_PROJECT"), Messages().ProjectFilter(), Msg("CAPTION_DEFAULT_TSLO"));
    if (!chosen) return false;
    path = WithProjectExtension(*chosen);
    // The dialog asks nothing: the name it was given is not always the one written.
    const Result<bool> replace = ConfirmReplace(services_.ui, path);
    if (!replace.ok()) ShowNotice(services_.ui, SaveFailureNotice(replace.status()));
    if (!replace.ok() || !*replace) return false;
  }
  ProjectSave saved;
  window_.WhileBusy([&] { saved = SaveCollageProject(doc_, path, services_.programFolder); });
  // Layers left out do not stop the save; they are told first.
  if (!saved.layers.ok()) ShowNotice(services_.ui, SaveFailureNotice(saved.layers));
  if (!saved.file.ok()) {
    // The previous file is intact and the project stays modified; the user learns why.
    ShowNotice(services_.ui, SaveFailureNotice(saved.file));
    return false;
  }
  // The document announced the save: the history, the caption and the autosave follow it.
  saveRing_.Record(services_.store, path);
  recent_.Add(path);
  ShowRecentProjects();
  return true;
}

bool ProjectCommands::LoadCollage(const QString& fileName) {
  if (window_.Busy()) return false;
  if (!AskSaveChanges()) return false;
  QString path = fileName;
  if (path.isEmpty()) {
    const std::optional<QStringList> chosen =
        services_.dialogs.OpenFiles(Msg("CAPTION_OPEN_PROJECT"), Messages().ProjectFilter(), false);
    if (chosen && !chosen->isEmpty()) path = chosen->first();
  }
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;

  // The file is checked whole first: a damaged project is offered as far as it can be read,
  // and never enters the recent list, which holds projects that open.
  bool salvaged = false;
  const auto open = [&] {
    Result<OpenFailures> whole = LoadCollageProject(doc_, path, services_.programFolder);
    if (whole.ok() || whole.status().kind() != ErrorKind::Truncated) return whole;
    if (services_.ui.ShowMessageBox(Msg("MSG_PROJECT_DAMAGED") + "\n\n" + whole.text(),
                                    mb::YesNo | mb::IconWarning) != MsgResult::Yes)
      return Result<OpenFailures>(Fail(ErrorKind::Cancelled, whole.text()));
    salvaged = true;
    return LoadCollageProject(doc_, path, services_.programFolder, ProjectOpen::Salvage);
  };
  if (!OpenInWindow(open, /*quietWhenCancelled=*/true)) return false;
  // Showing the opened project in the pages stores nothing that makes it modified; a salvaged one
  // is modified, since it is not what its file holds.
  doc_.SetModified(salvaged);
  // A shipped template opens untitled and stays out of the recent list.
  if (!doc_.CurrentProjectFile.isEmpty()) recent_.Add(path);
  ShowRecentProjects();
  return true;
}

bool ProjectCommands::RestoreAutosave(const QString& file) {
  if (window_.Busy()) return false;
  if (!OpenInWindow([&] { return RestoreAutosavedProject(doc_, file, services_.programFolder); }))
    return false;
  doc_.SetModified(true);
  return true;
}

bool ProjectCommands::OpenInWindow(const std::function<Result<OpenFailures>()>& open,
                                   bool quietWhenCancelled) {
  // Opening replaces every layer: the frame must not stay around one that is gone.
  window_.PickLayer(nullptr);
  Result<OpenFailures> loaded = Status();
  window_.WhileBusy([&] { loaded = open(); });
  doc_.SetSelection(nullptr);
  // The layers the history held are gone with the old project.
  history_.Clear();
  if (!loaded.ok() && quietWhenCancelled && loaded.status().kind() == ErrorKind::Cancelled)
    return false;
  if (!loaded.ok()) {
    // The file is read whole before the document changes, so the open project stays as it was;
    // a file chosen and then silently not opened would leave the user guessing why.
    services_.ui.ShowMessageBox(Msg("MSG_ERR_OPENCOLLAGE") + ":\n" + loaded.text(), mb::IconError);
    return false;
  }
  window_.ShowSidePage(2);
  window_.ZoomControls().FitToWindow();
  // What the opening met on the way, once the project shows.
  for (const FailureNotice& notice : loaded->Notices()) ShowNotice(services_.ui, notice);
  return true;
}

bool ProjectCommands::MayClose() { return AskSaveChanges(); }

void ProjectCommands::OpenRecentProject(int listIndex) {
  const QStringList& items = recent_.Items();
  if (listIndex >= 0 && listIndex < items.size() && items[listIndex] != doc_.CurrentProjectFile) {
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
      SetActionText(a, item.caption);
      a->setData(item.listIndex);
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  window_.ShowRecent(menu);
}

}  // namespace tessello
