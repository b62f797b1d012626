// Draws the shipped chaos masks into data/Masks/: black shapes on white, drawn at 800 × 600 and
// stored at 400 × 300 as 8-bit greyscale BMP files (a mask is stretched over the canvas anyway). Run tools/masks/make_masks.sh after changing a shape.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Every shape is drawn in this 800 × 600 space, so all coordinates below are full-size pixels; the
// saved files are halved later.
constexpr int kW = 800, kH = 600;
constexpr double kPi = 3.14159265358979323846;

// Outer and inner radii alternate over 2 × points vertices spaced pi/points apart, so 5 points
// give ten corners 36 degrees apart. The default turn of minus pi/2 puts the first outer tip
// straight up, since image y grows downwards.
QPainterPath Star(QPointF c, double outer, double inner, int points, double turn = -kPi / 2) {
  QPainterPath p;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 ? inner : outer;
    const double a = turn + i * kPi / points;
    const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i ? p.lineTo(q) : p.moveTo(q);
  }
  p.closeSubpath();
  return p;
}

QPainterPath Polygon(std::vector<QPointF> pts) {
  QPainterPath p;
  p.addPolygon(QPolygonF(QList<QPointF>(pts.begin(), pts.end())));
  p.closeSubpath();
  return p;
}

QPainterPath Heart() {
  // The classic parametric heart, scaled to fill most of the page.
  QPainterPath p;
  // The 721 samples run t from 0 to 2 pi inclusive, so the last point lands back on the first.
  for (int i = 0; i <= 720; ++i) {
    const double t = i * 2 * kPi / 720;
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // x reaches ±16, so the heart is about 528 pixels wide. y is negated because image rows grow
    // downwards, and the shape sits 20 pixels above the centre.
    const QPointF q(kW / 2 + x * 16.5, kH / 2 - 20 - y * 16.5);
    i ? p.lineTo(q) : p.moveTo(q);
  }
  p.closeSubpath();
  return p;
}

// The text is laid out with its baseline at y 0, then its bounding-box centre is moved to the page
// centre, so any string and size end up centred.
QPainterPath Text(const QString& text, int pixelSize) {
  QFont font("Liberation Sans");
  font.setBold(true);
  font.setPixelSize(pixelSize);
  QPainterPath p;
  p.addText(0, 0, font, text);
  const QRectF b = p.boundingRect();
  return QTransform::fromTranslate(kW / 2 - b.center().x(), kH / 2 - b.center().y()).map(p);
}

QPainterPath Flower() {
  QPainterPath p;
  // Winding fill keeps the overlaps between petals and the centre disc solid; odd-even fill would
  // turn them into holes.
  p.setFillRule(Qt::WindingFill);
  const QPointF c(kW / 2, kH / 2);
  for (int i = 0; i < 8; ++i) {
    QPainterPath petal;
    // Each petal is centred 150 pixels above the origin, so rotating it by i × 45 degrees about
    // the page centre spreads the eight petals evenly.
    petal.addEllipse(QPointF(0, -150), 70, 140);
    p.addPath(QTransform().translate(c.x(), c.y()).rotate(i * 45).map(petal));
  }
  p.addEllipse(c, 90, 90);
  return p;
}

QPainterPath Moon() {
  QPainterPath outer, inner;
  outer.addEllipse(QPointF(kW / 2, kH / 2), 270, 270);
  // The cut-out disc is shifted right and up, so the crescent left behind opens towards the upper
  // right.
  inner.addEllipse(QPointF(kW / 2 + 130, kH / 2 - 60), 230, 230);
  return outer.subtracted(inner);
}

QPainterPath Ring() {
  QPainterPath outer, inner;
  outer.addEllipse(QPointF(kW / 2, kH / 2), 370, 280);
  inner.addEllipse(QPointF(kW / 2, kH / 2), 200, 140);
  return outer.subtracted(inner);
}

QPainterPath Cross() {
  QPainterPath a, b;
  a.addRect(QRectF(kW / 2 - 90, 30, 180, kH - 60));
  b.addRect(QRectF(120, kH / 2 - 90, kW - 240, 180));
  // The 180-pixel bars span y 30–570 and x 120–680. Uniting them gives one outline with no seam
  // where they cross.
  return a.united(b);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Only the output folder is read and further arguments are ignored. The folder must already
  // exist.
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_masks OUTPUT_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  struct Shape {
    const char* name;
    std::function<QPainterPath()> path;
  };
  const std::vector<Shape> shapes = {
      {"Circle", [] { QPainterPath p; p.addEllipse(QPointF(kW / 2, kH / 2), 280, 280); return p; }},
      {"Oval", [] { QPainterPath p; p.addEllipse(QPointF(kW / 2, kH / 2), 380, 280); return p; }},
      {"Heart", Heart},
      {"Star", [] { return Star(QPointF(kW / 2, kH / 2 + 25), 310, 125, 5); }},
      {"Sun", [] { return Star(QPointF(kW / 2, kH / 2), 295, 190, 12); }},
      {"Ring", Ring},
      {"Diamond", [] { return Polygon({{kW / 2.0, 20}, {kW - 120.0, kH / 2.0}, {kW / 2.0, kH - 20.0}, {120, kH / 2.0}}); }},
      {"Triangle", [] { return Polygon({{kW / 2.0, 30}, {kW - 60.0, kH - 40.0}, {60, kH - 40.0}}); }},
      {"Hexagon", [] {
         std::vector<QPointF> pts;
         // Six vertices 60 degrees apart with horizontal radius 300 and vertical radius 270
         // flatten the hexagon to fit the 600-pixel height.
         for (int i = 0; i < 6; ++i) pts.push_back({kW / 2 + 300 * std::cos(i * kPi / 3), kH / 2 + 270 * std::sin(i * kPi / 3)});
         return Polygon(pts);
       }},
      {"Cross", Cross},
      {"Moon", Moon},
      {"Flower", Flower},
      {"Arrow", [] { return Polygon({{40, 210}, {470, 210}, {470, 60}, {760, 300}, {470, 540}, {470, 390}, {40, 390}}); }},
      {"LetterA", [] { return Text("A", 700); }},
      {"Love", [] { return Text("LOVE", 300); }},
  };
  for (const Shape& s : shapes) {
    // The shape is drawn antialiased at full size, then smoothly halved, so its edges come out as
    // greys rather than steps.
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(s.path(), Qt::black);
    painter.end();
    QList<QRgb> grey;
    // Palette index i holds grey level i, so each stored index equals the pixel's brightness.
    for (int i = 0; i < 256; ++i) grey.append(qRgb(i, i, i));
    image = image.scaled(kW / 2, kH / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, grey);
    const QString file = out + "/" + s.name + ".bmp";
    // The first save that fails ends the run with 1, and files already written stay.
    if (!indexed.save(file, "BMP")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
