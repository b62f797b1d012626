// The mask editor's pen on its blank 800 x 600 canvas, as a hand moves it: for each zoom, a
// stroke of pointer moves sent to the view, each followed by the repaint it asks for, and the
// time from the move to the painted view (median, 99th percentile, longest; and the time the
// UI thread itself ran, which other processes on a shared machine do not inflate). A move every 8
// ms is what a fast hand with a 125 Hz mouse gives; a move that takes less never lags the pointer.
// Usage: gui_mask_editor_bench [MOVES [PEN_WIDTH]]   (QT_QPA_PLATFORM=offscreen by default)
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine/ui_host.h"
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/controls/slim_track_bar.h"
#include "gui/masks/mask_editor_dialog.h"

using namespace tessello;

namespace {

// The pen asks nothing; a question would be a fault of the benchmark.
struct Figures {
  double medianMs = 0, p99Ms = 0, maxMs = 0;
  double cpuMedianMs = 0, cpuP99Ms = 0;
};

// The time this thread spent running: on a shared machine the wall clock also counts the time
// other processes had the processor.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The median and the 99th percentile of a set of times, which it sorts.
std::pair<double, double> MedianAndP99(std::vector<double>& ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))]};
}

void SendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
  QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

// A stroke of `moves` pointer moves along a circle through the visible part of the canvas,
// 6 screen pixels apart (a brisk hand), each move painted before the next.
Figures Stroke(MaskEditorDialog& editor, int moves) {
  CanvasView* view = editor.View();
  QWidget* port = view->viewport();
  const QRectF visible = view->CanvasScreenRect().intersected(QRectF(port->rect()));
  const QPointF centre = visible.center();
  const double radius = std::max(4.0, std::min(visible.width(), visible.height()) * 0.4);
  const double step = 6.0 / radius;  // radians per move
  auto at = [&](int i) {
    return centre + QPointF(radius * std::cos(i * step), radius * std::sin(i * step));
  };
  std::vector<double> ms, cpu;
  ms.reserve(size_t(moves));
  cpu.reserve(size_t(moves));
  SendMouse(port, QEvent::MouseButtonPress, at(0), Qt::LeftButton);
  port->repaint();
  QElapsedTimer clock;
  for (int i = 1; i <= moves; ++i) {
    clock.start();
    const double cpuStart = ThreadCpuMs();
    SendMouse(port, QEvent::MouseMove, at(i), Qt::LeftButton);
    port->repaint();  // paints the region the move marked dirty
    ms.push_back(clock.nsecsElapsed() / 1e6);
    cpu.push_back(ThreadCpuMs() - cpuStart);
  }
  SendMouse(port, QEvent::MouseButtonRelease, at(moves), Qt::NoButton);
  QCoreApplication::processEvents();
  Figures f;
  std::tie(f.medianMs, f.p99Ms) = MedianAndP99(ms);
  f.maxMs = ms.back();
  std::tie(f.cpuMedianMs, f.cpuP99Ms) = MedianAndP99(cpu);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  const int moves = argc > 1 ? std::max(10, atoi(argv[1])) : 500;
  const int width = argc > 2 ? std::clamp(atoi(argv[2]), 1, 100) : 20;
  SilentUiHost ui(MsgResult::No);
  MaskEditorDialog editor(&ui);
  editor.resize(1040, 720);
  editor.show();
  QCoreApplication::processEvents();
  editor.findChild<SlimTrackBar*>("PenWidthBar")->setValue(width);
  std::printf("%d pointer moves per stroke, pen %d px, view %dx%d, canvas 800x600\n", moves, width,
              editor.View()->viewport()->width(), editor.View()->viewport()->height());
  struct Zoom {
    const char* name;
    const char* percent;  // typed into the percent field; none for fitting
  };
  for (const Zoom z : {Zoom{"fit", nullptr}, Zoom{"1%", "1"}, Zoom{"25%", "25"},
                       Zoom{"100%", "100"}, Zoom{"300%", "300"}, Zoom{"500%", "500"}}) {
    if (z.percent)
      editor.Zoom()->ScaleEdit()->setText(QString::fromLatin1(z.percent));
    else
      editor.findChild<QAbstractButton*>("FitButton")->click();
    QCoreApplication::processEvents();
    Stroke(editor, 20);  // warm-up: fonts, caches, the first paint at this zoom
    const Figures f = Stroke(editor, moves);
    std::printf(
        "zoom %-5s (%5.1f %%): per move wall median %6.3f ms, 99th pct %6.3f ms, longest "
        "%6.3f ms; CPU median %6.3f ms, 99th pct %6.3f ms\n",
        z.name, editor.View()->Zoom() * 100.0, f.medianMs, f.p99Ms, f.maxMs, f.cpuMedianMs,
        f.cpuP99Ms);
  }
  return 0;
}
