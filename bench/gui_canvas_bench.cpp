// How fluid the canvas is on a large collage, through real mouse and key events sent to the real
// window (offscreen):
//   1. A 7800 x 5200 canvas with 4,500 photo layers (75 x 60 cells of real photos): one photo
//      dragged, each step timed from the mouse move to the end of the repaint it causes (the first
//      step, which makes the pictures of the layers below and above, shown apart); zoom steps in
//      and out; scroll steps.
//   2. The same canvas with 400 photo layers and a caption of 46 letters of 200 pixels with outline
//      and shadow: a key typed into the caption's text box, timed to the end of the repaint that
//      shows it, with and without the panel's 100 ms wait after the last key; then the caption's
//      drawing alone, in strips on the raster threads, on one thread, and as one whole path (the
//      plain drawing the strips replaced).
// Wall time and the thread's CPU time are both given: on a shared machine the CPU time is the
// steadier figure.
// Usage: gui_canvas_bench PHOTO_FOLDER [STEPS]   (QT_QPA_PLATFORM=offscreen by default)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "core/layers/image_layer.h"
#include "core/layers/text_layer.h"
#include "core/project/settings_store.h"
#include "core/raster/parallel.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/pages/text_page.h"
#include "large_grid.h"
#include "support/caption_reference.h"
#include "window_bench.h"

using namespace tessello;

namespace {

double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

struct Times {
  std::vector<double> wall, cpu;
  // Runs the step and the repaints it causes, and records both clocks.
  void Measure(const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ThreadCpuMs();
    step();
    QCoreApplication::processEvents();
    cpu.push_back(ThreadCpuMs() - cpu0);
    wall.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  static double Pick(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
  }
  void Print(const char* what) const {
    std::printf("%-40s wall median %7.2f ms  p95 %7.2f ms | CPU median %7.2f ms  p95 %7.2f ms\n",
                what, Pick(wall, 0.5), Pick(wall, 0.95), Pick(cpu, 0.5), Pick(cpu, 0.95));
  }
};

// Counts the repaints of a widget, so a figure is known to include one.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The photos decoded once at the cell's size; the layers share them as copies.
std::vector<Bitmap32> CellPictures(const QStringList& photos, int w, int h) {
  std::vector<Bitmap32> out;
  for (const QString& file : photos.mid(0, 24)) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    reader.setScaledSize(QSize(w, h));
    const QImage img = reader.read();
    if (img.isNull()) continue;
    Bitmap32 b = Bitmap32::FromImage(img.convertToFormat(QImage::Format_ARGB32));
    b.drawMode = DrawMode::Blend;
    out.push_back(std::move(b));
  }
  return out;
}

// cols x rows photo layers over a 7800 x 5200 white canvas, each a little inside its cell.
void MakeCanvas(MainWindow& form, const QStringList& photos, int cols, int rows) {
  form.SetSelection(nullptr);
  form.Layers().Clear();
  const float cw = 7800.0f / float(cols), ch = 5200.0f / float(rows);
  const std::vector<Bitmap32> pictures = CellPictures(photos, int(cw) - 6, int(ch) - 6);
  for (int i = 0; i < cols * rows; ++i) {
    auto layer = std::make_unique<ImageLayer>();
    layer->bitmap = pictures[size_t(i) % pictures.size()];
    const float x = float(i % cols) * cw + 3, y = float(i / cols) * ch + 3;
    layer->location = {x, y, x + cw - 6, y + ch - 6};
    form.Layers().Add(std::move(layer));
  }
  form.Canvas().SetSize(7800, 5200, 0xFFFFFFFFu);
  form.CanvasChanged();
  form.UpdateMainControls();
  form.Zoom()->FitToWindow();
  QCoreApplication::processEvents();
}

void SendMouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

void DragZoomScroll(MainWindow& form, const QStringList& photos, int steps) {
  MakeCanvas(form, photos, 75, 60);
  CanvasView* view = form.View();
  QWidget* vp = view->viewport();
  std::printf("%d layers on 7800x5200, view %dx%d at zoom %.3f\n", form.Layers().Count(),
              vp->width(), vp->height(), double(view->Zoom()));
  PaintCounter counter;
  vp->installEventFilter(&counter);
  Layer* photo = form.Layers().At(form.Layers().Count() / 2 + 37);
  form.SelectLayer(photo);
  // Out of fit mode, so a scroll bar coming or going does not change the zoom. At the fit zoom a
  // photo is a few pixels wide and a press on it takes a handle: dragged from where it can move.
  form.Zoom()->ZoomToActualSize();
  for (float zoom : {0.25f, 0.5f}) {
    view->SetZoom(zoom);
    // The photo in the middle of the view.
    const QRectF at = view->ToScreen(photo->location);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() +
                                          int(at.center().x()) - vp->width() / 2);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + int(at.center().y()) -
                                        vp->height() / 2);
    QCoreApplication::processEvents();
    const QPoint from = view->ToScreen(photo->location).center().toPoint();
    Times first, drag;
    counter.paints = 0;
    SendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
      // Back and forth across a few cells.
      const QPoint to = from + QPoint((i * 7) % 120 - 60, (i * 5) % 80 - 40);
      (i == 1 ? first : drag).Measure([&] {
        SendMouse(vp, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      });
    }
    const int paints = counter.paints;
    Times release;
    release.Measure([&] { SendMouse(vp, QEvent::MouseButtonRelease, from, Qt::LeftButton, {}); });
    std::printf("drag (%s) at zoom %.2f (photo %.0fx%.0f on screen), %d repaints, %d steps:\n",
                view->resizeMark ? "resize" : "move", double(view->Zoom()), at.width(), at.height(),
                paints, steps);
    first.Print("  first step (makes the pictures)");
    drag.Print("  each further step");
    release.Print("  release");
  }
  form.Zoom()->FitToWindow();
  QCoreApplication::processEvents();

  Times zoom;
  for (int i = 0; i < steps / 4; ++i)
    zoom.Measure([&] {
      if (i % 2 == 0)
        form.Zoom()->ZoomIn();
      else
        form.Zoom()->ZoomOut();
    });
  zoom.Print("zoom step (in and out by the button)");

  view->SetZoom(0.5f);
  QCoreApplication::processEvents();
  Times scroll;
  for (int i = 0; i < steps; ++i)
    scroll.Measure([&] {
      QScrollBar* bar = i % 2 ? view->verticalScrollBar() : view->horizontalScrollBar();
      bar->setValue((bar->value() + 60) % std::max(1, bar->maximum()));
    });
  scroll.Print("scroll step at 50 %");
}

