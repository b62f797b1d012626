/*
 * Builds the texture chooser on a `ThumbnailList`, which is handed each path through `AddFile` and
 * answers `SelectedFile` and `RowOf` by path. The dialog itself only fills the list from the
 * folder in name order, adds the size list and the buttons, and forwards selection by path to the
 * list.
 */
#include "gui/background/texture_picker_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/imageio/picture_format.h"
#include "gui/controls/thumbnail_list.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"

namespace tessello {

namespace {
constexpr int kThumb = 96;
}  // namespace

TexturePickerDialog::TexturePickerDialog(const QString& textureFolder, QWidget* owner)
    : QDialog(owner) {
  setObjectName("FormTEX");
  setWindowTitle("Выбор текстуры");
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  // The thumbnails are 96 pixels, in the same blue as the selection frame of `TFormTEX`.
  list_ = new ThumbnailList(kThumb, QColor(0x2f, 0x7d, 0xe1), this);
  list_->setObjectName("ImageEnMView1");
  list_->setMinimumSize(520, 360);
  for (const QString& path : PictureFilesIn(textureFolder, FolderOrder::ByName))
    list_->AddFile(path);
  // Double-clicking a thumbnail accepts the dialog just as Apply does, so the caller reads
  // `SelectedFile` and `SizeIndex` after it closes.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  scalingLabel_ = new PlainLabel("Размер:", this);
  scalingLabel_->setObjectName("ScalingLabel");
  scaling_ = new QComboBox(this);
  scaling_->setObjectName("ScalingBox");
  scaling_->addItems({"Не изменять", "5% от ширины изображения", "10% от ширины изображения",
                      "20% от ширины изображения", "25% от ширины изображения"});
  // The first of the five entries is chosen by default; `SizeIndex` reports the index, not the
  // text.
  scaling_->setCurrentIndex(0);

  auto* apply = new QPushButton("Применить", this);
  apply->setObjectName("ApplyButton");
  apply->setDefault(true);
  connect(apply, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(Msg("CAPTION_CANCEL"), this);
  cancel->setObjectName("CancelButton");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(scalingLabel_);
  bottom->addWidget(scaling_);
  bottom->addStretch(1);
  bottom->addWidget(apply);
  bottom->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(bottom);

  // This runs after every widget exists so the translation reaches all of them. The cancel text is
  // set again afterwards, so it ends as `Msg`'s caption whatever the translation gave it.
  TranslateForm(this);
  cancel->setText(Msg("CAPTION_CANCEL"));
}

void TexturePickerDialog::SetSizeListVisible(bool visible) {
  scalingLabel_->setVisible(visible);
  scaling_->setVisible(visible);
}

QString TexturePickerDialog::SelectedFile() const { return list_->SelectedFile(); }

int TexturePickerDialog::SizeIndex() const { return scaling_->currentIndex(); }

// `RowOf` maps the path to its row and `SelectRow` selects that row.
void TexturePickerDialog::SelectFile(const QString& path) { list_->SelectRow(list_->RowOf(path)); }

void TexturePickerDialog::SetSizeIndex(int index) {
  if (index >= 0 && index < scaling_->count()) scaling_->setCurrentIndex(index);
}

}  // namespace tessello
