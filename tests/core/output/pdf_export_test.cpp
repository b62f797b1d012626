/*
 * Checks the PDF export against outside readers: pdfinfo for the page count, size and title, and a
 * page rasterised by pdftocairo compared with the flat picture from CollagePicture. It also covers
 * the lower-level SavePicturePdf failures and the SavePdf command, driven through a scripted
 * FileDialogs. That command clears the selection, asks for a name, adds the extension and shows an
 * error on failure.
 */
#include "core/output/pdf_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/output/image_export.h"
#include "core/output/pdf_check.h"
#include "core/project/collage_fixture.h"

namespace tessello {
namespace {

using testing::FixtureCollage;

// Scripted file dialogs: SaveFile records the filter and suggested name it was given and returns
// answer, so an unset answer plays Cancel; every other dialog returns nothing.
class Dialogs : public FileDialogs {
 public:
  std::optional<QString> answer;
  QString filter, suggested;
  std::optional<QStringList> OpenFiles(const QString&, const QString&, bool) override { return {}; }
  std::optional<QString> SaveFile(const QString&, const QString& f, const QString& s) override {
    filter = f;
    suggested = s;
    return answer;
  }
  std::optional<QString> Folder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> Color(const QColor&) override { return {}; }
};

// The page is the canvas at the collage's dpi, and the picture on it is the flat export's,
// pixel for pixel (within the JPEG's loss) when rasterised at that dpi by poppler.
TEST(PdfExport, OnePageOfPrintSizeShowingTheFlatPicture) {
  FixtureCollage f;
  // Hiding a layer checks that the page leaves out what the flat picture leaves out.
  f.doc.layers.At(4)->visible = false;
  // A non-Latin project name, checked below as the PDF title to prove it survives encoding.
  f.doc.ProjectName = QStringLiteral("Лето");
  const QImage flat = CollagePicture(f.doc).ToImage();
  const struct {
    int dpi;  // of the settings; 0 is unset
    int rasterDpi;
    double widthPt, heightPt;
  } cases[] = {{0, 300, 153.6, 115.2}, {96, 96, 480, 360}, {600, 600, 76.8, 57.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    f.doc.settings.dpi = c.dpi;
    const QString path = f.dir.filePath(QStringLiteral("c%1.pdf").arg(c.dpi));
    ASSERT_TRUE(SaveCollagePdf(f.doc, path).ok());
    const testing::PdfInfo info = testing::ReadPdfInfo(path);
    ASSERT_EQ(info.error, "");
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.widthPt, c.widthPt, 0.01);
    EXPECT_NEAR(info.heightPt, c.heightPt, 0.01);
    QString why;
    const QImage page = testing::RasterisePdf(path, c.rasterDpi, &why);
    ASSERT_FALSE(page.isNull()) << why.toStdString();
    EXPECT_TRUE(testing::WithinJpegLoss(page, flat, "collage"));
  }
  // The title is read from the dpi 0 file, written by the first case.
  const testing::ProcessResult title =
      testing::RunTool(QStringLiteral("pdfinfo"), {f.dir.filePath("c0.pdf")});
  EXPECT_TRUE(QString::fromUtf8(title.out).contains(QStringLiteral("Title:           Лето")))
      << title.out.toStdString();
}

// An existing file must stay byte for byte as it was after each failed save.
TEST(PdfExport, FailuresNameTheFileAndKeepAnEarlierOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.pdf");
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();
  const Bitmap32 picture(20, 10, 0xFF336699);
  const Status empty = SavePicturePdf(Bitmap32(), 300, QString(), path);
  EXPECT_EQ(empty.kind(), ErrorKind::Invalid);
  EXPECT_TRUE(empty.text().contains(path)) << empty.text().toStdString();
  const QString noFolder = dir.filePath("no/such/folder/x.pdf");
  const Status missing = SavePicturePdf(picture, 300, QString(), noFolder);
  EXPECT_EQ(missing.kind(), ErrorKind::NotFound);
  EXPECT_TRUE(missing.text().contains("no/such/folder")) << missing.text().toStdString();
  // A dpi of 0 passed straight to SavePicturePdf fails, unlike an unset dpi in the settings.
  EXPECT_FALSE(SavePicturePdf(picture, 0, QString(), path).ok());
  QFile back(path);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), "earlier");
}

// The command: the selection cleared, the project name suggested, ".pdf" added to a bare name,
// a failure told with MSG_NOT_SAVE_IMAGE; nothing without a canvas or on Cancel.
TEST(PdfExport, SavePdfCommand) {
  FixtureCollage f;
  f.doc.ProjectName = QStringLiteral("Проект1");
  f.doc.SetSelection(f.doc.layers.At(2));
  Dialogs dialogs;
  // With no answer set the dialog cancels: nothing is written and "" comes back, yet the selection
  // is already cleared and the name suggested.
  EXPECT_EQ(SavePdf(f.doc, dialogs), "");
  EXPECT_EQ(f.doc.Selection(), nullptr);
  EXPECT_EQ(dialogs.suggested, "Проект1");
  EXPECT_TRUE(dialogs.filter.endsWith("|*.pdf"));

  dialogs.answer = f.dir.filePath("bare");
  EXPECT_EQ(SavePdf(f.doc, dialogs), f.dir.filePath("bare.pdf"));
  EXPECT_EQ(testing::ReadPdfInfo(f.dir.filePath("bare.pdf")).pages, 1);
  // Success shows no message.
  EXPECT_TRUE(f.host.shown.empty());

  dialogs.answer = f.dir.filePath("no/such/folder/x.pdf");
  EXPECT_EQ(SavePdf(f.doc, dialogs), "");
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_TRUE(f.host.shown[0].first.startsWith("Сохранение изображения невозможно.\r\n"));
  EXPECT_EQ(f.host.shown[0].second, mb::Ok | mb::IconError);

  // A document without a canvas never opens the dialog, so the cleared suggestion stays empty.
  testing::RecordingHost host;
  CollageDocument empty(&host);
  dialogs.suggested.clear();
  EXPECT_EQ(SavePdf(empty, dialogs), "");
  EXPECT_EQ(dialogs.suggested, "");
}

}  // namespace
}  // namespace tessello
