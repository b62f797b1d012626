/*
 * Builds the photo page over the document's photo list: a list model wraps doc.photos, a view
 * shows it, and a row of tool buttons sits under it. Each button runs one member that changes the
 * list through the model, then calls PhotosEdited, which marks the project modified and emits
 * photosChanged. The document's notifier drives the model back: photosReplaced resets it,
 * photosChanged refreshes the weight badges, and layersChanged marks the photos the last build
 * skipped. Each move of the current row emits photoHighlighted with that row's path.
 */
#include "gui/mainwindow/pages/photo_page.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/imageio/picture_filters.h"
#include "core/layouts/mosaic.h"
#include "core/locale/messages.h"
#include "gui/photos/photo_list_model.h"
#include "gui/photos/photo_list_view.h"
#include "gui/support/texts.h"

namespace tessello {

PhotoPage::PhotoPage(CollageDocument& doc, UiHost& ui, FileDialogs& dialogs,
                     std::function<std::optional<QStringList>()> pickPhotos, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      ui_(ui),
      dialogs_(dialogs),
      pickPhotos_(std::move(pickPhotos)),
      model_(new PhotoListModel(&doc.photos, this)),
      view_(new PhotoListView(this)) {
  setObjectName("PhotoSheet");
  auto* column = new QVBoxLayout(this);
  view_->setModel(model_);
  column->addWidget(view_, 1);
  // Follows the current index rather than the selection, so moving with the keyboard also emits
  // photoHighlighted, with the path PathAt gives for the new row.
  connect(
      view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& current) { emit photoHighlighted(model_->PathAt(current.row())); });
  connect(view_, &QListView::clicked, this, [this] { view_->setFocus(); });

  auto* buttons = new QHBoxLayout;
  // Adds one tool button to the row for each call, in call order; the stretch after the first
  // button pushes the list-editing buttons to the right.
  auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                    void (PhotoPage::*handler)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(PlainToolTip(hint));
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    buttons->addWidget(b);
    connect(b, &QToolButton::clicked, this, handler);
  };
  // buildRequested is a signal, so the click is passed on as a build request and the page itself
  // builds nothing.
  button("CollageMakeButton", "Создать коллаж", QStyle::SP_MediaPlay, &PhotoPage::buildRequested);
  buttons->addStretch(1);
  button("Add1PhotoButton", "Добавить папку", QStyle::SP_DirOpenIcon, &PhotoPage::AddPhotosAtFront);
  button("Add2PhotoButton", "Добавить фотографию", QStyle::SP_FileDialogNewFolder,
         &PhotoPage::AddPhotosAtEnd);
  button("DeletePhotoButton", "Удалить фотографию", QStyle::SP_TrashIcon,
         &PhotoPage::DeleteSelectedPhotos);
  button("ClearPhotoButton", "Очистить", QStyle::SP_DialogResetButton, &PhotoPage::ClearPhotos);
  button("LargePhotoButton", "Крупное фото в мозаике: обычное, вдвое, вчетверо больше",
         QStyle::SP_TitleBarMaxButton, &PhotoPage::ToggleLargePhoto);
  column->addLayout(buttons);

  // A photo with any weight other than kMosaicOrdinary shows "×" followed by its weight; an
  // ordinary photo shows no badge.
  model_->SetBadge([this](const QString& path) {
    const int weight = doc_.PhotoWeight(path);
    return weight != kMosaicOrdinary ? QStringLiteral("×%1").arg(weight) : QString();
  });
  connect(&doc_.Notifier(), &DocumentNotifier::photosReplaced, model_, &PhotoListModel::Reset);
  connect(&doc_.Notifier(), &DocumentNotifier::photosChanged, model_,
          &PhotoListModel::BadgesChanged);
  // After a build the list marks the photos it could not read.
  connect(&doc_.Notifier(), &DocumentNotifier::layersChanged, this, [this] {
    // The map is rebuilt from doc_.skippedPhotos on each layersChanged, keyed by file. If a file
    // appears twice, the later reason replaces the earlier one.
    QHash<QString, QString> unreadable;
    for (const SkippedPhoto& photo : doc_.skippedPhotos)
      unreadable.insert(photo.file, photo.reason);
    model_->MarkUnreadable(unreadable);
  });
}

void PhotoPage::ToggleLargePhoto() {
  // An empty path means there is no photo at the selected row, and the weights stay as they are.
  const QString path = model_->PathAt(view_->SelectedRow());
  if (path.isEmpty()) return;
  // Any weight other than ordinary or large falls to the last branch and goes back to ordinary.
  const int weight = doc_.PhotoWeight(path);
  // Ordinary, then twice, then four times the area, then ordinary again.
  doc_.SetPhotoWeight(path, weight == kMosaicOrdinary ? kMosaicLarge
                            : weight == kMosaicLarge  ? kMosaicLarger
                                                      : kMosaicOrdinary);
}

void PhotoPage::PhotosEdited(bool modified) {
  // Only a real change marks the project modified. photosChanged is emitted either way, so the
  // badges and window refresh even after Cancel.
  if (modified) doc_.Edited(DocumentPart::Photos);
  emit doc_.Notifier().photosChanged();
}

void PhotoPage::AddPhotosAtFront() {
  const std::optional<QStringList> chosen = pickPhotos_();
  // The chosen photos go in as one block at row 0, keeping the picker's order.
  if (chosen) model_->Insert(0, *chosen);
  // The window is refreshed also after Cancel.
  PhotosEdited(chosen.has_value());
}

void PhotoPage::AddPhotosAtEnd() {
  // Each returned file is made absolute before it is appended, so the list holds full paths
  // whatever form the dialog returns.
  const std::optional<QStringList> files =
      dialogs_.OpenFiles(Msg("CAPTION_ADD_PHOTOS"), PhotoFilter(Messages()), true);
  // Cancel here changes nothing and emits nothing, unlike AddPhotosAtFront.
  if (!files) return;
  QStringList paths;
  for (const QString& f : *files) paths << QFileInfo(f).absoluteFilePath();
  model_->Append(paths);
  PhotosEdited(true);
}

void PhotoPage::DeleteSelectedPhotos() {
  const int row = view_->SelectedRow();
  // With no selected row nothing is removed, yet the project is still marked modified.
  if (row >= 0) model_->Remove(row);
  PhotosEdited(true);
}

void PhotoPage::ClearPhotos() {
  // Any answer other than Yes leaves both the list and the modified state untouched.
  if (ui_.ShowMessageBox(Msg("MSG_CLEAR_IMG_LIST"), mb::IconQuestion | mb::YesNo) != MsgResult::Yes)
    return;
  model_->Clear();
  PhotosEdited(true);
}

}  // namespace tessello
