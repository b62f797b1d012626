/*
 * Tests PreviewWindow. It draws a bitmap keeping its proportions, with black bands around it, and
 * closes on any key press or mouse press. Run opens the window only for a non-empty bitmap, and
 * then frameless and maximised. The helper Shown takes RGB32 screenshots so that pixels compare
 * with qRgb.
 */
#include "gui/dialogs/preview_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tessello {
namespace {

QImage Shown(PreviewWindow& form, QSize size) {
  // The state is cleared so that the resize to the given size takes effect.
  form.setWindowState(Qt::WindowNoState);
  form.resize(size);
  form.show();
  return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A collage wider than the window shows with black bands above and below, a taller one with
// bands left and right; the picture keeps its proportions.
TEST(PreViewForm, FitsWithBlackBands) {
  const struct {
    int w, h;
    QRect expected;  // in an 800 x 600 window
  } cases[] = {{1600, 400, {0, 200, 800, 200}}, {300, 900, {300, 0, 200, 600}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    PreviewWindow form(Bitmap32(c.w, c.h, 0xFFE02020), nullptr);
    const QImage shot = Shown(form, QSize(800, 600));
    ASSERT_EQ(shot.size(), QSize(800, 600));
    EXPECT_EQ(form.PictureRect(), c.expected);
    const QRect r = c.expected;
    EXPECT_EQ(shot.pixel(r.center()), qRgb(0xE0, 0x20, 0x20));
    EXPECT_EQ(shot.pixel(r.topLeft()), qRgb(0xE0, 0x20, 0x20));
    EXPECT_EQ(shot.pixel(r.bottomRight()), qRgb(0xE0, 0x20, 0x20));
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(799, 599), qRgb(0, 0, 0));
    // Which bands are checked depends on whether the picture fills the width or the height.
    if (r.top() > 0) {
      EXPECT_EQ(shot.pixel(400, r.top() - 1), qRgb(0, 0, 0));
      EXPECT_EQ(shot.pixel(400, r.bottom() + 1), qRgb(0, 0, 0));
    } else {
      EXPECT_EQ(shot.pixel(r.left() - 1, 300), qRgb(0, 0, 0));
      EXPECT_EQ(shot.pixel(r.right() + 1, 300), qRgb(0, 0, 0));
    }
  }
}

TEST(PreViewForm, AnyKeyOrClickCloses) {
  // A lone modifier such as Shift closes the window as well.
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_Space), int(Qt::Key_A), int(Qt::Key_Shift)}) {
    SCOPED_TRACE(key);
    PreviewWindow form(Bitmap32(40, 30, 0xFF2040E0), nullptr);
    Shown(form, QSize(200, 100));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &press);
    EXPECT_FALSE(form.isVisible());
  }
  // (100, 50) is on the picture, while (2, 2) lies in the left band: 40 x 30 scaled to height 100
  // is about 133 wide, starting near x = 33.
  for (const QPoint at : {QPoint(100, 50), QPoint(2, 2)}) {
    PreviewWindow form(Bitmap32(40, 30, 0xFF2040E0), nullptr);
    Shown(form, QSize(200, 100));
    QMouseEvent click(QEvent::MouseButtonPress, at, form.mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &click);
    EXPECT_FALSE(form.isVisible());
  }
}

TEST(PreViewForm, RunShowsABorderlessMaximisedWindowOnlyForACollage) {
  int runs = 0;
  // An empty bitmap never reaches the callback.
  PreviewWindow::Run(Bitmap32(), nullptr, [&](PreviewWindow&) { ++runs; });
  EXPECT_EQ(runs, 0);
  PreviewWindow::Run(Bitmap32(30, 20, 0xFFFFFFFF), nullptr, [&](PreviewWindow& form) {
    ++runs;
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  });
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tessello
