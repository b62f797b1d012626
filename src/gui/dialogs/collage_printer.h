#pragma once
// Printing the collage: the flat picture goes to a print preview in which the user sizes and
// places it on the page and prints, to a printer of the system (through CUPS) or to a PDF file.
// One printer serves the whole run, so what the printer settings dialog chose holds for every
// later print.

#include <QImage>
#include <QPrinter>
#include <functional>
#include <memory>

#include "core/output/print_layout.h"
#include "core/raster/bitmap32.h"

class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

namespace tessello {

class CollageDocument;
class UiHost;

class CollagePrinter {
 public:
  // owner: the window the dialogs belong to; ui shows the failure message.
  CollagePrinter(UiHost* ui, QWidget* owner);
  ~CollagePrinter();

  // The modal dialogs, scripted by tests; null: exec().
  std::function<int(QPrintPreviewDialog&)> runPreview;
  std::function<int(QPrintDialog&)> runPrintDialog;

  // "Печать коллажа": the flat collage with the page turned to its proportions in the preview
  // (caption CAPTION_PRINT, inches, job "PrintCollage"). Nothing without a canvas. The caller
  // clears the selection first, so that the canvas shows what is printed.
  void Print(const CollageDocument& doc);
  // "Настройка печати": the system's print dialog on the printer kept for the run.
  void SetUpPrinter();

  QPrinter& Printer() { return printer_; }
  const PrintPlacement& Placement() const { return placement_; }

  // Paints the picture on one page of printer as placed; a printer that fails is reported with
  // MSG_NOT_PRINT and the reason. A PDF file is written whole or not at all.
  void Paint(QPrinter* printer, const QImage& picture);

 private:
  bool PaintPage(QPrinter* printer, const QImage& picture, QString* error);
  void Report(const QString& reason);

  UiHost* ui_;
  QWidget* owner_;
  QPrinter printer_{QPrinter::HighResolution};
  PrintPlacement placement_;
};

}  // namespace tessello
