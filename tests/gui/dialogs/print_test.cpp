// Printing through the real Qt print path: the preview dialog's own print, to a PDF file that
// poppler then rasterises.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "core/engine/collage_document.h"
#include "core/layers/image_layer.h"
#include "core/output/image_export.h"
#include "core/output/pdf_check.h"
#include "gui/dialogs/collage_printer.h"
#include "gui/dialogs/print_placement_panel.h"
#include "gui/fakes/scripted.h"

namespace tessello {
namespace {

using testing::ScriptedUi;

Layer* AddBlock(CollageDocument& doc, FloatRect where, Color32 colour, bool visible = true) {
  auto* l = doc.layers.Add(std::make_unique<ImageLayer>());
  l->bitmap.SetSize(8, 8, colour);
  l->location = where;
  l->visible = visible;
  return l;
}

// 400 x 300 on white: a red block shown, a green one hidden.
void MakeCollage(CollageDocument& doc) {
  doc.canvas.SetSize(400, 300, 0xFFFFFFFF);
  AddBlock(doc, {40, 30, 200, 150}, 0xFFE01010);
  AddBlock(doc, {250, 150, 380, 280}, 0xFF10C010, false);
}

// Prints the preview's pages to a PDF file on a page of 4 x 3 inches without margins.
void PrintToPdf(QPrintPreviewDialog& dialog, const QString& path) {
  QPrinter* printer = dialog.printer();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  // Turned landscape by the canvas's proportions, a portrait 3 x 4 page is 4 inches wide.
  printer->setPageSize(QPageSize(QSizeF(3, 4), QPageSize::Inch));
  printer->setPageMargins(QMarginsF(0, 0, 0, 0));
  dialog.findChild<QPrintPreviewWidget*>()->print();
}

TEST(Print, PreviewCaptionInchesJobNameAndOrientation) {
  const struct {
    int w, h;
    QPageLayout::Orientation orientation;
  } cases[] = {{1200, 1600, QPageLayout::Portrait},
               {1600, 1200, QPageLayout::Landscape},
               {1000, 1000, QPageLayout::Portrait}};
  ScriptedUi ui;
  CollagePrinter printer(&ui, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    CollageDocument doc(&ui);
    doc.canvas.SetSize(c.w, c.h, 0xFFFFFFFF);
    int runs = 0;
    printer.runPreview = [&](QPrintPreviewDialog& dialog) {
      ++runs;
      EXPECT_EQ(dialog.windowTitle(), "Печать");
      EXPECT_EQ(dialog.printer(), &printer.Printer());
      EXPECT_EQ(dialog.printer()->pageLayout().orientation(), c.orientation);
      EXPECT_EQ(dialog.printer()->pageLayout().units(), QPageLayout::Inch);
      EXPECT_EQ(dialog.printer()->docName(), "PrintCollage");
      EXPECT_NE(dialog.findChild<PrintPlacementPanel*>(), nullptr);
      return 0;
    };
    printer.Print(doc);
    EXPECT_EQ(runs, 1);
  }
  CollageDocument empty(&ui);
  printer.runPreview = [](QPrintPreviewDialog&) {
    ADD_FAILURE() << "no preview without a canvas";
    return 0;
  };
  printer.Print(empty);
  EXPECT_TRUE(ui.asked.isEmpty());
}

// What prints is the flat collage: hidden layers absent; then placed as the panel says, and the
// placement holds for the next print.
TEST(Print, PrintsTheFlatCollageWherePlaced) {
  QTemporaryDir dir;
  ScriptedUi ui;
  CollageDocument doc(&ui);
  MakeCollage(doc);
  const QImage flat = CollagePicture(doc).ToImage();
  CollagePrinter printer(&ui, nullptr);
  printer.runPreview = [&](QPrintPreviewDialog& dialog) {
    PrintToPdf(dialog, dir.filePath("fit.pdf"));
    return 0;
  };
  printer.Print(doc);
  ASSERT_TRUE(ui.asked.isEmpty()) << ui.asked.join(" ").toStdString();
  const testing::PdfInfo info = testing::ReadPdfInfo(dir.filePath("fit.pdf"));
  ASSERT_EQ(info.error, "");
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.widthPt, 288, 0.5);
  EXPECT_NEAR(info.heightPt, 216, 0.5);
  QString why;
  const QImage page = testing::RasterisePdf(dir.filePath("fit.pdf"), 100, &why);
  ASSERT_FALSE(page.isNull()) << why.toStdString();
  // Qt's PDF writer stores the picture as a JPEG with half-resolution colour.
  constexpr int kChromaEdge = 96;
  EXPECT_TRUE(testing::WithinJpegLoss(page, flat, "print-fit", kChromaEdge));
  EXPECT_LT(testing::Distance(page, flat, QRect(250, 150, 130, 130)).max, 8)
      << "the hidden green layer is not printed";

