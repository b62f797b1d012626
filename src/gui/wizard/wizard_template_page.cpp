/*
 * Lists the previews of one template kind in a single-selection thumbnail view and reports which
 * one is chosen. Fill rebuilds the model from ListTemplatePreviews, storing each path under
 * PathRole. SelectFirst and SelectedPreview work through the view's selected row, so they only see
 * what the last Fill loaded. A double click emits Activated.
 */
#include "gui/wizard/wizard_template_page.h"

#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/imageio/picture_reader.h"
#include "core/project/templates.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {
constexpr QSize kPreview(180, 135);
}  // namespace

WizardTemplatePage::WizardTemplatePage(const QString& programFolder, const QString& userFolder,
                                       QWidget* parent)
    : QWidget(parent), programFolder_(programFolder), userFolder_(userFolder) {
  setObjectName("TemplateSheet");
  model_ = new QStandardItemModel(this);
  view_ = new ThumbnailView(kPreview, false, this);
  view_->setObjectName("TemplateView");
  view_->setModel(model_);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setDragEnabled(false);
  connect(view_, &QAbstractItemView::doubleClicked, this, &WizardTemplatePage::Activated);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

void WizardTemplatePage::Fill(int kind) {
  model_->clear();
  // A handful of small pictures: read here, at the size they are shown.
  for (const QString& path : ListTemplatePreviews(kind, programFolder_, userFolder_)) {
    const Result<Picture> picture = LoadPicture(path);
    // A preview that fails to load is skipped, so Count can be lower than the number of listed
    // paths.
    if (!picture.ok()) continue;
    auto* item = new QStandardItem;
    // Scaled once here to fit kPreview with its proportions kept; for example, 360x180 becomes
    // 180x90.
    item->setData(
        picture->bitmap.ToImage().scaled(kPreview, Qt::KeepAspectRatio, Qt::SmoothTransformation),
        Qt::DecorationRole);
    item->setData(path, ThumbItemModel::PathRole);
    item->setToolTip(PlainToolTip(path));
    item->setEditable(false);
    model_->appendRow(item);
  }
}

// An empty model passes -1 rather than 0.
void WizardTemplatePage::SelectFirst() { view_->SelectRow(model_->rowCount() > 0 ? 0 : -1); }

QString WizardTemplatePage::SelectedPreview() const {
  const int row = view_->SelectedRow();
  // With no selection the result is an empty string.
  return row < 0 ? QString() : model_->item(row)->data(ThumbItemModel::PathRole).toString();
}

int WizardTemplatePage::Count() const { return model_->rowCount(); }

}  // namespace tessello
