/*
 * Drives the mask forms through mouse events and a ScriptedUi, saving window grabs under /tmp for
 * a look and timing drags. The Editor test drags a heart-shaped stroke over the viewport, clicks
 * the brush, adds the text "LOVE" and zooms to 400%, grabbing after each step. The Speed test
 * prints how long one move plus repaint takes at three zooms.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QTest>
#include <QLineEdit>
#include <cmath>
#include "gui/canvas/canvas_view.h"
#include "gui/canvas/zoom_bar.h"
#include "gui/fakes/scripted.h"
#include "gui/masks/mask_editor_form.h"
#include "gui/masks/mask_form.h"
#include "gui/masks/mask_text_panel.h"
#include "core/support/app_folders.h"
#include "core/imageio/picture_writer.h"

namespace tessello {
TEST(Shot, Editor) {
  testing::ScriptedUi ui;
  TMskForm form(&ui);
  form.show();
  (void)!QTest::qWaitForWindowExposed(&form);
  QTest::qWait(100);
  // Maps a canvas pixel's centre to a viewport point: the canvas's on-screen origin plus (pixel +
  // 0.5) times the zoom. For example, with the origin at (10, 20) and zoom 2, pixel (400, 280)
  // maps to (811, 581).
  auto screen = [&](QPointF c) {
    QRectF r = form.Image32()->CanvasScreenRect();
    double z = form.Image32()->Zoom();
    return QPoint(int(r.x() + (c.x() + 0.5) * z), int(r.y() + (c.y() + 0.5) * z));
  };
  auto* vp = form.Image32()->viewport();
  // heart
  std::vector<QPointF> pts;
  // Uses 201 points, so the last (t = 2π) equals the first and the stroke closes.
  for (int i = 0; i <= 200; ++i) {
    double t = i * 2 * M_PI / 200;
    double x = 16 * std::pow(std::sin(t), 3);
    double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve spans about ±16 units, so scaling by 16 keeps it within ±256 pixels of (400, 280).
    // Y is subtracted because screen y grows downward.
    pts.push_back(QPointF(400 + x * 16, 280 - y * 16));
  }
  QTest::mousePress(vp, Qt::LeftButton, {}, screen(pts[0]));
  for (auto p : pts) QTest::mouseMove(vp, screen(p));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, screen(pts.back()));
  form.findChild<QAbstractButton*>("BrushButton")->click();
  QTest::mouseClick(vp, Qt::LeftButton, {}, screen(QPointF(400, 300)));
  form.grab().save("/tmp/shot_editor_heart.png");
  SaveMaskBitmap(form.Canvas(), "/tmp/heart_mask.bmp");
  form.findChild<QAbstractButton*>("TextButton")->click();
  form.TextPanel()->TextEdit()->setText("LOVE");
  QTest::qWait(250);
  form.grab().save("/tmp/shot_editor_text.png");
  form.ZoomBar()->ScaleEdit()->setText("400%");
  QTest::qWait(50);
  form.grab().save("/tmp/shot_editor_zoom.png");
}
TEST(Shot, Browser) {
  testing::ScriptedUi ui;
  TMaskForm form(QStringLiteral(TESSELLO_DATA_DIR "/../build/asan/bin/"), UserDataFolder(), &ui);
  form.show();
  (void)!QTest::qWaitForWindowExposed(&form);
  QTest::qWait(1500);
  form.grab().save("/tmp/shot_browser.png");
}
}
#include <QElapsedTimer>
namespace tessello {
TEST(Shot, Speed) {
  testing::ScriptedUi ui;
  for (const char* zoom : {"100%", "500%", "30%"}) {
    TMskForm form(&ui);
    form.resize(1300, 900);
    form.show();
    (void)!QTest::qWaitForWindowExposed(&form);
    form.findChild<QAbstractButton*>("Scale100Button")->click();
    form.ZoomBar()->ScaleEdit()->setText(zoom);
    QApplication::processEvents();
    auto* vp = form.Image32()->viewport();
    QElapsedTimer t;
    t.start();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(100, 100));
    for (int i = 0; i < 1000; ++i) {
      // The moves wrap within a 900×600 area starting at (100, 100).
      QTest::mouseMove(vp, QPoint(100 + (i * 7) % 900, 100 + (i * 3) % 600));
      vp->repaint();
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 100));
    // nsecsElapsed / 1e6 gives milliseconds, and dividing by the 1000 moves gives the time per
    // move.
    printf("zoom %s: %.3f ms per move+paint\n", zoom, t.nsecsElapsed() / 1e6 / 1000);
  }
}
}
