#pragma once
// Independent readers of the Photoshop files we write: ag-psd (through tools/psdcheck, which
// prints what it read as JSON) and ImageMagick: identify, and convert stacking the layers.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/raster/bitmap32.h"

namespace tessello::testing {

inline QString SourceRoot() { return QDir(QStringLiteral(TESSELLO_DATA_DIR "/..")).absolutePath(); }

struct AgPsdLayer {
  QString name;
  int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  bool hidden = false;
  double opacity = 1;
  QString rgbaSha1;
};

struct AgPsd {
  QString error;  // empty when ag-psd read the file without complaint
  int width = 0, height = 0;
  QString compositeSha1;
  std::vector<AgPsdLayer> layers;
};

struct ProcessResult {
  int exitCode = -1;
  QByteArray out, err;
};

inline ProcessResult RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000,
                             const QStringList& unset = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& name : unset) env.remove(name);
  p.setProcessEnvironment(env);
  p.start(program, args);
  ProcessResult r;
  if (!p.waitForStarted(timeoutMs)) {
    r.err = program.toUtf8() + " did not start";
    return r;
  }
  p.waitForFinished(timeoutMs);
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

inline AgPsd ReadWithAgPsd(const QString& path) {
  AgPsd psd;
  const ProcessResult r = RunTool(
      QStringLiteral("node"), {SourceRoot() + QStringLiteral("/tools/psdcheck/psdcheck.js"), path});
  if (r.exitCode != 0) {
    psd.error = QString::fromUtf8(r.err.isEmpty() ? QByteArray("psdcheck failed") : r.err);
    return psd;
  }
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  psd.width = o.value("width").toInt();
  psd.height = o.value("height").toInt();
  psd.compositeSha1 = o.value("compositeSha1").toString();
  for (const QJsonValue& v : o.value("layers").toArray()) {
    const QJsonObject l = v.toObject();
    AgPsdLayer layer;
    layer.name = l.value("name").toString();
    layer.left = l.value("left").toInt();
    layer.top = l.value("top").toInt();
    layer.right = l.value("right").toInt();
    layer.bottom = l.value("bottom").toInt();
    layer.width = l.value("width").toInt();
    layer.height = l.value("height").toInt();
    layer.hidden = l.value("hidden").toBool();
    layer.opacity = l.value("opacity").toDouble();
    layer.rgbaSha1 = l.value("rgbaSha1").toString();
    psd.layers.push_back(layer);
  }
  return psd;
}

// The digest ag-psd prints for a picture: SHA-1 of its R, G, B, A bytes row by row.
inline QString RgbaSha1(const Bitmap32& b, bool opaque = false) {
  QByteArray bytes;
  bytes.reserve(qsizetype(b.Width()) * b.Height() * 4);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 c = b.Pixel(x, y);
      bytes.append(char(RedOf(c))).append(char(GreenOf(c))).append(char(BlueOf(c)));
      bytes.append(char(opaque ? 255 : AlphaOf(c)));
    }
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// identify -regard-warnings: exit status and one line per frame it found.
inline ProcessResult Identify(const QString& path) {
  return RunTool(QStringLiteral("identify"), {QStringLiteral("-regard-warnings"), path});
}

// What ImageMagick makes of a Photoshop file's layers: each composited at its place over the
// ones below it, the merged picture the file also holds left out. A null image (and the reason
// in *error) when convert fails.
inline QImage FlattenWithImageMagick(const QString& path, QString* error = nullptr) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("flat.png"));
  const ProcessResult r =
      RunTool(QStringLiteral("convert"),
              {path, QStringLiteral("-delete"), QStringLiteral("0"), QStringLiteral("-background"),
               QStringLiteral("none"), QStringLiteral("-flatten"), out});
  if (r.exitCode != 0) {
    if (error) *error = QString::fromUtf8(r.err);
    return QImage();
  }
  return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// Layers stacked by another program against our flat picture: the same size and within one level
// per colour channel, but for a pixel in a thousand at most one level more, where many
// translucent edges overlap (we round to 8 bits after each layer, ImageMagick works at 16).
inline ::testing::AssertionResult StackedLikeFlat(const QImage& stacked, const QImage& flat) {
  if (stacked.size() != flat.size())
    return ::testing::AssertionFailure() << "size " << stacked.width() << "x" << stacked.height()
                                         << ", flat " << flat.width() << "x" << flat.height();
  int largest = 0;
  qint64 beyondOne = 0;
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb p = stacked.pixel(x, y), q = flat.pixel(x, y);
      int d = 0;
      for (int v : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
        d = std::max(d, std::abs(v));
      largest = std::max(largest, d);
      if (d > 1) ++beyondOne;
    }
  const qint64 pixels = qint64(flat.width()) * flat.height();
  if (largest <= 2 && beyondOne * 1000 <= pixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "largest difference " << largest << ", " << beyondOne
                                       << " of " << pixels << " pixels off by more than 1";
}

}  // namespace tessello::testing
