/*
 * Lets the user pick photos across three panes. The places list and the folder tree choose a
 * folder, FillBrowser lists that folder's pictures by name in the browser model, and photos reach
 * the chosen model through the add buttons, a double click or a drag from the browser. Dragging a
 * chosen photo back to the browser removes it. UpdateControls runs after each change to keep
 * Clear, Delete and OK enabled only when something is chosen, and to refresh the drop hint and the
 * count. The window's size and state and the last folder are read from the settings store when the
 * dialog is built and written back when it is destroyed.
 */
#include "gui/photos/photo_picker_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/imageio/picture_format.h"
#include "core/support/settings_store.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {

// The size of the thumbnails in both the browser and the chosen list.
constexpr QSize kThumb(120, 120);

// Restores the normal pointer however the work ends.
struct BusyCursor {
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QToolButton* StripButton(QWidget* parent, const char* name, const QString& hint,
                         QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setToolTip(PlainToolTip(hint));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setIconSize(QSize(24, 24));
  b->setAutoRaise(true);
  // Strip buttons start disabled; FillBrowser and UpdateControls turn them on when there is
  // something to act on.
  b->setEnabled(false);
  return b;
}

}  // namespace

PhotoPickerDialog::PhotoPickerDialog(SettingsStore* store, QWidget* parent)
    : QDialog(parent), store_(store) {
  setObjectName("OpenPictureForm");
  setWindowTitle("Добавление фотографий");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("Splitter");
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(CreateTreePane());
  splitter->addWidget(CreateBrowserPane());
  splitter->addWidget(CreateChosenPane());
  // The three starting widths add up to the 886-pixel window width set below.
  splitter->setSizes({220, 380, 286});

  countLabel_ = new PlainLabel(this);
  countLabel_->setObjectName("CountLabel");
  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("BitBtn2");
  okButton_->setDefault(true);
  auto* cancel = new QPushButton(Msg("CAPTION_CANCEL"), this);
  cancel->setObjectName("CancelButton");
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(countLabel_, 1);
  bottom->addWidget(okButton_);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(bottom);
  resize(886, 511);

  TranslateForm(this);
  // TranslateForm runs over the whole form first; the Cancel caption is then set from Msg again,
  // so Msg's text is the one shown.
  cancel->setText(Msg("CAPTION_CANCEL"));
  // The saved folder is selected here, which fills the browser before the first UpdateControls.
  loadfromreg();
  UpdateControls();
}

// Size, state and folder are saved however the dialog is closed.
PhotoPickerDialog::~PhotoPickerDialog() { savetoreg(); }

QWidget* PhotoPickerDialog::CreateTreePane() {
  auto* pane = new QWidget;
  pane->setObjectName("Panel1");
  pane->setMinimumWidth(100);
  places_ = new QListWidget(pane);
  places_->setObjectName("PlacesList");
  places_->setMaximumHeight(110);
  // A long mount point is shortened in the middle rather than scrolled.
  places_->setTextElideMode(Qt::ElideMiddle);
  places_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FillPlaces();
  connect(places_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SelectFolder(item->data(Qt::UserRole).toString()); });

  folders_ = new QFileSystemModel(this);
  // Only folders and drives are listed in the tree.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QDir::rootPath());
  tree_ = new QTreeView(pane);
  tree_->setObjectName("ShellTreeView1");
  tree_->setModel(folders_);
  // Only the name column is left visible.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setRootIndex(folders_->index(QDir::rootPath()));
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &PhotoPickerDialog::onFolderChanged);

  auto* l = new QVBoxLayout(pane);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(places_);
  l->addWidget(tree_, 1);
  return pane;
}

