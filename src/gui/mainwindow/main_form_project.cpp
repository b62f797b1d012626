// The photo list commands and the project commands of the main window: open, save, the
// unsaved-changes question, the recent projects, and the settings kept between runs.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "core/engine/ui_host.h"
#include "core/imageio/picture_format.h"
#include "core/project/collage_file.h"
#include "core/project/project_io.h"
#include "gui/background/texture_form.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/controls/wz_shape.h"
#include "gui/mainwindow/main_form.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"
#include "gui/support/texts.h"

namespace tessello {

// ---- Photo list ----

void TMainForm::Add1PhotoButtonClick() {
  // Picked photos go to the front of the list, in the order chosen.
  const std::optional<QString> folder = dialogs_->Folder("Добавить папку", QString());
  // Only a chosen folder changes anything; a cancelled dialog leaves the list and the modified
  // flag alone, though the controls are still refreshed.
  if (folder) {
    // The folder's picture files come back sorted by name, and that order is kept when they are
    // inserted at row 0.
    const QStringList files = PictureFilesIn(*folder, FolderOrder::ByName);
    photoModel_->Insert(0, files);
    // An empty folder inserts nothing and so does not mark the project as modified.
    if (!files.isEmpty()) Modified = true;
  }
  UpdateMainControls();
}

void TMainForm::Add2PhotoButtonClick() {
  const std::optional<QStringList> files =
      dialogs_->OpenFiles("Добавить фотографии", photoFilter, true);
  // A cancelled dialog returns before anything changes, the controls included.
  if (!files) return;
  QStringList paths;
  // Each chosen file is stored with its absolute path, so the list does not depend on the current
  // directory.
  for (const QString& f : *files) paths << QFileInfo(f).absoluteFilePath();
  photoModel_->Append(paths);
  UpdateMainControls();
  Modified = true;
}

void TMainForm::DeletePhotoButtonClick() {
  const int row = photoView_->SelectedRow();
  // With no selected row SelectedRow is below zero and nothing is removed; the project is still
  // marked modified below.
  if (row >= 0) photoModel_->Remove(row);
  UpdateMainControls();
  Modified = true;
}

void TMainForm::ClearPhotoButtonClick() {
  // Any answer but Yes leaves the list untouched.
  if (ui_->ShowMessageBox(Msg("MSG_CLEAR_IMG_LIST"), mb::IconQuestion | mb::YesNo) !=
      MsgResult::Yes)
    return;
  photoModel_->Clear();
  UpdateMainControls();
  Modified = true;
}

// ---- Projects ----

bool TMainForm::AskSaveChanges() {
  // Returns whether the caller may go on: true when nothing is unsaved, false only when the user
  // cancels.
  if (!Modified) return true;
  switch (ui_->ShowMessageBox(Msg("MSG_SAVE_PROJECT"), mb::IconQuestion | mb::YesNoCancel)) {
    case MsgResult::Cancel:
      return false;
    case MsgResult::Yes:
      // Yes saves to the current file, asking for a name when there is none, and answers true
      // whatever SaveCollage returned.
      SaveCollage(CurrentProjectFile);
      return true;
    default:
      return true;
  }
}

// Returns true only when the project was written; it refuses at once while a long operation is
// running.
bool TMainForm::SaveCollage(const QString& fileName) {
  if (busy_) return false;
  QString path = fileName;
  // An empty name means the project has no file yet: the save dialog asks for one and the project
  // extension is added to it.
  if (path.isEmpty()) {
    const std::optional<QString> chosen =
        dialogs_->SaveFile("Сохранить проект", projectFilter, Msg("CAPTION_DEFAULT_TSLO"));
    if (!chosen) return false;
    path = WithProjectExtension(*chosen);
  }
  // The background kind as the background page shows it (the swatches and the gradient list
  // write their values into the settings as they change).
  if (const int kind = backgroundKinds_->checkedId(); kind >= 1 && kind <= 4)
    doc_.settings.backgroundIndex = kind;
  QString error;
  bool saved = false;
  // WhileBusy holds busy_ around the write so closing is refused meanwhile; the writer fills error
  // when it fails.
  WhileBusy([&] { saved = SaveCollageProject(doc_, path, ExePath, &error); });
  if (!saved) {
    // The previous file is intact and the project stays modified; the user learns why.
    ui_->ShowMessageBox(Msg("MSG_ERR_SAVECOLLAGE") + (error.isEmpty() ? QString() : ": " + error),
                        mb::IconError);
    return false;
  }
  // The caption, the save ring, the recent list and its menu are updated only after a successful
  // write.
  UpdateCaption();
  saveRing_.Record(*store_, path);
  recent_.Add(path);
  ShowRecentProjects();
  return true;
}

// Returns true only when a project was read in full; on Cancel, a failed save, no chosen file or a
// missing file nothing is replaced.
bool TMainForm::LoadCollage(const QString& fileName) {
  if (busy_) return false;
  if (Modified) {
    switch (ui_->ShowMessageBox(Msg("MSG_SAVE_PROJECT"), mb::IconQuestion | mb::YesNoCancel)) {
      case MsgResult::Cancel:
        return false;
      case MsgResult::Yes:
        // Here a save that fails or is cancelled stops the opening, so unsaved work is never
        // overwritten by the loaded project.
        if (!SaveCollage(CurrentProjectFile)) return false;
        break;
      default:
        break;
    }
  }
  QString path = fileName;
  if (path.isEmpty()) {
    const std::optional<QStringList> chosen =
        dialogs_->OpenFiles("Открыть файл коллажа", projectFilter, false);
    // Only the first chosen file is used; a cancelled dialog leaves the path empty and the check
    // below returns false.
    if (chosen && !chosen->isEmpty()) path = chosen->first();
  }
  // A path that is not an existing regular file, such as a folder or a file deleted since it was
  // listed, is refused before any state changes.
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;

  // Opening replaces every layer: the frame must not stay around one that is gone.
  SetSelection(nullptr);
  // Status panel 2 shows the selected photo's file name, blanked here since the layers are
  // replaced.
  SetStatusPanel(2, QString());
  QString error;
  bool loaded = false;
  WhileBusy([&] { loaded = LoadCollageProject(doc_, path, ExePath, &error); });
  SetSelection(nullptr);
  // The photo list is reset whether or not the load succeeded.
  photoModel_->Reset();
  if (!loaded) {
    // Whatever was read before the failure stays, and the window shows it.
    CanvasChanged();
    UpdateMainControls();
    return false;
  }

  // The background page shows the loaded values without drawing or opening a picker.
  Loading = true;
  // Both flags are set while the controls are filled; updating_ is dropped first so
  // ShowBackgroundKind runs with only Loading still set.
  updating_ = true;
  SetSwatch(findChild<TWZShape*>("Shape1"), doc_.settings.backgroundcolor1);
  SetSwatch(findChild<TWZShape*>("Shape2"), doc_.settings.backgroundcolor2);
  SetSwatch(findChild<TWZShape*>("Shape3"), doc_.settings.backgroundcolor3);
  if (auto* combo = findChild<QComboBox*>("ComboBox1"))
    combo->setCurrentIndex(doc_.settings.backgroungGRType);
  if (auto* fedit = findChild<QLineEdit*>("FEdit1")) fedit->setText(doc_.settings.BackgroundImage);
  formTEX_->SelectFile(doc_.settings.BackgroundTexture);
  formTEX_->SetSizeIndex(doc_.settings.BackgroundTextureSize);
  updating_ = false;
  ShowBackgroundKind(doc_.settings.backgroundIndex);
  Loading = false;

  UpdateCaption();
  // The side panel is switched to page 2 after every successful opening.
  PanelPageItemClick(2);
  CanvasChanged();
  UpdateMainControls();
  // The view is fitted to the window after every successful opening.
  zoomBar_->FitButtonClick();
  ShowCollageSettings();
  // Cleared after the controls are filled, so the freshly opened project starts unmodified.
  Modified = false;
  recent_.Add(path);
  ShowRecentProjects();
  return true;
}

// True lets the window close; after Yes it closes only if the save succeeded.
bool TMainForm::FormCloseQuery() {
  if (!Modified) return true;
  switch (ui_->ShowMessageBox(Msg("MSG_SAVE_PROJECT"), mb::IconQuestion | mb::YesNoCancel)) {
    case MsgResult::Cancel:
      return false;
    case MsgResult::Yes:
      return SaveCollage(CurrentProjectFile);
    default:
      return true;
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The window cannot go while a build still works on its document.
  if (busy_ || !FormCloseQuery()) {
    event->ignore();
    return;
  }
  // Window placement and the recent list are written before the close is accepted.
  SaveToReg();
  event->accept();
}

void TMainForm::OldProjectItemClick(int listIndex) {
  const QStringList& items = recent_.Items();
  // An index outside the list is ignored, and choosing the project already open only refreshes the
  // menu.
  if (listIndex >= 0 && listIndex < items.size() && items[listIndex] != CurrentProjectFile) {
    const QString entry = items[listIndex];
    // An entry is removed only when opening failed and its file no longer exists; a file that
    // exists but fails to open stays listed.
    if (!LoadCollage(entry) && !QFileInfo::exists(entry)) recent_.Remove(entry);
  }
  ShowRecentProjects();
}

void TMainForm::ShowRecentProjects() {
  const RecentMenu menu = BuildRecentMenu(recent_.Items());
  // Up to ten actions named OldProjectItem1 to OldProjectItem10 are filled; ones absent from the
  // form are skipped, and those past the entry count are hidden.
  for (int j = 1; j <= 10; ++j) {
    QAction* a = findChild<QAction*>(QString("OldProjectItem%1").arg(j));
    if (!a) continue;
    if (j <= int(menu.menuItems.size())) {
      const RecentMenuItem& item = menu.menuItems[size_t(j - 1)];
      a->setText(item.caption);
      // The action carries the index into the recent list rather than its menu position, which is
      // what OldProjectItemClick expects.
      a->setData(item.listIndex);
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  // The four labels show the first labelCount entries; the others show the empty caption, get Tag
  // -1 and are disabled.
  for (int j = 1; j <= 4; ++j) {
    QLabel* l = findChild<QLabel*>(QString("OldProjectLabel%1").arg(j));
    if (!l) continue;
    if (j <= menu.labelCount) {
      const RecentMenuItem& item = menu.menuItems[size_t(j - 1)];
      l->setText(item.fileName);
      l->setProperty("Tag", item.listIndex);
      l->setEnabled(true);
    } else {
      l->setText(Msg("CAPTION_EMPTY"));
      l->setProperty("Tag", -1);
      l->setEnabled(false);
    }
  }
  recentMenu_->setEnabled(menu.submenuEnabled);
}

void TMainForm::OpenProjectTimerTimer() {
  // Only the first command-line argument is tried, and only when it names an existing file.
  if (!args_.isEmpty() && QFileInfo(args_.first()).isFile()) LoadCollage(args_.first());
}

void TMainForm::LoadFromReg() {
  // LoadMainWindowValues also fills the recent list, which is shown at once.
  const MainWindowValues v = LoadMainWindowValues(*store_, &recent_);
  ShowRecentProjects();
  // A maximized window takes no stored size or place; otherwise size and place are each applied
  // only when both of their values were stored.
  if (v.state == int(WindowState::Maximized)) {
    setWindowState(Qt::WindowMaximized);
  } else {
    if (v.state == int(WindowState::Minimized)) setWindowState(Qt::WindowMinimized);
    if (v.width && v.height) resize(*v.width, *v.height);
    if (v.left && v.top) move(*v.left, *v.top);
  }
  // Each remaining value is applied only when the store held it.
  if (v.saveRingSlot) saveRing_.SetSlot(*v.saveRingSlot);
  if (v.toolbarVisible) coolBar_->setVisible(*v.toolbarVisible);
  if (v.statusBarVisible) statusBar()->setVisible(*v.statusBarVisible);
}

void TMainForm::SaveToReg() {
  // The values are written at most once; a second call does nothing.
  if (savedToReg_) return;
  savedToReg_ = true;
  MainWindowGeometry g;
  // normalGeometry is the restored rectangle of a maximized or minimized window, so the normal
  // size is stored; geometry is used when it is not valid.
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  g.width = r.width();
  g.height = r.height();
  g.left = r.left();
  g.top = r.top();
  g.state = isMaximized()   ? int(WindowState::Maximized)
            : isMinimized() ? int(WindowState::Minimized)
                            : int(WindowState::Normal);
  g.toolbarVisible = !coolBar_->isHidden();
  g.statusBarVisible = !statusBar()->isHidden();
  SaveMainWindowValues(*store_, recent_, g);
}

}  // namespace tessello
