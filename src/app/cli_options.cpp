#include "app/cli_options.h"

namespace tessello::cli {

const std::vector<StyleRow>& Styles() {
  static const std::vector<StyleRow> rows = {
      {"index", collage_type::Index},
  };
  return rows;
}

FieldRow IntField(const char* name, const char* help, std::vector<int> types,
                  std::function<void(TCollageset&, int)> store, int min, int max) {
  return {name, help, std::move(types),
          [=](TCollageset& s, const QString& text, QString* error) {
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
  return {name, help, std::move(types),
          [=](TCollageset& s, const QString& text, QString* error) {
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
  return {name, help, std::move(types),
          [=](TCollageset& s, const QString& text, QString* error) {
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
  static const std::vector<FieldRow> rows = {
      IntField("rows", "photos across, 1..25", grid, [](TCollageset& s, int v) { s.rows = int16_t(v); }, 1, 25),
      IntField("cols", "photos down, 1..25", grid, [](TCollageset& s, int v) { s.cols = int16_t(v); }, 1, 25),
      IntField("ofsx", "horizontal gap, 0..15 (x 0.2 % of the width)", grid,
               [](TCollageset& s, int v) { s.ofsx = v; }, 0, 15),
      IntField("ofsy", "vertical gap, 0..15 (x 0.2 % of the height)", grid,
               [](TCollageset& s, int v) { s.ofsy = v; }, 0, 15),
      BoolField("doubled", "keep photo proportions, 0 or 1", grid,
                [](TCollageset& s, bool v) { s.doubled = v; }),
      BoolField("centerphoto", "one large photo in the middle, 0 or 1", grid,
                [](TCollageset& s, bool v) { s.CenterPhoto = v; }),
  };
  return rows;
}

}  // namespace tessello::cli
