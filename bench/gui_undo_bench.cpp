// Editing a large collage: how long a caption takes from a keystroke in the text panel to the
// repainted view, and how much memory the undo history holds.
//   1. A 7800 x 5200 canvas with 400 photo layers and one caption of 200 pixels: one key typed
//      into the caption's text box, timed to the end of the repaint that shows it (the panel
//      waits 100 ms after the last key by design; the work after that is shown apart).
//   2. 100 undo steps of photo moves, then one rebuild of the 400 photos: the pixels each holds.
// Usage: gui_undo_bench PHOTO_FOLDER [KEYS]   (QT_QPA_PLATFORM=offscreen by default)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/layer_photo.h"
#include "core/support/settings_store.h"
#include "core/undo/layer_edits.h"
#include "core/undo/undo_history.h"
#include "gui/canvas/canvas_view.h"
#include "gui/mainwindow/commands/collage_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/photo_page.h"
#include "gui/mainwindow/pages/text_page.h"
#include "gui/photos/photo_list_model.h"
#include "large_grid.h"
#include "window_bench.h"

using namespace tessello;

namespace {

long RssKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

std::size_t PixelBytes(const Layer& layer) {
  return std::size_t(layer.bitmap.Width()) * std::size_t(layer.bitmap.Height()) * 4;
}

void TypingLatency(MainWindow& form, int keys) {
  TextPage& page = form.TextSheet();
  form.ShowPanelPage(3);
  page.onAddTextClicked();
  auto* caption = dynamic_cast<TextLayer*>(form.Selection());
  auto* edit = page.findChild<QLineEdit*>("TextEdit");
  edit->setText("Summer");
  page.FlushPendingUpdate();
  // 200-pixel letters.
  caption->FontHeight = 200;
  form.SetSelection(nullptr);
  form.SetSelection(caption);
  edit->setText("Summer");
  page.FlushPendingUpdate();
  std::vector<double> total, work;
  for (int i = 0; i < keys; ++i) {
    QElapsedTimer clock;
    clock.start();
    const int key = Qt::Key_A + i % 26;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar('a' + i % 26)));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar('a' + i % 26)));
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
    while (page.UpdateTextTimer().isActive())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer after;
    after.start();
    // The update has run (the caption is drawn again); the view repaints the parts it marked.
    QCoreApplication::processEvents();
    work.push_back(double(after.nsecsElapsed()) / 1e6);
    total.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(total.begin(), total.end());
  std::sort(work.begin(), work.end());
  std::printf("caption %dx%d px (font height %d) on 7800x5200 with %d layers, %d keys\n",
              caption->w, caption->h, caption->FontHeight, form.Layers().Count(), keys);
  std::printf("  key to repainted view: median %.1f ms, worst %.1f ms (100 ms of it the delay)\n",
              total[total.size() / 2], total.back());
  std::printf("  repaint of the marked parts after the redraw: median %.1f ms\n",
              work[work.size() / 2]);
}

void HistoryMemory(MainWindow& form) {
  UndoHistory& history = form.History();
  history.Clear();
  const LayerStack& stack = form.Layers();
  const long rss0 = RssKb();
  for (int i = 0; i < 100; ++i) {
    Layer* photo = stack.At(i % stack.Count());
    if (photo->Kind() != LayerKind::Image) photo = stack.At(0);
    UndoHistory::Change change = history.Begin(*photo, false);
    photo->location.left += 10;
    photo->location.right += 10;
    history.Commit(std::move(change));
  }
  std::size_t held = 0;
  for (int i = 0; i < history.Stack().count(); ++i)
    held += PixelBytes(static_cast<const LayerStateEdit*>(history.Stack().command(i))->Kept());
  std::printf("100 photo moves: %d steps, %.2f MB of pixels held, RSS %+ld kB\n",
              history.Stack().count(), Mb(double(held)), RssKb() - rss0);

  std::size_t shown = 0;
  for (int i = 0; i < stack.Count(); ++i) shown += PixelBytes(*stack.At(i));
  const long rss1 = RssKb();
  QElapsedTimer clock;
  clock.start();
  form.CollageMenu().BuildCollage();
  const double buildMs = double(clock.nsecsElapsed()) / 1e6;
  const auto* rebuild =
      dynamic_cast<const RebuildEdit*>(history.Stack().command(history.Stack().count() - 1));
  std::size_t kept = 0;
  int withPixels = 0;
  for (const auto& layer : rebuild->Kept()) {
    kept += PixelBytes(*layer);
    withPixels += layer->bitmap.Empty() ? 0 : 1;
  }
  std::printf(
      "rebuild of %d layers (%.0f ms): the step keeps %zu layers, %d with pixels, "
      "%.2f MB of pixels (the layers shown hold %.1f MB); RSS %+ld kB\n",
      stack.Count(), buildMs, rebuild->Kept().size(), withPixels, Mb(double(kept)),
      Mb(double(shown)), RssKb() - rss1);
  clock.restart();
  history.Stack().undo();
  std::printf("  undoing the rebuild (reading the 400 photos again): %.0f ms\n",
              double(clock.nsecsElapsed()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchHome home;
  QApplication app(argc, argv);
  const QStringList photos =
      bench::PhotosFromArguments(argc, argv, "gui_undo_bench PHOTO_FOLDER [KEYS]");
  if (photos.isEmpty()) return 2;
  const int keys = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
  bench::BenchWindow window(QSize(1400, 900));
  MainWindow& form = window.form;
  bench::MakeLargeGrid(form, photos);
  form.CollageMenu().BuildCollage();
  std::printf("built %d layers\n", form.Layers().Count());
  TypingLatency(form, keys);
  HistoryMemory(form);
  return 0;
}
