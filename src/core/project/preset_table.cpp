#include <QFileInfo>
#include <algorithm>

#include "core/ini/ini_file.h"
#include "core/project/presets.h"

namespace tessello {

Tformats DefaultPreset() {
  Tformats f;
  f.name = QStringLiteral("Default");
  f.w = 1600;
  f.h = 1200;
  f.razreshenie = 300;
  f.orientation = 0;
  f.units = QStringLiteral("px");
  return f;
}

std::vector<Tformats> LoadPresets(const QString& path) {
  if (!QFileInfo(path).isFile()) return {DefaultPreset()};
  IniFile ini;
  // An unreadable table is no reason to refuse a new project: the built-in format serves.
  if (!ini.Load(path).ok()) return {DefaultPreset()};
  // A file without a count (or with a silly one) would ask for no presets at all; the wizard
  // always needs one to start from.
  const int n = ini.ReadInteger(QStringLiteral("count"), QStringLiteral("n"), -1);
  if (n <= 0) return {DefaultPreset()};
  std::vector<Tformats> table;
  // Sections beyond those present only repeat the defaults; keep the table to a sane size.
  const int count = std::min(n, 1000);
  table.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const QString s = QStringLiteral("param") + QString::number(i);
    Tformats f;
    f.name = ini.ReadString(s, QStringLiteral("name"), QStringLiteral("style"));
    f.w = ini.ReadInteger(s, QStringLiteral("width"), 640);
    f.h = ini.ReadInteger(s, QStringLiteral("height"), 480);
    f.razreshenie = ini.ReadInteger(s, QStringLiteral("dpi"), 96);
    f.orientation = std::uint8_t(ini.ReadInteger(s, QStringLiteral("orientation"), 0));
    f.units = ini.ReadString(s, QStringLiteral("unit"), QStringLiteral("px"));
    table.push_back(f);
  }
  return table;
}

}  // namespace tessello
