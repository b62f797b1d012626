/*
 * Runs the collage wizard as five pages stacked in the order of the Page enum, under a white
 * header whose label shows the current page's information text. Next and Back walk the pages in a
 * fixed order that skips the background page. Reaching the photos page turns Next into a finish
 * button, enabled only while the photo list has photos. Finishing fills ChosenSettings from the
 * format and background pages, then overlays the chosen template's settings file, and only a
 * successful load accepts the dialog. Each show issued by the program starts again on the first
 * page, while the pages keep their values.
 */
#include "gui/wizard/wizard_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "core/engine/ui_host.h"
#include "core/project/templates.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/support/texts.h"
#include "gui/support/translation.h"
#include "gui/wizard/wizard_background_page.h"
#include "gui/wizard/wizard_format_page.h"
#include "gui/wizard/wizard_kind_page.h"
#include "gui/wizard/wizard_photos_page.h"
#include "gui/wizard/wizard_template_page.h"

namespace tessello {

namespace {

// The information text of each page (the background page is never shown).
const char* InfoKey(int page) {
  // The format page has no case of its own and falls to the default, so it shares the fourth key
  // with the background page.
  switch (page) {
    case WizardDialog::KindPage:
      return "CAPTION_WIZ_INFO_1";
    case WizardDialog::TemplatePage:
      return "CAPTION_WIZ_INFO_2";
    case WizardDialog::PhotosPage:
      return "CAPTION_WIZ_INFO_3";
    default:
      return "CAPTION_WIZ_INFO_4";
  }
}

}  // namespace

WizardDialog::WizardDialog(Services services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
  setObjectName("WizardForm");
  setWindowTitle("Мастер создания коллажа");
  // Copied before the pages are built, because the template page receives AppPath in its
  // constructor.
  AppPath = services_.userFolder;

  auto* header = new QWidget(this);
  header->setObjectName("HeaderPanel");
  header->setAutoFillBackground(true);
  QPalette pal = header->palette();
  pal.setColor(QPalette::Window, Qt::white);
  header->setPalette(pal);
  auto* icon = new PlainLabel(header);
  icon->setObjectName("HeaderImage");
  icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(40, 40));
  info_ = new PlainLabel(header);
  info_->setObjectName("InfoLabel");
  info_->setWordWrap(true);
  auto* hl = new QHBoxLayout(header);
  hl->addWidget(icon);
  hl->addWidget(info_, 1);

  // The format page keeps a pointer to ChosenSettings and writes the typed sides straight into it,
  // so the member lives as long as the dialog does.
  format_ = new WizardFormatPage(services_.presets, &ChosenSettings);
  background_ = new WizardBackgroundPage;
  kind_ = new WizardKindPage(services_.programFolder);
  templates_ = new WizardTemplatePage(services_.programFolder, AppPath);
  photos_ = new WizardPhotosPage(
      {services_.ui, services_.dialogs, services_.pickPhotos, services_.photoFilter});
  pages_ = new QStackedWidget(this);
  pages_->setObjectName("PageControl");
  // The order of adding sets each page's stack index, which must match the Page enum: format 0,
  // background 1, kind 2, template 3, photos 4.
  for (QWidget* page : {static_cast<QWidget*>(format_), static_cast<QWidget*>(background_),
                        static_cast<QWidget*>(kind_), static_cast<QWidget*>(templates_),
                        static_cast<QWidget*>(photos_)})
    pages_->addWidget(page);

  back_ = new QPushButton("Назад", this);
  back_->setObjectName("BackButton");
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  // Left without text here; SetForwardAsFinish gives it its caption and icon when Start runs.
  next_ = new QPushButton(this);
  next_->setObjectName("NextButton");
  next_->setDefault(true);
  auto* cancel = new QPushButton(Msg("CAPTION_CANCEL"), this);
  cancel->setObjectName("CancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  buttons->addSpacing(12);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(header);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 0);
  body->addWidget(pages_, 1);
  body->addLayout(buttons);
  layout->addLayout(body, 1);

  connect(back_, &QPushButton::clicked, this, &WizardDialog::onBackClicked);
  connect(next_, &QPushButton::clicked, this, &WizardDialog::onNextClicked);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click on a kind picture or on a template acts like the forward button.
  connect(kind_, &WizardKindPage::Activated, this, &WizardDialog::onNextClicked);
  connect(templates_, &WizardTemplatePage::Activated, this, &WizardDialog::onNextClicked);
  // Each change of the photo count re-evaluates whether Finish may be pressed.
  connect(photos_, &WizardPhotosPage::CountChanged, this, &WizardDialog::UpdateButtons);

  kind_->SelectKind(0);
  resize(760, 560);
  // Runs once every control exists, as the translation header requires, and before the texts that
  // come from the message table.
  TranslateForm(this);
  // Texts of the message table come after the file's, which does not carry them.
  cancel->setText(Msg("CAPTION_CANCEL"));
  // Refreshes the unit label after translation, which may have replaced the texts of the units
  // list.
  format_->ShowUnit();
}

QVector<ThumbItem> WizardDialog::Photos() const { return photos_->ImageList()->Items(); }

int WizardDialog::PageIndex() const { return pages_->currentIndex(); }

void WizardDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimized
  // window, and they must not reset the pages.
  if (!event->spontaneous()) Start();
}