void PhotoPickerDialog::FillPlaces() {
  // Each place by its own name (the folder's, the drive's), so no language is wired in here.
  auto add = [this](const QString& caption, const QString& path, QStyle::StandardPixmap icon) {
    // Places whose folder is missing are not listed.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    auto* item = new QListWidgetItem(style()->standardIcon(icon), caption, places_);
    item->setData(Qt::UserRole, path);
    item->setToolTip(PlainToolTip(path));
  };
  add(QFileInfo(QDir::homePath()).fileName(), QDir::homePath(), QStyle::SP_DirHomeIcon);
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // Skipped when the pictures location is the home folder itself, so the same place is not listed
  // twice.
  if (pictures != QDir::homePath())
    add(QFileInfo(pictures).fileName(), pictures, QStyle::SP_DirIcon);
  // The mounted drives: the system's own and removable or added ones.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    const QString root = volume.rootPath();
    // The root volume is captioned with its path, "/".
    if (root == QDir::rootPath()) {
      add(root, root, QStyle::SP_DriveHDIcon);
    } else if (root.startsWith("/media/") || root.startsWith("/mnt/") ||
               root.startsWith("/run/media/")) {
      const QString name = volume.displayName().isEmpty() ? root : volume.displayName();
      add(name, root, QStyle::SP_DriveHDIcon);
    }
  }
}

QWidget* PhotoPickerDialog::CreateBrowserPane() {
  auto* pane = new QWidget;
  pane->setObjectName("Panel2");
  pane->setMinimumWidth(100);
  browser_ = new ThumbItemModel(this);
  browserView_ = new ThumbnailView(kThumb, true, pane);
  browserView_->setObjectName("ImageBrowser");
  browserView_->setModel(browser_);
  browserView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Shown only while the current folder has no pictures.
  fileHelp_ = browserView_->AddHint("Нет фотографий для просмотра, выберите другую папку...",
                                    "FileHelpLabel");
  connect(browserView_, &ThumbnailView::DoubleClicked, this,
          &PhotoPickerDialog::onBrowserDoubleClicked);
  connect(browserView_, &QAbstractItemView::clicked, this, &PhotoPickerDialog::UpdateControls);
  connect(browserView_, &ThumbnailView::Dropped, this, [this] { onBrowserDropped(); });
  auto* l = new QVBoxLayout(pane);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(browserView_);
  return pane;
}

QWidget* PhotoPickerDialog::CreateChosenPane() {
  auto* pane = new QWidget;
  pane->setObjectName("Panel3");
  pane->setMinimumWidth(100);
  addButton_ = StripButton(pane, "AddButton", "Добавить фото", QStyle::SP_ArrowRight);
  deleteButton_ = StripButton(pane, "DeleteButton", "Удалить фото", QStyle::SP_ArrowLeft);
  addAllButton_ =
      StripButton(pane, "AddAllButton", "Добавить все фото", QStyle::SP_MediaSeekForward);
  clearButton_ = StripButton(pane, "ClearButton", "Удалить все фото", QStyle::SP_DialogResetButton);
  connect(addButton_, &QToolButton::clicked, this, &PhotoPickerDialog::onAddClicked);
  connect(deleteButton_, &QToolButton::clicked, this, &PhotoPickerDialog::onDeleteClicked);
  connect(addAllButton_, &QToolButton::clicked, this, &PhotoPickerDialog::onAddAllClicked);
  connect(clearButton_, &QToolButton::clicked, this, &PhotoPickerDialog::onClearClicked);
  // The strip stays centred on the list's height.
  auto* strip = new QVBoxLayout;
  strip->addStretch(1);
  for (QToolButton* b : {addButton_, deleteButton_, addAllButton_, clearButton_})
    strip->addWidget(b);
  strip->addStretch(1);

  chosen_ = new ThumbItemModel(this);
  chosenView_ = new ThumbnailView(kThumb, true, pane);
  chosenView_->setObjectName("ImageList");
  chosenView_->setModel(chosen_);
  chosenView_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Drags run both ways: browser to chosen adds photos, chosen to browser removes one.
  chosenView_->AcceptDropsFrom(browserView_);
  browserView_->AcceptDropsFrom(chosenView_);
  dragHelp_ = chosenView_->AddHint("Перетащите сюда фотографии...", "DragHelp");
  connect(chosenView_, &ThumbnailView::Dropped, this,
          [this](QWidget*, QPoint pos) { onChosenListDropped(pos); });
  connect(chosenView_, &ThumbnailView::KeyPressed, this, [this](int key) {
    // Delete removes the selected chosen photo, like the Delete button.
    if (key == Qt::Key_Delete) onDeleteClicked();
  });

  auto* l = new QHBoxLayout(pane);
  l->setContentsMargins(0, 0, 0, 0);
  l->addLayout(strip);
  l->addWidget(chosenView_, 1);
  return pane;
}