  // Half the fitted size in the top left corner.
  printer.runPreview = [&](QPrintPreviewDialog& dialog) {
    auto* panel = dialog.findChild<PrintPlacementPanel*>();
    panel->ScaleBox()->setCurrentIndex(2);
    panel->PercentEdit()->setValue(50);
    panel->AlignBox()->setCurrentIndex(1);
    return 0;
  };
  printer.Print(doc);
  EXPECT_EQ(printer.Placement().scale, PrintPlacement::Scale::Percent);
  printer.runPreview = [&](QPrintPreviewDialog& dialog) {
    PrintToPdf(dialog, dir.filePath("quarter.pdf"));
    return 0;
  };
  printer.Print(doc);
  const QImage quarter = testing::RasterisePdf(dir.filePath("quarter.pdf"), 100);
  ASSERT_EQ(quarter.size(), QSize(400, 300));
  EXPECT_TRUE(testing::WithinJpegLoss(
      quarter.copy(0, 0, 200, 150),
      flat.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), "print-quarter",
      kChromaEdge));
  QImage white(400, 300, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_LT(testing::Distance(quarter, white, QRect(205, 155, 190, 140)).max, 2);
}

TEST(Print, AFailedPrintSaysWhyAndLeavesNoFile) {
  QTemporaryDir dir;
  ScriptedUi ui;
  CollageDocument doc(&ui);
  MakeCollage(doc);
  CollagePrinter printer(&ui, nullptr);
  const QString path = dir.filePath("no/such/folder/x.pdf");
  printer.runPreview = [&](QPrintPreviewDialog& dialog) {
    PrintToPdf(dialog, path);
    return 0;
  };
  printer.Print(doc);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].startsWith("Печать невозможна.\r\n")) << ui.asked[0].toStdString();
  EXPECT_TRUE(ui.asked[0].contains(path)) << ui.asked[0].toStdString();
  EXPECT_EQ(ui.flags[0], mb::Ok | mb::IconInformation);
  EXPECT_FALSE(QFile::exists(path));
}

// The printer settings dialog works on the printer of the run: what it chose is what the next
// print starts from.
TEST(Print, PrinterSettingsAreKeptForTheNextPrint) {
  ScriptedUi ui;
  CollageDocument doc(&ui);
  MakeCollage(doc);
  CollagePrinter printer(&ui, nullptr);
  printer.runPrintDialog = [&](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.printer(), &printer.Printer());
    dialog.printer()->setPageSize(QPageSize(QPageSize::A5));
    dialog.printer()->setCopyCount(2);
    return int(QDialog::Accepted);
  };
  printer.SetUpPrinter();
  printer.runPreview = [&](QPrintPreviewDialog& dialog) {
    EXPECT_EQ(dialog.printer()->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(dialog.printer()->copyCount(), 2);
    return 0;
  };
  printer.Print(doc);
}

}  // namespace
}  // namespace tessello
