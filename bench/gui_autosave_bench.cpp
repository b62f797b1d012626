// How long one autosave round holds up the window: a 400-photo collage (7800 x 5200, one layer per
// photo) is modified, and the autosave timer's round is timed on the window's thread, in wall and
// in that thread's own CPU time (the machine may be shared), apart from the background write it
// starts. The goal is 50 ms of the window's time.
// Usage: gui_autosave_bench PHOTO_FOLDER [ROUNDS]   (QT_QPA_PLATFORM=offscreen by default)
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/project/settings_store.h"
#include "gui/mainwindow/autosave_keeper.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "large_grid.h"
#include "window_bench.h"

using namespace tessello;

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The window thread's context switches: voluntary ones are waits (a lock, the disk), involuntary
// ones the machine taking the processor away.
std::pair<long, long> Switches() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return {u.ru_nvcsw, u.ru_nivcsw};
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchHome home;
  QApplication app(argc, argv);
  const QStringList photos =
      bench::PhotosFromArguments(argc, argv, "gui_autosave_bench PHOTO_FOLDER [ROUNDS]");
  if (photos.isEmpty()) return 2;
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  bench::BenchWindow window(QSize(1400, 900));
  MainWindow& form = window.form;
  bench::MakeLargeGrid(form, photos);
  form.CollageMenu().BuildCollage();
  AutosaveKeeper& keeper = form.Autosave();
  std::vector<double> wall, cpu, write;
  long waits = 0, preempted = 0;
  for (int i = 0; i < rounds; ++i) {
    form.Document().Modified = true;
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ThreadCpuMs();
    const auto switches0 = Switches();
    keeper.Tick();
    const auto switches1 = Switches();
    cpu.push_back(ThreadCpuMs() - cpu0);
    wall.push_back(double(clock.nsecsElapsed()) / 1e6);
    waits += switches1.first - switches0.first;
    preempted += switches1.second - switches0.second;
    const Status written = keeper.Session().Wait();
    write.push_back(double(clock.nsecsElapsed()) / 1e6);
    if (!written.ok()) {
      std::fprintf(stderr, "the autosave failed: %s\n", qPrintable(written.text()));
      return 1;
    }
  }
  std::printf("autosave of %d layers (%lld bytes), %d rounds\n", form.Layers().Count(),
              QFileInfo(keeper.Session().File()).size(), rounds);
  std::printf("  window thread per round: median %.1f ms wall, %.1f ms CPU; worst %.1f ms wall\n",
              bench::Median(wall), bench::Median(cpu), *std::max_element(wall.begin(), wall.end()));
  std::printf("  window thread's switches in all rounds: %ld waits, %ld taken by the machine\n",
              waits, preempted);
  std::printf("  round until the file is on disk (background write): median %.1f ms\n",
              bench::Median(write));
  keeper.Discard();
  return 0;
}
