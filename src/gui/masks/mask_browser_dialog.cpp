/*
 * A dialog that lists the mask files as thumbnails and lets the user pick one, delete one or edit
 * one. The list is read anew each time the dialog is shown, and the first mask is selected. The
 * edit and delete buttons are enabled only while a thumbnail is selected. Delete moves the file to
 * the trash and drops its thumbnail only if that worked. Edit opens the mask in the editor; after
 * an accepted save the list is read again and the saved file is selected.
 */
#include "gui/masks/mask_browser_dialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/engine/ui_host.h"
#include "core/masks/mask_names.h"
#include "gui/controls/thumbnail_list.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {
constexpr int kThumb = 100;
}  // namespace

MaskBrowserDialog::MaskBrowserDialog(const QString& programFolder, const QString& userDataFolder,
                                     UiHost* ui, QWidget* owner)
    : QDialog(owner), programFolder_(programFolder), userDataFolder_(userDataFolder), ui_(ui) {
  setObjectName("MaskForm");
  setWindowTitle("Список форм");
  setFixedSize(644, 459);

  auto* label = new PlainLabel("Выберите форму:", this);
  label->setObjectName("Label10");
  list_ = new ThumbnailList(kThumb, Qt::red, this);
  list_->setObjectName("MaskBrowser");
  connect(list_, &QListWidget::itemSelectionChanged, this, &MaskBrowserDialog::UpdateButtons);
  // A double-click selects the item and accepts, so ChosenMask returns the clicked file.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  edit_ = new QPushButton("Изменить", this);
  edit_->setObjectName("EditMaskButton");
  delete_ = new QPushButton("Удалить", this);
  delete_->setObjectName("DeleteMaskButton");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  // The cancel button gets its caption from Msg only after TranslateForm has run over the form.
  auto* cancel = new QPushButton(this);
  cancel->setObjectName("CancelButton");
  connect(edit_, &QPushButton::clicked, this, &MaskBrowserDialog::onEditMaskClicked);
  connect(delete_, &QPushButton::clicked, this, &MaskBrowserDialog::onDeleteMaskClicked);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The list is still empty here, so edit and delete start disabled until the first showing fills
  // it.
  UpdateButtons();

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit_);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  TranslateForm(this);
  cancel->setText(Msg("CAPTION_CANCEL"));
}

QString MaskBrowserDialog::ChosenMask() const { return list_->SelectedFile(); }

void MaskBrowserDialog::showEvent(QShowEvent* event) {
  // Masks added or removed outside the program show up on every opening.
  UpdateMaskBrowser();
  QDialog::showEvent(event);
}

void MaskBrowserDialog::UpdateMaskBrowser() {
  list_->clear();
  // The masks come in the order ListMaskFiles gives; the header says shipped masks come first,
  // then the user's own.
  for (const QString& path : ListMaskFiles(programFolder_, userDataFolder_)) list_->AddFile(path);
  list_->SelectRow(0);
  UpdateButtons();
}

void MaskBrowserDialog::UpdateButtons() {
  const bool selected = !list_->selectedItems().isEmpty();
  edit_->setEnabled(selected);
  delete_->setEnabled(selected);
}

void MaskBrowserDialog::onDeleteMaskClicked() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.isEmpty()) return;
  const QString path = list_->SelectedFile();
  QFile file(path);
  // If the trash refuses the file, the file and its thumbnail both stay, and the message names the
  // path and the reason.
  if (!file.moveToTrash()) {
    ui_->ShowMessageBox(Msg("MSG_MASK_NOT_TRASH") + ": " + path + "\r\n" + file.errorString(),
                        mb::Ok | mb::IconWarning);
    return;
  }
  // Deleting a QListWidgetItem also takes it out of the list, so no second removal is needed.
  delete selected.first();
  UpdateButtons();
}

void MaskBrowserDialog::onEditMaskClicked() {
  const QString path = list_->SelectedFile();
  if (path.isEmpty()) return;
  MaskEditorDialog editor(ui_, this);
  if (!editor.LoadMask(path)) return;
  // runEditor lets a test drive the editor; otherwise it runs modally with exec().
  const int result = runEditor ? runEditor(editor) : editor.exec();
  if (result != QDialog::Accepted) return;
  // The saved mask is a new file, so the list is read again to include it.
  UpdateMaskBrowser();
  // The new mask is selected wherever the folder listing put it.
  const int row = list_->RowOf(editor.SavedFile());
  // If the saved file is not found (RowOf gives -1), the last row is selected instead.
  list_->SelectRow(row >= 0 ? row : list_->count() - 1);
  if (QListWidgetItem* item = list_->currentItem()) list_->scrollToItem(item);
  UpdateButtons();
}

}  // namespace tessello