// Times one caption drawing: its wall time, the window thread's CPU and the CPU of every thread
// (the strips run side by side on the raster threads).
void MeasureDrawing(const char* what, const std::function<void()>& draw) {
  Times times;
  std::vector<double> all;
  for (int i = 0; i < 7; ++i) {
    const double cpu0 = ProcessCpuMs();
    times.Measure(draw);
    all.push_back(ProcessCpuMs() - cpu0);
  }
  times.Print(what);
  std::printf("%-40s all threads' CPU median %7.2f ms\n", "", Times::Pick(all, 0.5));
}

void CaptionTyping(MainWindow& form, const QStringList& photos, int keys) {
  MakeCanvas(form, photos, 20, 20);
  TextPage& page = form.TextSheet();
  form.ShowPanelPage(3);
  page.onAddTextClicked();
  auto* caption = dynamic_cast<TextLayer*>(form.Selection());
  auto* edit = page.findChild<QLineEdit*>("TextEdit");
  caption->FontHeight = 200;
  form.SetSelection(nullptr);
  form.SetSelection(caption);
  // 45 letters, about 4,000 pixels wide; the keys add a 46th and take it away again, so every
  // update draws the same width.
  edit->setText("Summerabcdefghijklmnopqrstuvwxyzabcdefghijklm");
  page.FlushPendingUpdate();
  QCoreApplication::processEvents();
  Times total, work;
  for (int i = 0; i < keys; ++i) {
    const bool erase = i % 2;
    const int key = erase ? Qt::Key_Backspace : Qt::Key_T;
    const QString ch = erase ? QString() : QStringLiteral("t");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    total.Measure([&] {
      QCoreApplication::sendEvent(edit, &press);
      QCoreApplication::sendEvent(edit, &release);
      while (page.UpdateTextTimer().isActive()) {
        // The panel's wait: time the work after it apart.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      }
    });
    // The same change again, this time timed from the moment the wait ends: how long one
    // update holds the window thread.
    const int undo = erase ? Qt::Key_T : Qt::Key_Backspace;
    const QString undoText = erase ? QStringLiteral("t") : QString();
    QKeyEvent pressBack(QEvent::KeyPress, undo, Qt::NoModifier, undoText);
    QCoreApplication::sendEvent(edit, &pressBack);
    work.Measure([&] { page.FlushPendingUpdate(); });
    QCoreApplication::sendEvent(edit, &press);
    page.FlushPendingUpdate();
  }
  std::printf("caption %dx%d px (font height %d, %d letters) on 7800x5200 with %d layers\n",
              caption->w, caption->h, caption->FontHeight, int(caption->Text.size()),
              form.Layers().Count());
  total.Print("caption: key to repaint, with the wait");
  work.Print("caption: key to repaint, after the wait");
  // The update draws the caption on the window thread (the strips' other bands on the pool), so
  // the window thread is held for the whole of that figure.
  std::printf("%-40s = the window thread held per update\n", "");
  MeasureDrawing("caption: drawing the layer alone", [&] { caption->draw(); });
  const int threads = RasterThreads();
  SetRasterThreads(1);
  MeasureDrawing("caption: drawing it on one thread", [&] { caption->draw(); });
  SetRasterThreads(threads);
  MeasureDrawing("caption: whole-path drawing (the old)",
                 [&] { (void)DrawCaptionWhole(*caption); });
  Times repaint;
  for (int i = 0; i < 5; ++i)
    repaint.Measure([&] { form.View()->UpdateCanvasRect(caption->location); });
  repaint.Print("caption: repainting its rectangle alone");
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchHome home;
  QApplication app(argc, argv);
  const QStringList photos =
      bench::PhotosFromArguments(argc, argv, "gui_canvas_bench PHOTO_FOLDER [STEPS]");
  if (photos.isEmpty()) return 2;
  const int steps = argc > 2 ? std::max(4, atoi(argv[2])) : 100;
  bench::BenchWindow window(QSize(1600, 1000));
  MainWindow& form = window.form;
  DragZoomScroll(form, photos, steps);
  CaptionTyping(form, photos, std::max(10, steps / 5));
  return 0;
}
