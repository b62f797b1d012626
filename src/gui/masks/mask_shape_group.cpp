/*
 * Lets the user set the collage's mask in two ways and shows it in a small preview. The first way
 * is a browser dialog made once in the constructor; the second is an editor dialog made anew on
 * each click. Either way ends by writing the mask path into the document's settings, calling
 * ShowMask and reporting a settings edit. ShowMask copies the path into the hidden line edit, puts
 * up a grey placeholder and asks the group's own thumbnail service for the picture. PreviewReady
 * replaces the placeholder only when its ticket is still the latest one. previewOf_ and
 * previewBox_ remember the last request, so repeated refreshes for an unchanged mask and canvas
 * shape do nothing.
 */
#include "gui/masks/mask_shape_group.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "core/engine/collage_document.h"
#include "core/support/app_folders.h"
#include "gui/masks/mask_browser_dialog.h"
#include "gui/masks/mask_editor_dialog.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

// A 4:3 preview box; the label is made 2 pixels larger each way to leave room for its box frame.
constexpr int kPreviewW = 72, kPreviewH = 54;

// What the preview shows without a readable mask, drawn rather than written so that it needs no
// translation: a plain grey box for no mask, a red cross for a mask that cannot be read.
QPixmap PlaceholderPreview(QSize box, bool unreadable) {
  QPixmap p(box);
  // White under the red cross, light grey when there is no mask at all.
  p.fill(unreadable ? Qt::white : QColor(230, 230, 230));
  if (unreadable) {
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 0, 0), 3));
    // Each stroke is inset 6 pixels from the corners: in a 72 × 54 box the first one runs from (6,
    // 6) to (66, 48).
    painter.drawLine(QPointF(6, 6), QPointF(box.width() - 6, box.height() - 6));
    painter.drawLine(QPointF(box.width() - 6, 6), QPointF(6, box.height() - 6));
  }
  return p;
}

}  // namespace

MaskShapeGroup::MaskShapeGroup(CollageDocument& doc, const QString& programFolder, UiHost* ui,
                               QWidget* parent)
    : QGroupBox("Форма коллажа:", parent),
      doc_(doc),
      ui_(ui),
      previewOf_("\n"),
      thumbnails_(std::max(kPreviewW, kPreviewH)) {
  setObjectName("HaosMaskGroup");
  maskForm_ = new MaskBrowserDialog(programFolder, UserDataFolder(), ui, this);
  auto* choose = new QPushButton("Выбрать форму", this);
  choose->setObjectName("HaosBTmask");
  auto* draw = new QPushButton("Нарисовать форму", this);
  draw->setObjectName("Button15");
  edit_ = new QLineEdit(this);
  edit_->setObjectName("HaosEdit1");
  // The edit box holds the mask path but is never shown.
  edit_->setVisible(false);
  preview_ = new PlainLabel(this);
  preview_->setObjectName("MaskPreview");
  preview_->setFixedSize(kPreviewW + 2, kPreviewH + 2);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::Box);
  connect(choose, &QPushButton::clicked, this, &MaskShapeGroup::onChooseMaskClicked);
  connect(draw, &QPushButton::clicked, this, &MaskShapeGroup::onDrawMaskClicked);
  // Only the ticket matters here; the signal's path and other string arguments are ignored.
  connect(&thumbnails_, &ThumbnailService::Ready, this,
          [this](quint64 ticket, const QString&, const QImage& image, const QString&) {
            PreviewReady(ticket, image);
          });

  auto* g = new QGridLayout(this);
  g->addWidget(choose, 0, 0);
  g->addWidget(draw, 1, 0);
  g->addWidget(preview_, 0, 1, 2, 1);
  g->addWidget(edit_, 2, 0, 1, 2);
  g->setColumnStretch(0, 1);
  ShowMask();
}

void MaskShapeGroup::onChooseMaskClicked() {
  // runBrowser, when set, takes the place of exec().
  const int result = runBrowser ? runBrowser(*maskForm_) : maskForm_->exec();
  if (result != QDialog::Accepted) return;
  doc_.settings.maskname = maskForm_->ChosenMask();
  ShowMask();
  doc_.Edited(DocumentPart::Settings);
}

void MaskShapeGroup::onDrawMaskClicked() {
  // The editor lives only for this click and is owned by the top-level window while it runs.
  MaskEditorDialog editor(ui_, window());
  const int result = runEditor ? runEditor(editor) : editor.exec();
  if (result != QDialog::Accepted) return;
  // Only a drawing that was not opened on an existing mask replaces the document's mask, but the
  // settings edit is reported after any accepted editor.
  if (!editor.EditingMask()) {
    doc_.settings.maskname = editor.SavedFile();
    ShowMask();
  }
  doc_.Edited(DocumentPart::Settings);
}

void MaskShapeGroup::ShowMask() {
  const QString& mask = doc_.settings.maskname;
  // Comparing first avoids a needless textChanged from the hidden edit box.
  if (edit_->text() != mask) edit_->setText(mask);
  // The mask is stretched over the canvas, so the preview takes the canvas's proportions.
  QSize box(kPreviewW, kPreviewH);
  if (doc_.settings.W > 0 && doc_.settings.H > 0)
    box = QSize(doc_.settings.W, doc_.settings.H).scaled(box, Qt::KeepAspectRatio);
  // The refresh runs after every project or photo change: ask only for what is new.
  if (mask == previewOf_ && box == previewBox_) return;
  previewOf_ = mask;
  previewBox_ = box;
  preview_->setToolTip(PlainToolTip(mask));
  // Any request still pending for the old path is cancelled, and the ticket is zeroed so a late
  // result is ignored.
  thumbnails_.Cancel(previewTicket_);
  previewTicket_ = 0;
  // The placeholder shows at once; an empty mask keeps it, and the ticket stays 0.
  preview_->setPixmap(PlaceholderPreview(box, false));
  if (!mask.isEmpty()) previewTicket_ = thumbnails_.Request(mask);
}

void MaskShapeGroup::PreviewReady(quint64 ticket, const QImage& image) {
  // A result for a request other than the latest one is dropped.
  if (ticket != previewTicket_) return;
  if (image.isNull()) {
    preview_->setPixmap(PlaceholderPreview(previewBox_, true));
    return;
  }
  // Opaque, as the mask rule reads no alpha.
  preview_->setPixmap(QPixmap::fromImage(
      image.convertToFormat(QImage::Format_RGB32)
          .scaled(previewBox_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace tessello