bool PhotoPickerDialog::SelectFolder(const QString& folder) {
  const QFileInfo info(folder);
  // Empty, missing or non-folder paths are refused, so callers can fall back to another folder.
  if (folder.isEmpty() || !info.isDir()) return false;
  const QModelIndex ix = folders_->index(info.absoluteFilePath());
  // The tree model has to know the folder as well.
  if (!ix.isValid()) return false;
  tree_->setCurrentIndex(ix);
  tree_->scrollTo(ix);
  // Selecting the folder that is already current refills nothing; make sure the list is its own.
  if (folder_ != info.absoluteFilePath()) FillBrowser(info.absoluteFilePath());
  return true;
}

void PhotoPickerDialog::onFolderChanged() {
  const QModelIndex ix = tree_->currentIndex();
  if (ix.isValid()) FillBrowser(folders_->filePath(ix));
}

void PhotoPickerDialog::FillBrowser(const QString& folder) {
  // Remembered for SelectFolder's check and for savetoreg.
  folder_ = folder;
  QVector<ThumbItem> items;
  for (const QString& path : PictureFilesIn(folder, FolderOrder::ByName))
    items << ThumbItemModel::ItemOf(path);
  browser_->SetItems(items);
  const bool any = browser_->Count() > 0;
  addButton_->setEnabled(any);
  addAllButton_->setEnabled(any);
  fileHelp_->setVisible(!any);
  // The first photo is selected, or nothing when the folder has none.
  browserView_->SelectRow(any ? 0 : -1);
  browserView_->scrollToTop();
  UpdateControls();
}

int PhotoPickerDialog::BrowserSelected() const {
  const QModelIndex current = browserView_->currentIndex();
  // The current row counts only while it is selected; otherwise the view's own selected row is
  // used.
  if (current.isValid() && browserView_->selectionModel()->isSelected(current))
    return current.row();
  return browserView_->SelectedRow();
}

void PhotoPickerDialog::AddToChosen(int browserRow, int chosenRow) {
  // chosenRow may go past the end; the row selected below is capped at the last one.
  if (browserRow < 0 || chosenRow < 0 || browserRow >= browser_->Count()) return;
  ThumbItem item = browser_->At(browserRow);
  chosen_->Insert(chosenRow, {item});
  // Example: inserting at 10 into a list of 3 leaves 4 photos and selects row 3.
  const int row = std::min(chosenRow, chosen_->Count() - 1);
  chosenView_->SelectRow(row);
  // The newest photo is brought to the top of the view unless it lies above it already.
  const QRect r = chosenView_->visualRect(chosen_->index(row));
  // A positive top means the row starts below the view's top edge; a row above it, with a negative
  // top, is left where it is.
  if (r.top() > 0) chosenView_->scrollTo(chosen_->index(row), QAbstractItemView::PositionAtTop);
}

void PhotoPickerDialog::RemoveFromChosen(int index) { chosen_->Remove(index); }

void PhotoPickerDialog::UpdateControls() {
  const bool any = chosen_->Count() > 0;
  clearButton_->setEnabled(any);
  deleteButton_->setEnabled(any);
  okButton_->setEnabled(any);
  dragHelp_->setVisible(!any);
  countLabel_->setText(Msg("CAPTION_PHOTO_ADDED") + ": " + QString::number(chosen_->Count()));
}

void PhotoPickerDialog::onAddClicked() {
  const int selected = BrowserSelected();
  AddToChosen(selected, chosen_->Count());
  // The next browser photo is selected ready for the next add, wrapping to the first: of 5 photos,
  // after 2 comes 3 and after 4 comes 0.
  const bool last = selected < 0 || selected >= browser_->Count() - 1;
  browserView_->SelectRow(last ? 0 : selected + 1);
  UpdateControls();
}

