#include "gui/dialogs/collage_printer.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryFile>
#include <new>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/locale/language.h"
#include "core/locale/messages.h"
#include "core/output/image_export.h"
#include "core/support/atomic_file.h"
#include "gui/dialogs/print_placement_panel.h"
#include "gui/support/language_pictures.h"

namespace tessello {

namespace {

// While the preview draws its pages the printer paints into the preview's own engine; only a
// real print to a PDF file has the PDF engine.
bool PrintsToPdfFile(QPrinter* printer) {
  return printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty() &&
         printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Pdf;
}

QString PrinterName(QPrinter* printer) {
  return printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName()
                                                        : printer->printerName();
}

}  // namespace

CollagePrinter::CollagePrinter(UiHost* ui, QWidget* owner) : ui_(ui), owner_(owner) {}

CollagePrinter::~CollagePrinter() = default;

void CollagePrinter::Print(const CollageDocument& doc) {
  if (doc.canvas.Empty()) return;
  QImage picture;
  try {
    Bitmap32 flat = CollagePicture(doc);
    picture = flat.View().convertToFormat(QImage::Format_RGB888);
  } catch (const std::bad_alloc&) {
    picture = QImage();
  }
  if (picture.isNull()) {
    Report(QStringLiteral("not enough memory for the picture of %1 x %2 pixels")
               .arg(doc.canvas.Width())
               .arg(doc.canvas.Height()));
    return;
  }
  placement_.dpi = PrintDpi(doc.settings);
  QPageLayout layout = printer_.pageLayout();
  layout.setOrientation(PrintOrientation(doc.canvas.Width(), doc.canvas.Height()));
  layout.setUnits(PrintMeasureUnit(CurrentLanguageId()));
  printer_.setPageLayout(layout);
  printer_.setDocName(QStringLiteral("PrintCollage"));

  QPrintPreviewDialog dialog(&printer_, owner_);
  dialog.setObjectName("PrintPreviewDialog");
  dialog.setWindowTitle(MessageText("CAPTION_PRINT"));
  auto* panel = new PrintPlacementPanel(placement_);
  panel->setParent(&dialog);
  if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) box->addWidget(panel);
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  QObject::connect(panel, &PrintPlacementPanel::changed, &dialog, [&] {
    placement_ = panel->Placement();
    if (preview) preview->updatePreview();
  });
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* printer) { Paint(printer, picture); });
  if (owner_) dialog.resize(owner_->size() * 0.9);
  if (runPreview) {
    runPreview(dialog);
  } else {
    dialog.exec();
  }
}

void CollagePrinter::SetUpPrinter() {
  QPrintDialog dialog(&printer_, owner_);
  dialog.setObjectName("PrintSetupDialog");
  // Here the dialog only chooses the printer and its settings; printing starts from the preview,
  // so its button says OK (in Qt's words for the language of the run) rather than Print.
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
  }
  if (runPrintDialog) {
    runPrintDialog(dialog);
  } else {
    dialog.exec();
  }
}

void CollagePrinter::Paint(QPrinter* printer, const QImage& picture) {
  QString error;
  if (!PrintsToPdfFile(printer)) {
    if (!PaintPage(printer, picture, &error)) Report(error);
    return;
  }
  // The PDF goes to a temporary file first and then replaces the target whole, so a failed print
  // leaves no half-written file and an earlier one of that name intact.
  const QString target = printer->outputFileName();
  QTemporaryFile part(QFileInfo(target).absolutePath() + QStringLiteral("/.print-XXXXXX.pdf"));
  if (!part.open()) {
    Report(QStringLiteral("Cannot write %1: %2").arg(target, part.errorString()));
    return;
  }
  part.close();
  printer->setOutputFileName(part.fileName());
  const bool painted = PaintPage(printer, picture, &error);
  printer->setOutputFileName(target);
  if (!painted) {
    Report(error);
    return;
  }
  QFile written(part.fileName());
  if (!written.open(QIODevice::ReadOnly)) {
    Report(QStringLiteral("Cannot write %1: %2").arg(target, written.errorString()));
    return;
  }
  const Status saved = WriteFileAtomically(target, written.readAll());
  if (!saved.ok()) Report(saved.text());
}

bool CollagePrinter::PaintPage(QPrinter* printer, const QImage& picture, QString* error) {
  QPainter painter;
  if (!painter.begin(printer)) {
    *error = QStringLiteral("the printer %1 did not start the job").arg(PrinterName(printer));
    return false;
  }
  // Placed in points from the printable area's corner, where the printer's origin lies.
  const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
  const QRectF place = PlacePicture(area.size(), picture.size(), placement_);
  painter.scale(printer->logicalDpiX() / 72.0, printer->logicalDpiY() / 72.0);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(place, picture);
  painter.end();
  if (printer->printerState() == QPrinter::Error) {
    *error = QStringLiteral("the printer %1 failed while printing").arg(PrinterName(printer));
    return false;
  }
  return true;
}

void CollagePrinter::Report(const QString& reason) {
  ui_->ShowMessageBox(MessageText("MSG_NOT_PRINT") + QStringLiteral("\r\n") + reason,
                      mb::Ok | mb::IconInformation);
}

}  // namespace tessello
