#include "app/cli_options.h"

namespace tessello::cli {

const std::vector<StyleRow>& Styles() {
  static const std::vector<StyleRow> rows = {
      {"ellipse", collage_type::Ellipse}, {"way", collage_type::Way},
      {"room", collage_type::Room},       {"sun", collage_type::Sun},
      {"spiral", collage_type::Spiral},   {"haos", collage_type::Haos},
      {"index", collage_type::Index},
  };
  return rows;
}

FieldRow IntField(const char* name, const char* help, std::vector<int> types,
                  std::function<void(TCollageset&, int)> store, int min, int max) {
  return {name, help, std::move(types), [=](TCollageset& s, const QString& text, QString* error) {
            bool ok = false;
            const int v = text.trimmed().toInt(&ok);
            if (!ok || v < min || v > max) {
              *error = QStringLiteral("expects a whole number from %1 to %2").arg(min).arg(max);
              return false;
            }
            store(s, v);
            return true;
          }};
}

FieldRow DoubleField(const char* name, const char* help, std::vector<int> types,
                     std::function<void(TCollageset&, double)> store, double min, double max) {
  return {name, help, std::move(types), [=](TCollageset& s, const QString& text, QString* error) {
            bool ok = false;
            const double v = text.trimmed().toDouble(&ok);
            if (!ok || !(v >= min && v <= max)) {
              *error = QStringLiteral("expects a number from %1 to %2").arg(min).arg(max);
              return false;
            }
            store(s, v);
            return true;
          }};
}

FieldRow BoolField(const char* name, const char* help, std::vector<int> types,
                   std::function<void(TCollageset&, bool)> store) {
  return {name, help, std::move(types), [=](TCollageset& s, const QString& text, QString* error) {
            const QString t = text.trimmed();
            if (t != QLatin1String("0") && t != QLatin1String("1")) {
              *error = QStringLiteral("expects 0 or 1");
              return false;
            }
            store(s, t == QLatin1String("1"));
            return true;
          }};
}

const std::vector<FieldRow>& Fields() {
  using namespace collage_type;
  // The index grid is also what types 8 to 10 build.
  static const std::vector<int> grid = {Index, LeafFault, Snake, SimpleFoto};
  static const std::vector<int> counted = {Way, Room, Index, LeafFault, Snake, SimpleFoto};
  static const std::vector<int> gaps = {Room, Index, LeafFault, Snake, SimpleFoto};
  static const std::vector<int> sized = {Ellipse, Sun, Spiral, Haos};
  static const std::vector<FieldRow> rows = {
      IntField(
          "rows", "photos across, 1..25", counted,
          [](TCollageset& s, int v) { s.rows = int16_t(v); }, 1, 25),
      IntField(
          "cols", "photos down, 1..25", counted, [](TCollageset& s, int v) { s.cols = int16_t(v); },
          1, 25),
      IntField(
          "ofsx", "horizontal gap, 0..15 (index: x 0.2 % of the width; room: % between walls)",
          gaps, [](TCollageset& s, int v) { s.ofsx = v; }, 0, 15),
      IntField(
          "ofsy", "vertical gap, 0..15 (as ofsx, of the height)", gaps,
          [](TCollageset& s, int v) { s.ofsy = v; }, 0, 15),
      BoolField(
          "doubled",
          "index: keep photo proportions; sun: central photo; spiral: counter-clockwise; 0 or 1",
          {Sun, Spiral, Index, LeafFault, Snake, SimpleFoto},
          [](TCollageset& s, bool v) { s.doubled = v; }),
      BoolField("centerphoto", "one large photo in the middle, 0 or 1", grid,
                [](TCollageset& s, bool v) { s.CenterPhoto = v; }),
      DoubleField(
          "picw", "photo width as a fraction of the canvas width, 0.01..1", sized,
          [](TCollageset& s, double v) { s.picW = float(v); }, 0.01, 1),
      DoubleField(
          "pich", "photo height as a fraction of the canvas height, 0.01..1", sized,
          [](TCollageset& s, double v) { s.picH = float(v); }, 0.01, 1),
      IntField(
          "sc",
          "ellipse: farthest photo in % of the nearest, 50..100; room: back wall in % of the "
          "canvas, 10..80",
          {Ellipse, Room}, [](TCollageset& s, int v) { s.sc = v; }, 10, 100),
      IntField(
          "invdeep", "ellipse: opacity of the farthest photo, 0..255", {Ellipse},
          [](TCollageset& s, int v) { s.invdeep = v; }, 0, 255),
      DoubleField(
          "cx", "ellipse centre / room vanishing point, fraction of the width, 0..1",
          {Ellipse, Room}, [](TCollageset& s, double v) { s.cx = v; }, 0, 1),
      DoubleField(
          "cy", "ellipse centre / room vanishing point, fraction of the height, 0..1",
          {Ellipse, Room}, [](TCollageset& s, double v) { s.cy = v; }, 0, 1),
      DoubleField(
          "ugmax", "ellipse start angle, radians", {Ellipse},
          [](TCollageset& s, double v) { s.ugmax = v; }, -100, 100),
      DoubleField(
          "picsc", "ellipse size as a fraction of the canvas, 0.1..1", {Ellipse},
          [](TCollageset& s, double v) { s.picsc = v; }, 0.1, 1),
      IntField(
          "x1", "way: far edge left end, % of the width", {Way},
          [](TCollageset& s, int v) { s.x1 = v; }, 0, 100),
      IntField(
          "y1", "way: far edge height, % of the height", {Way},
          [](TCollageset& s, int v) { s.y1 = v; }, 0, 100),
      IntField(
          "w1", "way: far edge width, % of the width", {Way},
          [](TCollageset& s, int v) { s.w1 = v; }, 0, 100),
      IntField(
          "x2", "way: near edge left end, % of the width", {Way},
          [](TCollageset& s, int v) { s.x2 = v; }, 0, 100),
      IntField(
          "y2", "way: near edge height, % of the height", {Way},
          [](TCollageset& s, int v) { s.y2 = v; }, 0, 100),
      IntField(
          "w2", "way: near edge width, % of the width", {Way},
          [](TCollageset& s, int v) { s.w2 = v; }, 0, 100),
      IntField(
          "ringcnt", "sun: photos per ray, 1..10", {Sun},
          [](TCollageset& s, int v) { s.ringcnt = int16_t(v); }, 1, 10),
      IntField(
          "raycnt", "sun: number of rays, 1..24", {Sun},
          [](TCollageset& s, int v) { s.raycnt = int16_t(v); }, 1, 24),
      DoubleField(
          "ug", "sun: turn of the rays in degrees, 0..360; spiral: start angle in radians",
          {Sun, Spiral}, [](TCollageset& s, double v) { s.ug = v; }, -1000, 1000),
      BoolField("isrot", "sun, spiral: turn photos along the layout, 0 or 1", {Sun, Spiral},
                [](TCollageset& s, bool v) { s.isrot = v; }),
      DoubleField(
          "drad", "spiral: step factor, 0.01..0.1", {Spiral},
          [](TCollageset& s, double v) { s.drad = v; }, 0, 1),
      BoolField("optimal", "spiral: go on until the spiral leaves the canvas, 0 or 1", {Spiral},
                [](TCollageset& s, bool v) { s.OptimalPhotoForSpiral = v; }),
      DoubleField(
          "avug", "chaos: base tilt in degrees, -180..180", {Haos},
          [](TCollageset& s, double v) { s.avug = v; }, -180, 180),
      DoubleField(
          "dug", "chaos: tilt spread in degrees, 0..180", {Haos},
          [](TCollageset& s, double v) { s.dug = v; }, 0, 180),
      DoubleField(
          "dpos", "chaos: position scatter, fraction of the canvas, 0..1", {Haos},
          [](TCollageset& s, double v) { s.dpos = v; }, 0, 1),
  };
  return rows;
}

}  // namespace tessello::cli
