// The window's long operations on a saved project, timed in the real window (offscreen): opening
// it, building it again through the path "Обновить" takes, undoing that build and redoing it.
// bench/run_all.sh times "tessello make" of the same project beside it and prints the ratios.
// Usage: gui_build_bench PROJECT [RUNS [CACHE]]   (QT_QPA_PLATFORM=offscreen by default)
// CACHE says what the layer cache holds when each operation starts: "off" (no cache at all),
// "cold" (emptied before each operation, which then writes its layers; the default) or "warm"
// (filled by one untimed round first). The cache's writes left over from one operation are
// waited for before the next starts, untimed.
// Prints two lines per operation, "NAME_ms" (wall) and "NAME_cpu_ms" (the process's CPU time on
// every thread; on a shared machine the steadier figure), each the median of RUNS runs.
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/engine/collage_document.h"
#include "core/layercache/layer_cache.h"
#include "core/support/settings_store.h"
#include "core/undo/undo_history.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "window_bench.h"

using namespace tessello;

namespace {

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1e3 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1e3;
}

struct Times {
  std::vector<double> wall, cpu;
};

void Time(Times& t, const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  const double cpu0 = CpuMs();
  work();
  // What the window still has to show belongs to the operation.
  QCoreApplication::processEvents();
  t.wall.push_back(double(clock.nsecsElapsed()) / 1e6);
  t.cpu.push_back(CpuMs() - cpu0);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchHome home;
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_build_bench PROJECT [RUNS]\n");
    return 2;
  }
  const QString project = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  const QString cacheMode = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("cold");
  if (cacheMode != "off" && cacheMode != "cold" && cacheMode != "warm") {
    std::fprintf(stderr, "CACHE is off, cold or warm\n");
    return 2;
  }
  LayerCache& cache = LayerCache::Instance();
  if (cacheMode == "off") cache.SetLimit(0);
  bench::BenchWindow window(QSize(1400, 900));
  MainWindow& form = window.form;
  UndoHistory& history = form.History();
  Times open, build, written, undo, redo;
  // Before each timed operation: nothing of the last one still running, the cache as asked.
  auto settle = [&] {
    cache.WaitForWrites();
    if (cacheMode == "cold") (void)cache.Clear();
  };
  for (int i = cacheMode == "warm" ? -1 : 0; i < runs; ++i) {
    Times unused;
    const bool timed = i >= 0;
    settle();
    Time(timed ? open : unused, [&] {
      if (!form.Project().LoadCollage(project)) {
        std::fprintf(stderr, "the project did not open\n");
        std::exit(1);
      }
    });
    const int layers = form.Document().layers.Count();
    settle();
    QElapsedTimer sinceBuild;
    sinceBuild.start();
    const double buildCpu0 = CpuMs();
    Time(timed ? build : unused, [&] { form.CollageMenu().BuildCollage(); });
    // The same build until its layers are in the cache as well.
    cache.WaitForWrites();
    if (timed) {
      written.wall.push_back(double(sinceBuild.nsecsElapsed()) / 1e6);
      written.cpu.push_back(CpuMs() - buildCpu0);
    }
    if (form.Document().layers.Count() != layers) {
      std::fprintf(stderr, "the build made %d layers, the project has %d\n",
                   form.Document().layers.Count(), layers);
      return 1;
    }
    settle();
    Time(timed ? undo : unused, [&] { (void)history.Undo(QStringLiteral("Отменить")); });
    settle();
    Time(timed ? redo : unused, [&] { (void)history.Redo(QStringLiteral("Повторить")); });
    form.Document().Modified = false;  // the next open asks nothing
  }
  const std::pair<const char*, const Times*> rows[] = {{"open", &open},
                                                       {"build", &build},
                                                       {"build_written", &written},
                                                       {"undo_build", &undo},
                                                       {"redo_build", &redo}};
  for (const auto& [name, t] : rows)
    std::printf("%s_ms %.0f\n%s_cpu_ms %.0f\n", name, bench::Median(t->wall), name,
                bench::Median(t->cpu));
  return 0;
}
