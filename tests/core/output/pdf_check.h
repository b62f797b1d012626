#pragma once
// Poppler's tools as independent readers of the PDF files we write or print: pdfinfo for the
// pages and their size, pdftocairo to rasterise a page. (pdftoppm's own rasteriser smooths a
// picture drawn 1:1 over a pixel or two, which would hide what these tests look for.)

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/output/psd_check.h"

namespace tessello::testing {

struct PdfInfo {
  QString error;  // empty when pdfinfo read the file
  int pages = 0;
  double widthPt = 0, heightPt = 0;  // the first page
};

inline PdfInfo ReadPdfInfo(const QString& path) {
  PdfInfo info;
  const ProcessResult r = RunTool(QStringLiteral("pdfinfo"), {path});
  if (r.exitCode != 0) {
    info.error = QString::fromUtf8(r.err.isEmpty() ? QByteArray("pdfinfo failed") : r.err);
    return info;
  }
  const QString text = QString::fromUtf8(r.out);
  const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
  const auto size =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
  if (!pages.hasMatch() || !size.hasMatch()) {
    info.error = QStringLiteral("unexpected pdfinfo output: ") + text;
    return info;
  }
  info.pages = pages.captured(1).toInt();
  info.widthPt = size.captured(1).toDouble();
  info.heightPt = size.captured(2).toDouble();
  return info;
}

// The first page at dpi, as RGB; a null image (and the reason in *error) when pdftocairo fails.
inline QImage RasterisePdf(const QString& path, int dpi, QString* error = nullptr) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  const ProcessResult r = RunTool(
      QStringLiteral("pdftocairo"),
      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
       QStringLiteral("-singlefile"), QStringLiteral("-png"), path, prefix});
  if (r.exitCode != 0) {
    if (error) *error = QString::fromUtf8(r.err);
    return QImage();
  }
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How far two pictures of the same size are apart, per colour channel.
struct ImageDistance {
  double mean = 0;
  int max = 0;
};

inline ImageDistance Distance(const QImage& a, const QImage& b, const QRect& area = QRect()) {
  ImageDistance d;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  const QRect r = area.isNull() ? x.rect() : area;
  double sum = 0;
  for (int j = r.top(); j <= r.bottom(); ++j)
    for (int i = r.left(); i <= r.right(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      for (int v : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
        sum += std::abs(v);
        d.max = std::max(d.max, std::abs(v));
      }
    }
  d.mean = sum / (3.0 * r.width() * r.height());
  return d;
}

// Same size and no further apart than a JPEG at quality 95 puts a picture: a small mean error,
// and no pixel off by more than an edge's ringing (more where the colour is kept at every other
// pixel only, as Qt's own PDF writer does). Saves both pictures on failure.
inline ::testing::AssertionResult WithinJpegLoss(const QImage& actual, const QImage& expected,
                                                 const char* name, int largest = 48) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure()
           << "size " << actual.width() << "x" << actual.height() << ", expected "
           << expected.width() << "x" << expected.height();
  const ImageDistance d = Distance(actual, expected);
  if (d.mean <= 1.5 && d.max <= largest) return ::testing::AssertionSuccess();
  const QString dir = QDir::temp().filePath(QStringLiteral("tessello-pdf-failures"));
  QDir().mkpath(dir);
  actual.save(QDir(dir).filePath(QStringLiteral("%1-actual.png").arg(name)));
  expected.save(QDir(dir).filePath(QStringLiteral("%1-expected.png").arg(name)));
  return ::testing::AssertionFailure() << "mean difference " << d.mean << ", largest " << d.max
                                       << " (pictures in " << dir.toStdString() << ")";
}

}  // namespace tessello::testing
