// The output commands of the main window: print from Ctrl+P to a PDF file, the printer
// settings, the full-screen preview and the PDF at print size.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "core/layers/image_layer.h"
#include "core/output/image_export.h"
#include "core/output/pdf_check.h"
#include "gui/canvas/canvas_view.h"
#include "gui/dialogs/collage_printer.h"
#include "gui/dialogs/preview_window.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/output_commands.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

// A landscape collage of 400 x 300 on white: a red photo, selected, and a hidden green one.
class OutputTest : public ::testing::Test {
 protected:
  OutputTest() : form(ScriptedServices(&ui, &dialogs)) {
    form.Settings().W = 400;
    form.Settings().H = 300;
    form.Settings().collageType = 7;
    form.Canvas().SetSize(400, 300, 0xFFFFFFFFu);
    red = Add({40, 30, 200, 150}, 0xFFE01010u);
    Add({250, 150, 380, 280}, 0xFF10C010u)->visible = false;
    form.CanvasChanged();
    form.UpdateMainControls();
    form.resize(1000, 700);
    form.show();
    form.SetSelection(red);
  }
  Layer* Add(FloatRect where, Color32 colour) {
    auto* l = form.Layers().Add(std::make_unique<ImageLayer>());
    l->bitmap.SetSize(8, 8, colour);
    l->location = where;
    return l;
  }
  QAction* Command(const char* name) { return form.Commands().Find(name); }

  QTemporaryDir dir;
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  MainWindow form;
  Layer* red = nullptr;
};

// Ctrl+P prints the flat collage: no selection frame (the layer is no longer selected) and no
// hidden layer on the page, which is turned landscape for the wide canvas.
TEST_F(OutputTest, CtrlPPrintsTheCollageWithoutFrameOrHiddenLayers) {
  const QImage flat = CollagePicture(form.Document()).ToImage();
  QAction* print = Command("PrintItem");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "&Печать коллажа");
  EXPECT_EQ(print->shortcut(), QKeySequence("Ctrl+P"));
  const QString path = dir.filePath("collage.pdf");
  int previews = 0;
  form.Output().Printer().runPreview = [&](QPrintPreviewDialog& dialog) {
    ++previews;
    EXPECT_EQ(form.Selection(), nullptr);
    EXPECT_EQ(form.View()->FrameChild(), nullptr);
    QPrinter* printer = dialog.printer();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QSizeF(3, 4), QPageSize::Inch));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    dialog.findChild<QPrintPreviewWidget*>()->print();
    return 0;
  };
  print->trigger();
  ASSERT_EQ(previews, 1);
  ASSERT_TRUE(ui.asked.isEmpty()) << ui.asked.join(" ").toStdString();
  QString why;
  const QImage page = testing::RasterisePdf(path, 100, &why);
  ASSERT_FALSE(page.isNull()) << why.toStdString();
  // Qt's PDF writer keeps the colour at every other pixel only: hard colour edges move a little.
  EXPECT_TRUE(testing::WithinJpegLoss(page, flat, "ctrl-p", 96));
  // Where the frame would run (a pixel outside the photo, on white) the page is white.
  for (const QRect& edge : {QRect(37, 27, 166, 2), QRect(37, 151, 166, 2), QRect(37, 27, 2, 126),
                            QRect(201, 27, 2, 126)})
    EXPECT_LT(testing::Distance(page, flat, edge).max, 40) << edge.x() << "," << edge.y();
  EXPECT_LT(testing::Distance(page, flat, QRect(250, 150, 130, 130)).max, 4);
}