void PhotoPickerDialog::onBrowserDoubleClicked() {
  AddToChosen(BrowserSelected(), chosen_->Count());
  UpdateControls();
}

void PhotoPickerDialog::onAddAllClicked() {
  BusyCursor busy;
  // One insertion of the whole folder ends as the item-by-item appending does: every photo in
  // order at the end, the last one selected and brought into view.
  chosen_->Append(browser_->Items());
  if (chosen_->Count() > 0) {
    const int last = chosen_->Count() - 1;
    chosenView_->SelectRow(last);
    chosenView_->scrollTo(chosen_->index(last), QAbstractItemView::PositionAtTop);
  }
  UpdateControls();
}

void PhotoPickerDialog::onDeleteClicked() {
  const int i = chosenView_->SelectedRow();
  if (i >= 0) RemoveFromChosen(i);
  // The row above the removed one is selected, or the last row when the first was removed or none
  // was selected: removing row 0 of 3 selects row 1 of the 2 left.
  chosenView_->SelectRow(i > 0 ? i - 1 : chosen_->Count() - 1);
  UpdateControls();
}

void PhotoPickerDialog::onClearClicked() {
  chosen_->Clear();
  UpdateControls();
}

void PhotoPickerDialog::onChosenListDropped(QPoint pos) {
  // The browser's selected photos go in, in the order they were selected, at consecutive positions
  // from the drop point.
  int at = chosenView_->DropIndexAt(pos);
  for (int row : browserView_->SelectionOrder()) AddToChosen(row, at++);
  // Cleared so that the dragged photos no longer show as selected in the browser.
  browserView_->clearSelection();
  UpdateControls();
}

void PhotoPickerDialog::onBrowserDropped() {
  // The chosen list's selected photo is the one that was dragged back.
  RemoveFromChosen(chosenView_->SelectedRow());
  UpdateControls();
}

std::optional<QStringList> PickPhotos(PhotoPickerDialog& picker,
                                      const std::function<bool(PhotoPickerDialog&)>& run) {
  // Photos chosen on an earlier run do not carry over.
  picker.ClearChosen();
  // A cancelled run gives nullopt, which differs from an accepted run with an empty list.
  if (!run(picker)) return std::nullopt;
  return picker.ChosenModel()->Paths();
}

void PhotoPickerDialog::ClearChosen() {
  chosen_->Clear();
  UpdateControls();
}

void PhotoPickerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The buttons and count are refreshed each time the dialog is shown.
  UpdateControls();
}

void PhotoPickerDialog::savetoreg() {
  if (!store_) return;
  // A maximised window stores its normal size, so it reopens at a sensible size if it is later
  // un-maximised.
  const QSize size = isMaximized() ? normalGeometry().size() : this->size();
  store_->WriteInt("opW", size.width());
  store_->WriteInt("opH", size.height());
  // 2 for maximised, 1 for minimised, 0 for normal.
  store_->WriteInt("opWS", isMaximized() ? 2 : isMinimized() ? 1 : 0);
  store_->WriteString("Path", folder_);
}

void PhotoPickerDialog::loadfromreg() {
  if (!store_) return;
  // A picker that comes back minimised would block the editor while out of sight, so a
  // remembered minimised state opens as a normal window.
  if (const auto state = store_->ReadInt("opWS"))
    setWindowState(*state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
  if (!(windowState() & Qt::WindowMaximized)) {
    const auto w = store_->ReadInt("opW");
    const auto h = store_->ReadInt("opH");
    // When only one side was saved, the other keeps its current value.
    if (w || h) resize(w.value_or(width()), h.value_or(height()));
  }
  bool selected = false;
  // The remembered folder is used only when SelectFolder accepts it, that is, when it still
  // exists.
  if (const auto path = store_->ReadString("Path")) selected = SelectFolder(*path);
  // Without a remembered folder the pictures folder, or home, is where people keep photos.
  if (!selected) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The pictures folder is tried first, then the home folder.
    if (!SelectFolder(pictures)) SelectFolder(QDir::homePath());
  }
}

}  // namespace tessello
