#include "core/layers/text_outline.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <QTransform>
#include <cmath>

namespace tessello {

namespace {

// Outlines are taken at the size of a typical TrueType em so that no hinting or rounding of a
// small size bends them; they are then scaled exactly.
constexpr int kOutlinePixelSize = 2048;

void RegisterMetricTwinsOnce() {
  static const bool done = [] {
    // Projects made on Windows name its core faces; these free faces share their metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                              QStringLiteral("Liberation Sans Narrow"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    return true;
  }();
  (void)done;
}

bool IsScalableFace(const QString& name) {
  return QFontDatabase::hasFamily(name) && QFontDatabase::isSmoothlyScalable(name);
}

}  // namespace

QString ResolveTextFace(const QString& fontName) {
  RegisterMetricTwinsOnce();
  const QString arial = QStringLiteral("Arial");
  const QString name = fontName.trimmed();
  if (name.isEmpty()) return arial;
  if (IsScalableFace(name)) return name;
  for (const QString& twin : QFont::substitutes(name))
    if (IsScalableFace(twin)) return name;
  return arial;
}

QPainterPath BuildTextOutline(const QString& text, const TextOutlineParams& p) {
  RegisterMetricTwinsOnce();
  QFont font(p.face);
  font.setPixelSize(kOutlinePixelSize);
  font.setBold(p.bold);
  font.setItalic(p.italic);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));

  const QFontMetricsF fm(font);
  const double cell = fm.ascent() + fm.descent();
  double scale;
  if (p.fontHeight > 0)
    scale = cell > 0 ? p.fontHeight / cell : 1.0 / kOutlinePixelSize;
  else if (p.fontHeight < 0)
    scale = double(-p.fontHeight) / kOutlinePixelSize;
  else
    scale = cell > 0 ? 1.0 / cell : 1.0 / kOutlinePixelSize;

  QPainterPath raw;
  const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  const double lineStep = cell > 0 ? cell : kOutlinePixelSize;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    raw.addText(QPointF(0, i * lineStep), font, lines[i]);
  }
  raw.setFillRule(Qt::WindingFill);

  // Scale, then slant, then rotate; Qt's rotate() turns clockwise on a y-down screen.
  const QTransform t = QTransform::fromScale(scale, scale) *
                       QTransform(1, p.skewY, p.skewX, 1, 0, 0) * QTransform().rotate(-p.angle);
  QPainterPath out = t.map(raw);
  out.setFillRule(Qt::WindingFill);
  return out;
}

}  // namespace tessello
