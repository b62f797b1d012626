#pragma once
// Independent readers of the Photoshop files we write: ag-psd (through tools/psdcheck, which
// prints what it read as JSON) and ImageMagick's identify.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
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

}  // namespace tessello::testing