TEST_F(OutputTest, ToolButtonsAndMenuItemsFollowTheCanvas) {
  for (const char* name : {"PrintButton", "PreviewButton"}) {
    auto* button = form.CoolBar()->findChild<QToolButton*>(name);
    ASSERT_NE(button, nullptr) << name;
  }
  EXPECT_EQ(Command("PrintButton")->text(), "Печать");
  EXPECT_EQ(Command("PreviewButton")->text(), "Просмотр");
  EXPECT_EQ(Command("PreviewButton")->toolTip(), "Полноэкранный просмотр");
  EXPECT_EQ(Command("SettingsPrinterItem")->text(), "Н&астройка печати");
  EXPECT_EQ(Command("FullscreenItem")->text(), "П&олноэкранный просмотр");
  EXPECT_EQ(Command("SavePdfItem")->text(), "Сохранить как &PDF...");
  const char* const names[] = {"PrintItem",      "PrintButton",   "SettingsPrinterItem",
                               "FullscreenItem", "PreviewButton", "SavePdfItem"};
  for (const char* name : names) EXPECT_TRUE(Command(name)->isEnabled()) << name;
  form.Canvas() = Bitmap32();
  form.UpdateMainControls();
  for (const char* name : names) EXPECT_FALSE(Command(name)->isEnabled()) << name;
}

// The preview shows the flat collage on the main window's screen, borderless and maximised, and
// the layer selected before is selected no more.
TEST_F(OutputTest, FullscreenPreviewOfALandscapeCollage) {
  int shown = 0;
  form.Output().runPreview = [&](PreviewWindow& preview) {
    ++shown;
    EXPECT_EQ(form.Selection(), nullptr);
    EXPECT_EQ(preview.screen(), form.screen());
    EXPECT_TRUE(preview.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    preview.setWindowState(Qt::WindowNoState);
    preview.resize(800, 800);
    EXPECT_EQ(preview.PictureRect(), QRect(0, 100, 800, 600));
  };
  Command("PreviewButton")->trigger();
  Command("FullscreenItem")->trigger();
  EXPECT_EQ(shown, 2);
}

TEST_F(OutputTest, PrinterSettingsAndPdfAtPrintSize) {
  int asked = 0;
  form.Output().Printer().runPrintDialog = [&](QPrintDialog& dialog) {
    ++asked;
    EXPECT_EQ(dialog.printer(), &form.Output().Printer().Printer());
    return int(QDialog::Rejected);
  };
  Command("SettingsPrinterItem")->trigger();
  EXPECT_EQ(asked, 1);

  form.Settings().dpi = 200;
  dialogs.saveAnswers.push_back(dir.filePath("collage"));
  Command("SavePdfItem")->trigger();
  EXPECT_EQ(form.Selection(), nullptr);
  const testing::PdfInfo info = testing::ReadPdfInfo(dir.filePath("collage.pdf"));
  ASSERT_EQ(info.error, "");
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.widthPt, 400 * 72 / 200.0, 0.01);
  EXPECT_NEAR(info.heightPt, 300 * 72 / 200.0, 0.01);
}

// A file that cannot be written is told once, by the command, in the export's own box; each
// way to save the picture says so.
TEST_F(OutputTest, AFailedExportIsToldOnce) {
  const struct {
    const char* command;
    const char* file;
  } exports[] = {
      {"SaveImageItem", "x.png"}, {"SavePdfItem", "x.pdf"}, {"SavePhotoshopItem", "x.psd"}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.command);
    ui.asked.clear();
    ui.flags.clear();
    const QString path = dir.filePath(QStringLiteral("no/such/folder/") + e.file);
    dialogs.saveAnswers.push_back(path);
    Command(e.command)->trigger();
    ASSERT_EQ(ui.asked.size(), 1) << ui.asked.join("\n").toStdString();
    EXPECT_TRUE(ui.asked[0].startsWith("Сохранение изображения невозможно.\r\n"))
        << ui.asked[0].toStdString();
    EXPECT_GT(ui.asked[0].size(), QString("Сохранение изображения невозможно.\r\n").size());
    EXPECT_EQ(ui.flags[0], mb::Ok | mb::IconError);
    EXPECT_FALSE(QFile::exists(path));
  }
}

}  // namespace
}  // namespace tessello
