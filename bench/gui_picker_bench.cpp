// The photo picker opening a large folder: how long until the first screen of thumbnails shows,
// with an empty thumbnail cache and with a filled one, then how long the end of the folder takes
// once the view jumps there, and the longest time the UI thread went without turning its event
// loop meanwhile (a zero-interval timer fires on every turn). The thumbnails in the disk cache
// afterwards show that what was scrolled past was not made.
// Usage: gui_picker_bench FOLDER [RUNS [WIDTHxHEIGHT]]   (QT_QPA_PLATFORM=offscreen by default;
// the window has its first-run size of 886 x 511 unless given)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "core/imageio/picture_format.h"
#include "core/imageio/thumbnail_cache.h"
#include "core/support/settings_store.h"
#include "gui/photos/photo_picker_dialog.h"
#include "gui/photos/thumbnail_source.h"
#include "gui/photos/thumbnail_view.h"

using namespace tessello;

namespace {

struct Figures {
  double listingMs = 0;  // choosing the folder: listing it and filling the browser
  double firstScreenMs = 0;
  double firstTileMs = -1;  // the first thumbnail of the folder on screen
  double longestGapMs = 0;
  // The most CPU time the UI thread spent in one turn: the gap without the time the machine gave
  // to other threads (on a busy machine a gap is mostly waiting for a core).
  double longestTurnCpuMs = 0;
  int visible = 0;
  // Then the view jumps to the end of the folder: until its screen shows.
  double lastScreenMs = 0;
  int cached = 0;  // thumbnails in the disk cache afterwards
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The paths of the browser's items that lie in its visible area.
QSet<QString> VisiblePaths(const PhotoPickerDialog& form) {
  QSet<QString> out;
  ThumbnailView* view = form.ImageBrowser();
  const QRect area = view->viewport()->rect();
  for (int i = 0; i < form.BrowserModel()->Count(); ++i) {
    const QModelIndex ix = form.BrowserModel()->index(i);
    if (view->visualRect(ix).intersects(area)) out << form.BrowserModel()->At(i).path;
  }
  return out;
}

QSize g_windowSize;

Figures OpenFolder(const QString& folder) {
  ThumbnailSource& source = ThumbnailSource::Shared();
  source.ClearMemory();
  MemorySettingsStore store;
  PhotoPickerDialog form(&store);
  if (g_windowSize.isValid()) form.resize(g_windowSize);
  form.show();
  QCoreApplication::processEvents();

  Figures f;
  QElapsedTimer clock, turn;
  double turnCpu = ThreadCpuMs();
  QTimer idle;
  idle.setInterval(0);
  QObject::connect(&idle, &QTimer::timeout, [&] {
    f.longestGapMs = std::max(f.longestGapMs, turn.nsecsElapsed() / 1e6);
    const double cpu = ThreadCpuMs();
    f.longestTurnCpuMs = std::max(f.longestTurnCpuMs, cpu - turnCpu);
    turnCpu = cpu;
    turn.restart();
  });
  QSet<QString> waiting;
  bool listed = false;
  // Disconnected before the figures' variables go.
  const QMetaObject::Connection arrivals =
      QObject::connect(&source, &ThumbnailSource::Ready, [&](const QString& path) {
        if (f.firstTileMs < 0 && waiting.contains(path)) f.firstTileMs = clock.nsecsElapsed() / 1e6;
        waiting.remove(path);
      });
  clock.start();
  turn.start();
  idle.start();
  // The folder is chosen from inside the event loop, as a click in the tree would.
  QTimer::singleShot(0, [&] {
    QElapsedTimer listing;
    listing.start();
    form.SelectFolder(folder);
    form.ImageBrowser()->viewport()->repaint();
    f.listingMs = listing.nsecsElapsed() / 1e6;
    waiting = VisiblePaths(form);
    f.visible = int(waiting.size());
    listed = true;
  });
  while (!listed || !waiting.isEmpty()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clock.elapsed() > 300000) break;
  }
  f.firstScreenMs = clock.nsecsElapsed() / 1e6;
  // The end of the folder, as the End key takes the user there: what lay between is not made.
  QElapsedTimer jump;
  jump.start();
  form.ImageBrowser()->scrollToBottom();
  form.ImageBrowser()->viewport()->repaint();
  waiting = VisiblePaths(form);
  while (!waiting.isEmpty()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (jump.elapsed() > 300000) break;
  }
  f.lastScreenMs = jump.nsecsElapsed() / 1e6;
  idle.stop();
  QObject::disconnect(arrivals);
  source.WaitForIdle();
  f.cached = int(QDir(ThumbnailCacheFolder() + "/normal").entryList(QDir::Files).size());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir cache;
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: gui_picker_bench FOLDER [RUNS [WIDTHxHEIGHT]]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  if (argc > 3) {
    const QStringList wh = QString::fromLatin1(argv[3]).split('x');
    if (wh.size() == 2) g_windowSize = QSize(wh[0].toInt(), wh[1].toInt());
  }
  const int files = int(PictureFilesIn(folder, FolderOrder::ByName).size());
  std::printf("%d pictures in %s; thumbnail cache in a fresh %s\n", files, argv[1],
              qPrintable(cache.path()));
  auto report = [](const char* what, const Figures& f) {
    std::printf(
        "%-6s listing %6.1f ms, first tile %8.1f ms, first screen (%d thumbnails) %8.1f ms, last "
        "screen %8.1f ms, longest UI-thread gap %6.1f ms (its longest turn %5.1f ms of CPU), "
        "thumbnails in the disk cache %d\n",
        what, f.listingMs, f.firstTileMs, f.visible, f.firstScreenMs, f.lastScreenMs,
        f.longestGapMs, f.longestTurnCpuMs, f.cached);
  };
  // The first window a process paints loads its fonts and icons; the editor has done that long
  // before the picker opens, so it is kept out of the figures.
  QTemporaryDir nothing;
  OpenFolder(nothing.path());
  report("cold", OpenFolder(folder));
  for (int i = 0; i < runs; ++i) report("warm", OpenFolder(folder));
  return 0;
}
