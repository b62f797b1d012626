#include "gui/mainwindow/pages/collage_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/engine/collage_document.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/controls/spin_edit.h"
#include "gui/mainwindow/pages/page_controls.h"
#include "gui/mainwindow/pages/settings_binder.h"
#include "gui/mainwindow/pages/styles/style_page.h"

namespace tessello {

CollagePage::CollagePage(CollageDocument& doc, SettingsBinder& binder, const QString& programFolder,
                         UiHost& ui, QWidget* parent)
    : QWidget(parent), doc_(doc), pageControlCollag_(new QStackedWidget(this)) {
  setObjectName("CollageSheet");
  pageControlCollag_->setObjectName("PageControlCollag");
  // In the order of the collage type numbers, from 1.
  auto* mosaic = new MosaicPage(binder);
  for (QWidget* page : std::initializer_list<QWidget*>{
           new EllipsePage(binder), new WayPage(binder), new RoomPage(binder), new SunPage(binder),
           new SpiralPage(binder), new HaosPage(binder, doc, programFolder, ui),
           new IndexPage(binder), new LeafPage(binder), new SnakePage(binder),
           new SimplePage(binder), mosaic})
    pageControlCollag_->addWidget(page);
  connect(mosaic, &MosaicPage::shuffleRequested, this, &CollagePage::shuffleRequested);

  sizeGroupBox_ = CreateSizeGroup(binder);

  buildPanel_ = new QWidget(this);
  buildPanel_->setObjectName("CreateCollagePanel2");
  auto* panel = new QHBoxLayout(buildPanel_);
  auto* build = new QPushButton("Применить настройки", buildPanel_);
  build->setObjectName("BuildCollageButton");
  panel->addWidget(build);
  connect(build, &QPushButton::clicked, this, &CollagePage::buildRequested);

  auto* column = new QVBoxLayout(this);
  column->addWidget(pageControlCollag_);
  column->addWidget(sizeGroupBox_);
  column->addWidget(buildPanel_);
  column->addStretch(1);
  connect(&doc_.Notifier(), &DocumentNotifier::collageTypeChanged, this,
          &CollagePage::ShowCollageSettings);
}

QGroupBox* CollagePage::CreateSizeGroup(SettingsBinder& binder) {
  auto* group = new QGroupBox("Размер изображений:", this);
  group->setObjectName("SizeGroupBox");
  picSizeBar_ = NewTrack(group, "PicSizeBar", controls::kPhotoSize);
  picWEdit_ = NewSpin(group, "PicWEdit", controls::kPhotoWidthPixels);
  picHEdit_ = NewSpin(group, "PicHEdit", controls::kPhotoHeightPixels);
  auto* rows = new QFormLayout(group);
  rows->addRow(picSizeBar_);
  rows->addRow("Ширина:", picWEdit_);
  rows->addRow("Высота:", picHEdit_);

  // The bar sets both fractions and the boxes follow; a box sets its own fraction and the bar
  // follows. Neither moves the other's handler.
  binder.Track(
      picSizeBar_,
      [this](CollageSettings& s, int p) {
        const controls::PhotoPixelSize v = controls::SetPhotoSize(s, p);
        const QSignalBlocker bw(picWEdit_), bh(picHEdit_);
        picWEdit_->setText(QString::number(v.width));
        picHEdit_->setText(QString::number(v.height));
      },
      controls::PhotoSizePosition);
  auto sideBox = [&](SpinEdit* edit, int (*store)(CollageSettings&, int),
                     int (*show)(const CollageSettings&), int CollageSettings::*side) {
    binder.Spin(
        edit,
        [this, store](CollageSettings& s, int v) {
          const int position = store(s, v);
          const QSignalBlocker block(picSizeBar_);
          picSizeBar_->setValue(position);
        },
        show, [side](const CollageSettings& s) { return s.*side > 0; });
  };
  sideBox(picWEdit_, controls::SetPhotoWidthPixels, controls::PhotoWidthPixels,
          &CollageSettings::W);
  sideBox(picHEdit_, controls::SetPhotoHeightPixels, controls::PhotoHeightPixels,
          &CollageSettings::H);
  return group;
}

void CollagePage::ShowCollageSettings() {
  const int type = doc_.settings.collageType;
  // Type 0 (and any type without a page) shows no style page.
  if (type >= 1 && type <= pageControlCollag_->count()) {
    pageControlCollag_->setCurrentIndex(type - 1);
    // The stack is as tall as its current page only, so the photo size group sits right under
    // the style's controls instead of below the tallest page's height.
    for (int i = 0; i < pageControlCollag_->count(); ++i)
      pageControlCollag_->widget(i)->setSizePolicy(
          QSizePolicy::Preferred, i == type - 1 ? QSizePolicy::Maximum : QSizePolicy::Ignored);
    // The column lays the stack out again at its full width; resizing the stack to its own size
    // hint here would leave it narrower than the column whenever the hint did not change.
    pageControlCollag_->updateGeometry();
    pageControlCollag_->currentWidget()->setVisible(true);
    pageControlCollag_->setVisible(true);
  } else {
    pageControlCollag_->setVisible(false);
  }
  // The grids and the mosaic size their photos themselves.
  const bool hideSize = type == collage_type::Way || type == collage_type::Room ||
                        type == collage_type::Index || type == collage_type::Mosaic;
  sizeGroupBox_->setVisible(!hideSize);
}

}  // namespace tessello
