/*
 * Tests the collage settings: the constructor's start values, the defaults from
 * ReadDefaultCollageset, and the control helpers that convert slider and edit positions to stored
 * fields and back. Most tests start from the defaults, call Set… helpers, and read the fields or
 * the matching …Position and …Value functions. The cases check rounding of halves to the even
 * integer and the averaging of photo fractions into a bar position. They also check that a row or
 * column count changes the photo fraction only when the collage type matches the control's style
 * and the canvas has a side.
 */
#include "core/settings/collage_settings.h"

#include <gtest/gtest.h>

#include <numbers>

#include "core/support/text_helpers.h"

namespace tessello {
namespace {

using namespace controls;

TEST(CollageSettings, StartValuesAndReadDefaults) {
  // The constructor's values differ from the read defaults. For example, picW is 102 here but 0.25
  // after ReadDefaultCollageset.
  const CollageSettings start;
  EXPECT_EQ(start.photoCount, 20);
  EXPECT_EQ(start.picW, 102.0f);
  EXPECT_EQ(start.picH, 77.0f);
  EXPECT_EQ(start.W, 0);
  EXPECT_EQ(start.rows, 0);
  EXPECT_FALSE(start.doubled);

  const CollageSettings d = ReadDefaultCollageset();
  EXPECT_EQ(d.collageType, 0);
  EXPECT_EQ(d.W, 1024);
  EXPECT_EQ(d.H, 768);
  EXPECT_EQ(d.picW, 0.25f);
  EXPECT_EQ(d.photoCount, 25);
  EXPECT_EQ(d.farthestOpacity, 255);
  EXPECT_EQ(d.fraction, 2);
  EXPECT_EQ(d.radiusStep, 1.0);
  EXPECT_TRUE(d.doubled);
  EXPECT_TRUE(d.OptimalPhotoForSpiral);
  EXPECT_EQ(d.rayCount, 8);
  EXPECT_EQ(d.y2, 95);
  EXPECT_EQ(d.ellipseRadius, 0.1);
  EXPECT_EQ(d.ConturColor, 16777215);
  EXPECT_EQ(d.ShadowW, 3);
  EXPECT_EQ(d.backgroundcolor1, 65535);
  EXPECT_EQ(d.backgroundGradientType, 1);
  EXPECT_EQ(d.BackgroundTextureSize, 10);
}

TEST(CollageSettings, TrackBarFormulasRoundHalfToEven) {
  CollageSettings s = ReadDefaultCollageset();
  struct Case {
    int p;
    int scale;
  } depth[] = {{1, 50}, {255, 100}, {128, 75}, {51, 60}};
  for (const Case& c : depth) {
    SetEllipseDepth(s, c.p);
    EXPECT_EQ(s.scale, c.scale) << c.p;
  }
  // Far edge offset 30 % free: 25 -> 7.5 -> 8, 5 -> 1.5 -> 2, 15 -> 4.5 -> 4.
  s.w1 = 70;
  struct Offset {
    int p, x1;
  } offsets[] = {{25, 8}, {5, 2}, {15, 4}, {100, 30}};
  for (const Offset& c : offsets) {
    // x2 is set nonzero before each call to show that SetWayFarEdgeX resets it to 0.
    s.x2 = 9;
    SetWayFarEdgeX(s, c.p, 100);
    EXPECT_EQ(s.x1, c.x1) << c.p;
    EXPECT_EQ(s.x2, 0);
  }
  SetLeafFraction(s, 5, 20);  // 5 * 4 / 20 + 1 = 2
  EXPECT_EQ(s.fraction, 2);
  SetLeafFraction(s, 15, 20);  // 4
  EXPECT_EQ(s.fraction, 4);
}

TEST(CollageSettings, WayBarsAtTheirStartPositions) {
  CollageSettings s = ReadDefaultCollageset();
  SetWayHeight(s, 100, 100);
  // With length 70 the free width is 30, and far-edge position 50 of 100 puts x1 at half of that,
  // 15.
  SetWayLength(s, 70, 100, 50, 100);
  EXPECT_EQ(s.y1, 0);
  EXPECT_EQ(s.y2, 100);
  EXPECT_EQ(s.w1, 70);
  EXPECT_EQ(s.w2, 100);
  EXPECT_EQ(s.x1, 15);
  // Shown back at the same positions.
  EXPECT_EQ(WayHeightPosition(s, 100), 100);
  EXPECT_EQ(WayLengthPosition(s, 100), 70);
  EXPECT_EQ(WayFarEdgeXPosition(s, 100), 50);
}

TEST(CollageSettings, CountsSetThePhotoFractionOnlyForTheirOwnStyle) {
  struct Case {
    void (*rowsChange)(CollageSettings&, int);
    void (*colsChange)(CollageSettings&, int);
    int style;
    // raisesZero tells whether a count of 0 is stored as 1 and turned into a whole-side fraction.
    bool raisesZero;
  } cases[] = {{SetWayRows, SetWayCols, collage_type::Way, true},
               {SetRoomRows, SetRoomCols, collage_type::Room, false},
               {SetIndexRows, SetIndexCols, collage_type::Index, true}};
  for (const Case& c : cases) {
    CollageSettings s = ReadDefaultCollageset();
    s.collageType = static_cast<std::int16_t>(c.style);
    c.rowsChange(s, 4);
    c.colsChange(s, 5);
    EXPECT_EQ(s.rows, 4);
    EXPECT_EQ(s.cols, 5);
    EXPECT_EQ(s.picH, 0.25f);
    // With the default canvas, 4 rows give picH 1/4 and 5 columns give picW 1/5.
    EXPECT_EQ(s.picW, 0.2f);

    // Another style's count leaves the fractions alone.
    s.collageType = static_cast<std::int16_t>(c.style == collage_type::Index ? collage_type::Way
                                                                             : collage_type::Index);
    c.rowsChange(s, 8);
    EXPECT_EQ(s.rows, 8);
    EXPECT_EQ(s.picH, 0.25f);

    // Without a canvas side nothing but the count changes.
    s.collageType = static_cast<std::int16_t>(c.style);
    s.H = 0;
    c.rowsChange(s, 2);
    EXPECT_EQ(s.picH, 0.25f);

    // Zero: way and index raise it to 1, the room stores it and computes no fraction.
    s.H = 768;
    c.rowsChange(s, 0);
    EXPECT_EQ(s.rows, c.raisesZero ? 1 : 0) << c.style;
    // In way and index styles a single row makes picH 1/1 = 1.0.
    EXPECT_EQ(s.picH, c.raisesZero ? 1.0f : 0.25f) << c.style;
  }
}

TEST(CollageSettings, PhotoSizeGroup) {
  CollageSettings s = ReadDefaultCollageset();
  s.W = 1000;
  s.H = 750;
  // Size 20 sets both fractions to 0.2. The pixels come from the canvas: 0.2·1000 = 200 and
  // 0.2·750 = 150.
  PhotoPixelSize e = SetPhotoSize(s, 20);
  EXPECT_EQ(s.picW, 0.2f);
  EXPECT_EQ(s.picH, 0.2f);
  EXPECT_EQ(e.width, 200);
  EXPECT_EQ(e.height, 150);
  EXPECT_EQ(PhotoWidthPixels(s), 200);

  // A text that is not an integer becomes the edit's maximum.
  const QString text = ClampIntText("abc", kPhotoWidthPixels.min, kPhotoWidthPixels.max);
  EXPECT_EQ(text, "3200");
  const int bar = SetPhotoWidthPixels(s, text.toInt());
  // The width edit divides by the canvas: 3200/1000 = 3.2.
  EXPECT_EQ(s.picW, 3.2f);
  EXPECT_EQ(bar, 170);                          // (3.2 + 0.2) / 2 * 100
  // 75/750 gives picH 0.1, and the bar is the average of the two fractions: (3.2 + 0.1) / 2 · 100
  // = 165.
  EXPECT_EQ(SetPhotoHeightPixels(s, 75), 165);  // picH 0.1

  s.W = 0;  // no canvas: the fraction stays
  SetPhotoWidthPixels(s, 10);
  EXPECT_EQ(s.picW, 3.2f);
}

TEST(CollageSettings, ShownPositions) {
  CollageSettings s = ReadDefaultCollageset();
  s.scale = 50;
  // The depth bar's ends map to scale 50 and scale 100.
  EXPECT_EQ(EllipseDepthPosition(s), 0);
  s.scale = 100;
  EXPECT_EQ(EllipseDepthPosition(s), 255);
  SetEllipseStartAngle(s, 90);
  EXPECT_EQ(EllipseStartAngleValue(s), 90);
  SetSpiralStartAngle(s, 270);
  // The spiral angle is stored in radians: 270° is 1.5π.
  EXPECT_DOUBLE_EQ(s.angle, 1.5 * std::numbers::pi);
  EXPECT_EQ(SpiralStartAnglePosition(s), 270);
  SetSunRayAngle(s, 270);  // the same field in degrees
  EXPECT_EQ(s.angle, 270.0);
  SetSpiralStep(s, 35);
  EXPECT_EQ(SpiralStepPosition(s), 35);
  s.cx = 0.125;  // 12.5 -> 12
  // 12.5 rounds down to the even 12, while 37.5 rounds up to 38.
  EXPECT_EQ(CentreXPosition(s), 12);
  s.positionSpread = 0.375;  // 37.5 -> 38
  EXPECT_EQ(ChaosPositionSpreadPosition(s), 38);
  SetSpiralDirection(s, 1);
  EXPECT_EQ(SpiralDirectionIndex(s), 1);
  SetSpiralDirection(s, 0);
  // Direction index 0 clears doubled.
  EXPECT_FALSE(s.doubled);
}

TEST(CollageSettings, SizeBarsEnableTheirEffect) {
  CollageSettings s = ReadDefaultCollageset();
  // Setting a size or colour also switches its effect on, and the flag can then be cleared on its
  // own.
  SetContourWidth(s, 7);
  SetShadowColor(s, 0x0000FF);
  EXPECT_TRUE(s.ConturEnabled);
  EXPECT_EQ(s.ConturW, 7);
  EXPECT_TRUE(s.ShadowEnabled);
  EXPECT_EQ(s.ShadowColor, 0x0000FF);
  SetContourEnabled(s, false);
  EXPECT_FALSE(s.ConturEnabled);
}

}  // namespace
}  // namespace tessello
