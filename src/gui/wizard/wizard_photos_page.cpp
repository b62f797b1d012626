/*
 * Holds the wizard's photo list: a thumbnail view over a ThumbItemModel, with a hint shown while
 * the list is empty. Buttons and keys add a folder through the pickPhotos service, add files
 * through the file dialog, delete the selection, or clear the list after a Yes. Each change of the
 * list ends in UpdateButtons, which toggles the hint and emits CountChanged so the dialog can
 * enable Finish.
 */
#include "gui/wizard/wizard_photos_page.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/engine/ui_host.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/support/texts.h"

namespace tessello {

WizardPhotosPage::WizardPhotosPage(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName("PhotoSheet");
  model_ = new ThumbItemModel(this);
  view_ = new ThumbnailView(QSize(120, 120), true, this);
  view_->setObjectName("ImageList");
  view_->setModel(model_);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setDragEnabled(false);
  hint_ =
      view_->AddHint("Для добавления фотографий щелкните двойным нажатием мышки...", "HintLabel");
  // A double click in the view opens the same file dialog as the add photo button.
  connect(view_, &ThumbnailView::DoubleClicked, this, &WizardPhotosPage::onAddPhotoClicked);
  connect(view_, &ThumbnailView::KeyPressed, this, [this](int key) {
    if (key == Qt::Key_Insert) onAddFolderClicked();
    if (key == Qt::Key_Delete) onDeletePhotoClicked();
  });

  // Makes a named button wired to the given member; the name lets translation reach its text.
  auto button = [this](const char* name, const QString& text, void (WizardPhotosPage::*click)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, click);
    return b;
  };
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(
      button("AddFolderButton", "Добавить папку", &WizardPhotosPage::onAddFolderClicked));
  buttons->addWidget(
      button("AddPhotoButton", "Добавить фото", &WizardPhotosPage::onAddPhotoClicked));
  buttons->addWidget(
      button("DeletePhotoButton", "Удалить фото", &WizardPhotosPage::onDeletePhotoClicked));
  buttons->addWidget(
      button("ClearListButton", "Очистить список", &WizardPhotosPage::onClearListClicked));
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  // At this point nothing is connected yet, so the first CountChanged goes unheard, but the hint
  // is set.
  UpdateButtons();
}

void WizardPhotosPage::onAddFolderClicked() {
  // Without a picker, nothing happens.
  if (!services_.pickPhotos) return;
  // A cancelled picker gives nothing and leaves the list as it was.
  if (const std::optional<QStringList> chosen = services_.pickPhotos()) AddPhotos(*chosen);
  UpdateButtons();
}

void WizardPhotosPage::AddPhotos(const QStringList& paths) {
  // The items are built in the order of the paths and appended as one batch, under a wait cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QVector<ThumbItem> items;
  for (const QString& path : paths) items << ThumbItemModel::ItemOf(path);
  model_->Append(items);
  QApplication::restoreOverrideCursor();
  UpdateButtons();
}

void WizardPhotosPage::onAddPhotoClicked() {
  // Without the file dialog service, nothing happens; a cancelled dialog also leaves the list
  // alone.
  if (!services_.dialogs) return;
  const auto files =
      services_.dialogs->OpenFiles(Msg("CAPTION_ADD_PHOTOS"), services_.photoFilter, true);
  if (!files) return;
  QStringList paths;
  // Stored as absolute paths.
  for (const QString& f : *files) paths << QFileInfo(f).absoluteFilePath();
  AddPhotos(paths);
}

void WizardPhotosPage::onDeletePhotoClicked() {
  model_->RemoveRows(view_->SelectionOrder());
  UpdateButtons();
}

void WizardPhotosPage::onClearListClicked() {
  // An empty list is left without asking; anything but Yes keeps the list.
  if (model_->Count() == 0) return;
  if (services_.ui->ShowMessageBox(Msg("MSG_CLEAR_IMG_LIST"), mb::IconQuestion | mb::YesNo) !=
      MsgResult::Yes)
    return;
  model_->Clear();
  UpdateButtons();
}

void WizardPhotosPage::UpdateButtons() {
  hint_->setVisible(model_->Count() == 0);
  emit CountChanged(model_->Count());
}

}  // namespace tessello
