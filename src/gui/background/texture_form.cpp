/*
 * A texture chooser dialog that fills a `QListWidget` with shadowed thumbnails of the picture
 * files in a folder, each item carrying its file's full path. Below the list are a size list of
 * five entries and apply and cancel buttons. Double-clicking a thumbnail or pressing the default
 * apply button accepts the dialog. The caller may preset the choice with `SelectFile` and
 * `SetSizeIndex` before showing it, and reads `SelectedFile` and `SizeIndex` afterwards.
 */
#include "gui/background/texture_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/imageio/picture_format.h"
#include "core/imageio/picture_reader.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

// `kThumb` is the square the picture is fitted into, and `kShadow` is the extra margin at the
// right and bottom where the shadow falls, so every icon is `kThumb + kShadow` on a side.
constexpr int kThumb = 96;
constexpr int kShadow = 6;

// A thumbnail on a transparent square with a soft shadow to its lower right.
QPixmap Thumbnail(const QString& path) {
  QPixmap canvas(kThumb + kShadow, kThumb + kShadow);
  canvas.fill(Qt::transparent);
  Result<Picture> picture = LoadPicture(path, kThumb);
  // A file that fails to load, or loads empty, still gets its item, with a fully transparent icon.
  if (!picture.ok() || picture->bitmap.Empty()) return canvas;
  // The picture is fitted inside the square with its aspect kept: a 200×100 picture becomes 96×48.
  const QImage image = picture->bitmap.ToImage().scaled(kThumb, kThumb, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation);
  // It is centred in the `kThumb` square rather than the whole canvas, which leaves the shadow
  // margin free: a 96×48 image lands at (0, 24).
  const QRect place((kThumb - image.width()) / 2, (kThumb - image.height()) / 2, image.width(),
                    image.height());
  QPainter p(&canvas);
  p.setPen(Qt::NoPen);
  // Six rounded rectangles are drawn, farthest first. The one at offset 6 has alpha 10 and each
  // nearer one adds 6, up to 40 at offset 1, so the overlapping layers darken towards the
  // picture's edge.
  for (int i = kShadow; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 10 + 6 * (kShadow - i)));
    p.drawRoundedRect(place.translated(i, i), 2, 2);
  }
  // The picture is drawn last so it covers the inner part of the shadow.
  p.drawImage(place, image);
  return canvas;
}

}  // namespace

TFormTEX::TFormTEX(const QString& textureFolder, QWidget* owner) : QDialog(owner) {
  setObjectName("FormTEX");
  setWindowTitle("Выбор текстуры");
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  list_ = new QListWidget(this);
  list_->setObjectName("ImageEnMView1");
  list_->setViewMode(QListView::IconMode);
  list_->setIconSize(QSize(kThumb + kShadow, kThumb + kShadow));
  // Each grid cell is 12 pixels wider and taller than the icon, which gives the gap between
  // thumbnails.
  list_->setGridSize(QSize(kThumb + kShadow + 12, kThumb + kShadow + 12));
  list_->setResizeMode(QListView::Adjust);
  list_->setMovement(QListView::Static);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumSize(520, 360);
  // Without captions the default highlight is a sliver; frame the whole chosen thumbnail.
  list_->setStyleSheet(
      "QListWidget::item { border: 2px solid transparent; border-radius: 3px; }"
      "QListWidget::item:selected { border: 2px solid #2f7de1; background: #dbe8fb; }");

  // Items carry no text. The full path lives in the `UserRole` data, which `SelectedFile` and
  // `SelectFile` read, and the tooltip shows only the file name.
  for (const QString& path : PictureFilesIn(textureFolder, FolderOrder::ByName)) {
    auto* item = new QListWidgetItem(QIcon(Thumbnail(path)), QString(), list_);
    item->setData(Qt::UserRole, path);
    item->setToolTip(QFileInfo(path).fileName());
  }
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  scalingLabel_ = new QLabel("Размер:", this);
  scalingLabel_->setObjectName("ScalingLabel");
  scaling_ = new QComboBox(this);
  scaling_->setObjectName("ScalingBox");
  scaling_->addItems({"Не изменять", "5% от ширины изображения", "10% от ширины изображения",
                      "20% от ширины изображения", "25% от ширины изображения"});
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
}

void TFormTEX::SetSizeListVisible(bool visible) {
  scalingLabel_->setVisible(visible);
  scaling_->setVisible(visible);
}

QString TFormTEX::SelectedFile() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

int TFormTEX::SizeIndex() const { return scaling_->currentIndex(); }

void TFormTEX::SelectFile(const QString& path) {
  // The selection is cleared first, so a path that matches no thumbnail leaves nothing selected.
  list_->clearSelection();
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->data(Qt::UserRole).toString() == path) {
      list_->setCurrentRow(i);
      list_->item(i)->setSelected(true);
      return;
    }
  }
}

void TFormTEX::SetSizeIndex(int index) {
  // An out-of-range index, including -1, leaves the current entry as it is.
  if (index >= 0 && index < scaling_->count()) scaling_->setCurrentIndex(index);
}

}  // namespace tessello
