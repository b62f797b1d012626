/*
 * Checks the seven-line error report built from ErrorReportFacts: the order and labels of its
 * lines, a picture size taken as canvas size times fraction and rounded half to even, and zero
 * sizes when no facts are set.
 */
#include "core/support/error_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessello {
namespace {

TEST(ErrorReport, SevenLinesInOrderWithRoundedPhotoSize) {
  ErrorReportFacts f;
  f.programTitle = "MOSAIC";
  f.className = ReadableTypeName(typeid(std::runtime_error).name());
  f.message = "boom";
  f.collageType = 7;
  f.layersCount = 3;
  f.canvasWidth = 1000;
  f.canvasHeight = 500;
  f.W = 1000;
  f.H = 500;
  f.picW = 0.2505f;  // 250.5 -> 250 (half to even)
  f.picH = 0.125;    // 62.5 -> 62
  const QStringList lines = ErrorReportLines(f);
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[0], "MOSAIC 1.36");
  EXPECT_EQ(lines[1], "ClassName: std::runtime_error");
  EXPECT_EQ(lines[2], "Message: boom");
  EXPECT_EQ(lines[3], "TypeCollage: 7");
  EXPECT_EQ(lines[4], "LayersCount: 3");
  EXPECT_EQ(lines[5], "SizeCanvas: 1000x500");
  // The width is recomputed from the float as stored, because 0.2505f is not exactly 0.2505 and
  // its product with 1000 need not be an exact half.
  EXPECT_EQ(lines[6], "SizePic: " + QString::number(qRound(1000 * double(0.2505f))) + "x62");
}

TEST(ErrorReport, NoCanvasReportsZeroSize) {
  ErrorReportFacts f;
  const QStringList lines = ErrorReportLines(f);
  EXPECT_EQ(lines[5], "SizeCanvas: 0x0");
  EXPECT_EQ(lines[6], "SizePic: 0x0");
}

}  // namespace
}  // namespace tessello