void WizardDialog::Start() {
  ShowPage(FormatPage);
  back_->setEnabled(false);
  SetForwardAsFinish(false);
}

void WizardDialog::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  // The information text is looked up in the message table on every page change.
  info_->setText(Msg(InfoKey(page)));
}

void WizardDialog::SetForwardAsFinish(bool finish) {
  // Set before UpdateButtons, which reads it.
  finishing_ = finish;
  next_->setText(Msg(finish ? "CAPTION_FINISH" : "CAPTION_NEXT"));
  QFont font = next_->font();
  font.setBold(finish);
  next_->setFont(font);
  next_->setIcon(
      style()->standardIcon(finish ? QStyle::SP_DialogApplyButton : QStyle::SP_ArrowRight));
  // The arrow points on from the right of the text; the check stands before it.
  next_->setLayoutDirection(finish ? Qt::LeftToRight : Qt::RightToLeft);
  UpdateButtons();
}

void WizardDialog::UpdateButtons() {
  // Outside finish mode Next is always enabled; on the photos page with 0 photos it is disabled,
  // and adding one photo enables it.
  next_->setEnabled(!finishing_ || photos_->ImageList()->Count() > 0);
}

void WizardDialog::onNextClicked() {
  if (finishing_) {
    // The count is checked again because onNextClicked is public and can be called directly. When
    // Finish fails, the dialog stays open on the photos page.
    if (photos_->ImageList()->Count() == 0 || !Finish()) return;
    accept();
    return;
  }
  // From the photos page nothing happens here; the format page goes straight to the kind page,
  // skipping the background page.
  switch (PageIndex()) {
    case FormatPage:
      ShowPage(KindPage);
      break;
    case KindPage:
      // The template list is refilled for the chosen kind before the page is shown, so it never
      // shows templates of an earlier kind.
      templates_->Fill(kind_->Kind());
      ShowPage(TemplatePage);
      templates_->SelectFirst();
      break;
    case TemplatePage:
      ShowPage(PhotosPage);
      SetForwardAsFinish(true);
      photos_->View()->setFocus();
      // The photos page's UpdateButtons emits CountChanged, which reaches this dialog's
      // UpdateButtons and sets Next for the current count.
      photos_->UpdateButtons();
      break;
    default:
      break;
  }
  back_->setEnabled(PageIndex() != FormatPage);
}

void WizardDialog::onBackClicked() {
  switch (PageIndex()) {
    case KindPage:
      ShowPage(FormatPage);
      break;
    case TemplatePage:
      ShowPage(KindPage);
      break;
    case PhotosPage:
      ShowPage(TemplatePage);
      break;
    default:
      break;
  }
  back_->setEnabled(PageIndex() != FormatPage);
  // Any step back leaves finish mode; going from photos back to template turns Finish into Next
  // again.
  SetForwardAsFinish(false);
}

// The canvas size replaces the sides in field units that the format preview wrote into W and H.
// Texture and image are cleared so that none carries over from the settings the caller copied in;
// the template file may still override all of it.
bool WizardDialog::Finish() {
  ChosenSettings.dpi = format_->Dpi();
  const PixelSize size = format_->CanvasSize();
  ChosenSettings.W = size.w;
  ChosenSettings.H = size.h;
  ChosenSettings.backgroundIndex = 1;
  ChosenSettings.backgroundcolor1 = background_->Color(0);
  ChosenSettings.backgroundcolor2 = background_->Color(1);
  ChosenSettings.backgroundcolor3 = background_->Color(2);
  ChosenSettings.backgroundGradientType = background_->GradientStyle();
  ChosenSettings.BackgroundTexture.clear();
  ChosenSettings.BackgroundTextureSize = 0;
  ChosenSettings.BackgroundImage.clear();
  return LoadSettings();
}

bool WizardDialog::LoadSettings() {
  const QString preview = templates_->SelectedPreview();
  // With no template selected, the format and background values stand as they are.
  if (preview.isEmpty()) return true;
  // A template without its settings file leaves the settings as they are.
  const QString file = TemplateSettingsFileFor(preview);
  if (!QFileInfo::exists(file)) return true;
  // Reads the template's settings into ChosenSettings itself, with programFolder passed along.
  const Status read = LoadCollageSettings(file, ChosenSettings, services_.programFolder);
  if (read.ok()) return true;
  // One that cannot be read would give a collage the person did not choose: they choose again.
  services_.ui->ShowMessageBox(read.text(), mb::Ok | mb::IconWarning);
  return false;
}

}  // namespace tessello
