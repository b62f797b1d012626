// Writes the editor's settings store the way the main window does when it closes (the recent
// projects, the window's layout, the photo picker's window and folder), round after round, so the
// settings writer can be tried against kills, a full disk and a read-only folder without a
// window. The store is the user's own (~/.config/Varnholt Labs/Tessello.conf, honouring HOME and
// XDG_CONFIG_HOME); every round writes the same values, chosen by VARIANT, so the file is either
// the one before the run or that variant's.
// Usage: tessello_settings_writer VARIANT ROUNDS
#include <QCoreApplication>
#include <cstdio>

#include "core/project/file_settings_store.h"
#include "core/project/recent_projects.h"

namespace {

// One round's values: what a window closed after opening ten projects would write.
tessello::Status WriteRound(tessello::FileSettingsStore& store, int variant) {
  tessello::RecentProjects recent;
  tessello::LoadMainWindowValues(store, &recent);
  for (int i = 0; i < tessello::RecentProjects::kMaxEntries; ++i)
    recent.Add(QStringLiteral("/home/user/Collages/variant %1/album %2.tslo").arg(variant).arg(i));
  tessello::MainWindowGeometry g;
  g.width = 1000 + variant, g.height = 700 + variant, g.left = variant, g.top = 2 * variant;
  g.state = static_cast<int>(tessello::WindowState::Normal);
  if (tessello::Status s = tessello::SaveMainWindowValues(store, recent, g); !s.ok()) return s;
  return tessello::SavePickerValues(store, 0, 800 + variant, 600 + variant,
                                    QStringLiteral("/home/user/Pictures/%1").arg(variant));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  bool variantOk = false, roundsOk = false;
  const int variant = args.size() == 3 ? args[1].toInt(&variantOk) : 0;
  const int rounds = args.size() == 3 ? args[2].toInt(&roundsOk) : 0;
  if (!variantOk || !roundsOk || rounds < 1) {
    std::fputs("usage: tessello_settings_writer VARIANT ROUNDS\n", stderr);
    return 2;
  }
  tessello::FileSettingsStore store(tessello::FileSettingsStore::DefaultPath());
  for (int i = 0; i < rounds; ++i) {
    if (const tessello::Status s = WriteRound(store, variant); !s.ok()) {
      std::fprintf(stderr, "%s\n", qUtf8Printable(s.text()));
      return 1;
    }
  }
  return 0;
}
