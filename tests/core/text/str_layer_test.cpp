#include "core/layers/text_layer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <functional>

#include "core/layers/text_outline.h"

namespace tessello {
namespace {

// Bounds of the pixels whose alpha passes a threshold; empty rect when none do.
struct InkBox {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
InkBox Ink(const Bitmap32& b, int minAlpha = 64,
           const std::function<bool(Color32)>& keep = nullptr) {
  InkBox box;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Color32 c = b.Pixel(x, y);
      if (AlphaOf(c) < minAlpha || (keep && !keep(c))) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

bool IsBlack(Color32 c) {
  return AlphaOf(c) > 200 && RedOf(c) < 40 && GreenOf(c) < 40 && BlueOf(c) < 40;
}
bool IsReddish(Color32 c) {
  return AlphaOf(c) > 200 && RedOf(c) > 180 && GreenOf(c) < 80 && BlueOf(c) < 80;
}
bool IsGreenish(Color32 c) {
  return AlphaOf(c) > 100 && GreenOf(c) > 150 && RedOf(c) < 100 && BlueOf(c) < 100;
}

TextLayer Plain(const QString& text, int height) {
  TextLayer l;
  l.Text = text;
  l.FontHeight = height;
  l.Iscontur = false;
  l.isshadow = false;
  l.BackColor = 0xFFFF0000;
  return l;
}

TEST(TextLayer, ConstructorValues) {
  TextLayer l;
  EXPECT_EQ(l.Text, "Text");
  EXPECT_EQ(l.FontName, "Arial");
  EXPECT_EQ(l.FontHeight, 16);
  EXPECT_EQ(l.BackGround, bgColor);
  EXPECT_EQ(l.BackColor, 0xFF333333u);
  EXPECT_TRUE(l.Iscontur);
  EXPECT_FLOAT_EQ(l.cnThick, 5.0f);
  EXPECT_EQ(l.CnColor, 0xFF00FF00u);
  EXPECT_EQ(l.Angle, 0);
  EXPECT_EQ(l.skewX, 0.0f);
  EXPECT_EQ(l.skewY, 0.0f);
  EXPECT_TRUE(l.isshadow);
  EXPECT_EQ(l.shug, 45);
  EXPECT_FLOAT_EQ(l.shLength, 4.0f);
  EXPECT_EQ(l.GradIndex, 0);
  EXPECT_TRUE(l.Gradcolors.empty());
  ASSERT_EQ(l.texture.Width(), 1);
  ASSERT_EQ(l.texture.Height(), 1);
  EXPECT_EQ(l.texture.Pixel(0, 0), 0xFF000000u);
  EXPECT_TRUE(l.TextureName().isEmpty());
  EXPECT_EQ(l.bitmap.resampler, Resampler::Linear);
  EXPECT_EQ(l.w, 0);
  EXPECT_EQ(l.h, 0);
}

TEST(TextLayer, FontHeightAboveCapIsStoredBackAsCap) {
  TextLayer l = Plain("W", 3000);
  l.draw();
  EXPECT_EQ(l.FontHeight, 2000);
  TextLayer capped = Plain("W", 2000);
  capped.draw();
  EXPECT_EQ(l.bitmap, capped.bitmap);
  EXPECT_LT(l.h, 2600);
}

// The measured box is exactly the glyph box plus the room for outline and shadow: for every
// combination the ink reaches (within a pixel or two) each edge of the bitmap, and w and h are the
// bitmap's size.
TEST(TextLayer, BitmapHugsTheInkForEveryShape) {
  struct Case {
    const char* name;
    bool contour, shadow;
    int shug, angle;
    float skew;
  };
  const Case cases[] = {
      {"plain", false, false, 45, 0, 0},
      {"contour", true, false, 45, 0, 0},
      {"shadow45", false, true, 45, 0, 0},
      {"shadow225", true, true, 225, 0, 0},
      {"shadow135", true, true, 135, 0, 0},
      {"rotate30", true, true, 45, 30, 0},
      {"rotate270", false, false, 45, 270, 0},
      {"skewLeft", true, false, 45, 0, 1.5f},
      {"skewRight", false, true, 300, -120, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayer l = Plain("Hgjy Tx", 60);
    l.Iscontur = c.contour;
    l.isshadow = c.shadow;
    l.shug = c.shug;
    l.shLength = 8;
    l.Angle = c.angle;
    l.skewX = c.skew;
    l.draw();
    ASSERT_EQ(l.bitmap.Width(), l.w);
    ASSERT_EQ(l.bitmap.Height(), l.h);
    const InkBox ink = Ink(l.bitmap, 1);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.left, 1);
    EXPECT_LE(ink.top, 1);
    EXPECT_GE(ink.right, l.w - 3);
    EXPECT_GE(ink.bottom, l.h - 3);
  }
}

// FontHeight 100, cnThick 2, shadow 4 % at 45°: the bitmap is the glyph box grown by
// cw + 0.5 = 2.5 and by the offset 2.83 on each axis.
TEST(TextLayer, OutlineAndShadowRoomFollowTheFormula) {
  TextLayer l = Plain("Hello", 100);
  l.Iscontur = true;
  l.cnThick = 2;
  l.isshadow = true;
  l.shug = 45;
  l.shLength = 4;
  l.draw();
  TextOutlineParams p;
  p.face = ResolveTextFace("Arial");
  p.fontHeight = 100;
  const QRectF box = BuildTextOutline("Hello", p).boundingRect();
  const double d = 4 * std::sqrt(0.5);
  EXPECT_EQ(l.w, int(std::nearbyint(box.width() + 2.5 + d)));
  EXPECT_EQ(l.h, int(std::nearbyint(box.height() + 2.5 + d)));

  // The font height is the cell (ascent + descent, 2288 font units for Arial's metric twin), not
  // the em: its capital H of 1409 units stands 61.6 pixels tall at height 100, not 68.8.
  EXPECT_NEAR(BuildTextOutline("H", p).boundingRect().height(), 61.58, 0.3);
}

// With the shadow offset up and left the text moves right and down instead; the shadow always
// lies the offset away from the text. The text covers part of its shadow, so the shadow's far
// edges are compared with the text's.
TEST(TextLayer, ShadowLiesAtTheOffsetInItsDirection) {
  for (int shug : {45, 225, 90, 180, 300}) {
    SCOPED_TRACE(shug);
    TextLayer l = Plain("I", 100);
    l.isshadow = true;
    l.shug = shug;
    l.shLength = 20;
    l.draw();
    const InkBox red = Ink(l.bitmap, 128, IsReddish), black = Ink(l.bitmap, 128, IsBlack);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(black.empty());
    const double rad = shug * M_PI / 180, dx = 20 * std::cos(rad), dy = 20 * std::sin(rad);
    EXPECT_NEAR(dx >= 0 ? black.right - red.right : black.left - red.left, dx, 1.5);
    EXPECT_NEAR(dy >= 0 ? black.bottom - red.bottom : black.top - red.top, dy, 1.5);
    // The text and its shadow together fill the bitmap.
    EXPECT_LE(std::min(red.left, black.left), 1);
    EXPECT_LE(std::min(red.top, black.top), 1);
    EXPECT_GE(std::max(red.right, black.right), l.w - 3);
    EXPECT_GE(std::max(red.bottom, black.bottom), l.h - 3);
  }
}

TEST(TextLayer, AngleIsReducedToHalfTurns) {
  const std::pair<int, int> cases[] = {{270, -90}, {180, 180}, {-180, -180}, {-190, 170},
                                       {540, 180}, {725, 5},   {0, 0},       {-725, -5}};
  for (auto [in, out] : cases) EXPECT_EQ(NormalizeTextAngle(in), out) << in;

  TextLayer a = Plain("Ab", 40), b = Plain("Ab", 40);
  a.Angle = 270;
  b.Angle = -90;
  a.draw();
  b.draw();
  EXPECT_EQ(a.bitmap, b.bitmap);
}

// Counter-clockwise rotation carries the bar of a T to the left; a positive slant leans the top
// of an I to the left, and the slant is limited to 2.
TEST(TextLayer, RotationAndSlantDirections) {
  TextLayer t = Plain("T", 100);
  t.Angle = 90;
  t.draw();
  auto columnInk = [&](int x) {
    int n = 0;
    for (int y = 0; y < t.bitmap.Height(); ++y) n += AlphaOf(t.bitmap.Pixel(x, y)) > 128;
    return n;
  };
  const InkBox box = Ink(t.bitmap);
  EXPECT_GT(columnInk(box.left + 3), 3 * columnInk(box.right - 3));

  TextLayer i = Plain("I", 100);
  i.skewX = 1.0f;
  i.draw();
  const InkBox ink = Ink(i.bitmap);
  auto rowCentre = [&](int y) {
    double s = 0, n = 0;
    for (int x = 0; x < i.bitmap.Width(); ++x)
      if (AlphaOf(i.bitmap.Pixel(x, y)) > 128) s += x, n += 1;
    return s / n;
  };
  EXPECT_LT(rowCentre(ink.top + 2) + 40, rowCentre(ink.bottom - 2));

  TextLayer s2 = Plain("I", 60), s5 = Plain("I", 60);
  s2.skewX = 2;
  s5.skewX = 5;
  s2.draw();
  s5.draw();
  EXPECT_EQ(s2.bitmap, s5.bitmap);
}

TEST(TextLayer, UnknownFaceRendersInArial) {
  EXPECT_EQ(ResolveTextFace("No Such Face 123"), "Arial");
  EXPECT_EQ(ResolveTextFace(""), "Arial");
  EXPECT_EQ(ResolveTextFace("Arial"), "Arial");
  EXPECT_EQ(ResolveTextFace("Liberation Serif"), "Liberation Serif");
  EXPECT_EQ(ResolveTextFace("Times New Roman"), "Times New Roman");

  TextLayer unknown = Plain("Quartz", 50), arial = Plain("Quartz", 50), serif = Plain("Quartz", 50);
  unknown.FontName = "No Such Face 123";
  serif.FontName = "Liberation Serif";
  unknown.draw();
  arial.draw();
  serif.draw();
  EXPECT_EQ(unknown.bitmap, arial.bitmap);
  EXPECT_NE(serif.bitmap, arial.bitmap);
}

TEST(TextLayer, BoldAndItalicChangeTheGlyphs) {
  TextLayer regular = Plain("Bold", 50), bold = Plain("Bold", 50), italic = Plain("Bold", 50);
  bold.style = fsBold;
  italic.style = fsItalic;
  regular.draw();
  bold.draw();
  italic.draw();
  EXPECT_GT(bold.w, regular.w);
  EXPECT_NE(italic.bitmap, regular.bitmap);
}

TEST(TextLayer, CyrillicCaptionRendersRealGlyphs) {
  TextLayer a = Plain("Ж", 80), b = Plain("Ш", 80), text = Plain("Текст надписи", 80);
  a.draw();
  b.draw();
  text.draw();
  EXPECT_FALSE(Ink(a.bitmap).empty());
  EXPECT_NE(a.bitmap, b.bitmap);
  EXPECT_GT(text.w, 6 * a.w);
}

// 90°: the first colour along the bottom, the last along the top. 45°: first at the lower left,
// last at the upper right.
TEST(TextLayer, GradientRunsFromFirstToLastColour) {
  TextLayer v = Plain("I", 200);
  v.BackGround = bgGradient;
  v.Gradcolors = {0xFFFF0000, 0xFF0000FF};
  v.CnColor = 0;
  v.draw();
  const InkBox ink = Ink(v.bitmap, 255);
  const int cx = (ink.left + ink.right) / 2;
  const Color32 top = v.bitmap.Pixel(cx, ink.top + 2), bottom = v.bitmap.Pixel(cx, ink.bottom - 2);
  EXPECT_GT(BlueOf(top), 220);
  EXPECT_LT(RedOf(top), 35);
  EXPECT_GT(RedOf(bottom), 220);
  EXPECT_LT(BlueOf(bottom), 35);

  TextLayer d = Plain("\u25A0", 200);  // a filled square: its corners show the direction
  d.BackGround = bgGradient;
  d.GradIndex = 2;
  d.Gradcolors = {0xFFFF0000, 0xFF0000FF};
  d.CnColor = 0;
  d.draw();
  const InkBox sq = Ink(d.bitmap, 255);
  const Color32 lowerLeft = d.bitmap.Pixel(sq.left + 2, sq.bottom - 2);
  const Color32 upperRight = d.bitmap.Pixel(sq.right - 2, sq.top + 2);
  const Color32 upperLeft = d.bitmap.Pixel(sq.left + 2, sq.top + 2);
  const Color32 lowerRight = d.bitmap.Pixel(sq.right - 2, sq.bottom - 2);
  EXPECT_GT(RedOf(lowerLeft), 220);
  EXPECT_GT(BlueOf(upperRight), 220);
  // The bands run across the diagonal: the other two corners share the middle colour.
  EXPECT_NEAR(RedOf(upperLeft), RedOf(lowerRight), 6);
  EXPECT_NEAR(RedOf(upperLeft), 128, 20);
}

TEST(TextLayer, GradientEdgeLineAndEmptyColourList) {
  TextLayer edged = Plain("O", 120);
  edged.BackGround = bgGradient;
  edged.Gradcolors = {0xFFFF0000, 0xFFFF0000};
  edged.CnColor = 0xFF00FF00;
  edged.draw();
  const int green = [&] {
    int n = 0;
    for (int y = 0; y < edged.h; ++y)
      for (int x = 0; x < edged.w; ++x) n += IsGreenish(edged.bitmap.Pixel(x, y));
    return n;
  }();
  EXPECT_GT(green, 100);

  TextLayer bare = edged;
  bare.CnColor = 0x0000FF00;  // fully transparent: no edge line
  bare.draw();
  EXPECT_TRUE(Ink(bare.bitmap, 1, IsGreenish).empty());

  TextLayer none = edged;
  none.Gradcolors.clear();
  none.draw();
  EXPECT_TRUE(Ink(none.bitmap, 1).empty());
  EXPECT_EQ(none.w, edged.w);
}

TEST(TextLayer, ThinOutlinesOfGradientAndTextureAreNotRaisedToOnePixel) {
  // cnThick 0.5 at height 100: 1 pixel for the colour fill, 0.5 for the others.
  TextLayer colour = Plain("H", 100);
  colour.Iscontur = true;
  colour.cnThick = 0.5f;
  colour.CnColor = 0xFF00FF00;
  TextLayer tex = colour;
  tex.BackGround = bgTexture;
  tex.texture.SetSize(1, 1, 0xFFFF0000);
  colour.draw();
  tex.draw();
  auto greenSum = [](const Bitmap32& b) {
    long s = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        s += GreenOf(b.Pixel(x, y)) * AlphaOf(b.Pixel(x, y)) / 255;
    return s;
  };
  EXPECT_GT(greenSum(colour.bitmap), greenSum(tex.bitmap) * 3 / 2);
}

TEST(TextLayer, TextureFillsTheGlyphsWithThePattern) {
  QTemporaryDir dir;
  QImage checker(4, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      checker.setPixel(x, y, (x / 2 + y / 2) % 2 ? 0xFFFF0000 : 0xFF0000FF);
  const QString path = dir.filePath("checker.png");
  ASSERT_TRUE(checker.save(path));

  TextLayer l = Plain("\u25A0", 100);
  l.BackGround = bgTexture;
  l.draw();  // no texture yet: black glyphs
  const InkBox ink = Ink(l.bitmap, 255);
  EXPECT_TRUE(IsBlack(l.bitmap.Pixel((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2)));

  l.SetTextureName(path);
  l.draw();
  // The pattern repeats from the bitmap's origin: pixel colours follow (x/2 + y/2) mod 2.
  int matches = 0, total = 0;
  for (int y = ink.top + 3; y < ink.bottom - 3; ++y)
    for (int x = ink.left + 3; x < ink.right - 3; ++x) {
      const Color32 c = l.bitmap.Pixel(x, y);
      const bool red = (x / 2 + y / 2) % 2;
      matches += red ? c == 0xFFFF0000 : c == 0xFF0000FF;
      ++total;
    }
  EXPECT_EQ(matches, total);
}

TEST(TextLayer, TextureNameLoadsOnlyOnChange) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tex.png");
  QImage red(2, 2, QImage::Format_ARGB32);
  red.fill(0xFFFF0000);
  ASSERT_TRUE(red.save(path));

  TextLayer l;
  l.SetTextureName(dir.filePath("missing.png"));
  EXPECT_EQ(l.texture.Pixel(0, 0), 0xFF000000u);  // missing file: texture kept
  l.SetTextureName(path);
  EXPECT_EQ(l.texture.Width(), 2);
  EXPECT_EQ(l.texture.Pixel(0, 0), 0xFFFF0000u);

  QImage blue(3, 3, QImage::Format_ARGB32);
  blue.fill(0xFF0000FF);
  ASSERT_TRUE(blue.save(path));
  l.SetTextureName(dir.filePath("TEX.PNG"));  // same path in other letter case: no reload
  EXPECT_EQ(l.texture.Width(), 2);
  EXPECT_EQ(l.TextureName(), path);

  QFile::remove(dir.filePath("bad.png"));
  QFile bad(dir.filePath("bad.png"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a picture");
  bad.close();
  l.SetTextureName(dir.filePath("bad.png"));  // unreadable: texture kept, name taken
  EXPECT_EQ(l.texture.Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(l.TextureName(), dir.filePath("bad.png"));
}

TEST(TextLayer, OfferhRescalesTheFontHeight) {
  TextLayer l = Plain("Hx", 40);
  l.offerh(100);  // nothing rendered yet: nothing to scale from
  EXPECT_EQ(l.FontHeight, 40);
  l.draw();
  const int h0 = l.h;
  l.offerh(2.0 * h0);
  EXPECT_EQ(l.FontHeight, 80);
  l.draw();
  EXPECT_NEAR(l.h, 2 * h0, 2);
  // Rounded half to even: 40 × 0.5625 = 22.5 gives 22.
  TextLayer r = Plain("Hx", 40);
  r.draw();
  r.bitmap.SetSize(10, 16);
  r.offerh(9);
  EXPECT_EQ(r.FontHeight, 22);
}

TEST(TextLayer, AssignPropertiesCopiesTheCaptionButNotPixelsTagOrVisibility) {
  TextLayer src = Plain("Copy me", 33);
  src.style = fsBold | fsItalic;
  src.Angle = 12;
  src.skewX = 0.5f;
  src.skewY = -0.25f;
  src.BackGround = bgGradient;
  src.Gradcolors = {1, 2, 3};
  src.GradIndex = 2;
  src.GradCount = 3;
  src.CnColor = 0xFF123456;
  src.cnThick = 3.5f;
  src.shug = 100;
  src.shLength = 7;
  src.TextId = 9;
  src.Spacing = 4;
  src.AlignHor = aCenter;
  src.AlignVer = aTop;
  src.draw();
  src.location = {10, 20, 10.f + src.w, 20.f + src.h};
  src.tag = 5;
  src.visible = false;

  TextLayer dst;
  const TextLayer before = dst;
  dst.AssignProperties(nullptr);
  EXPECT_EQ(dst.Text, before.Text);
  EXPECT_EQ(dst.location, before.location);

  dst.AssignProperties(&src);
  EXPECT_EQ(dst.Text, src.Text);
  EXPECT_EQ(dst.FontHeight, 33);
  EXPECT_EQ(dst.style, src.style);
  EXPECT_EQ(dst.Angle, 12);
  EXPECT_EQ(dst.skewX, 0.5f);
  EXPECT_EQ(dst.skewY, -0.25f);
  EXPECT_EQ(dst.Gradcolors, src.Gradcolors);
  EXPECT_EQ(dst.GradIndex, 2);
  EXPECT_EQ(dst.GradCount, 3);
  EXPECT_EQ(dst.CnColor, src.CnColor);
  EXPECT_EQ(dst.shug, 100);
  EXPECT_EQ(dst.TextId, 9);
  EXPECT_EQ(dst.Spacing, 4);
  EXPECT_EQ(dst.AlignHor, aCenter);
  EXPECT_EQ(dst.AlignVer, aTop);
  EXPECT_EQ(dst.w, src.w);
  EXPECT_EQ(dst.h, src.h);
  EXPECT_EQ(dst.location, src.location);
  EXPECT_EQ(dst.tag, 0);
  EXPECT_TRUE(dst.visible);
  EXPECT_TRUE(dst.bitmap.Empty());
}

// Renders one caption of each fill with outline, shadow, slant and rotation, and a Cyrillic one.
// Set TESSELLO_TEXT_SAMPLES to a folder to keep them as PNG files for a look.
TEST(TextLayer, SamplesOfEachFillDifferAndRender) {
  QTemporaryDir tex;
  QImage pattern(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pattern.setPixel(x, y, qRgb(40 + x * 12, 120 + (x ^ y) * 8, 220 - y * 10));
  ASSERT_TRUE(pattern.save(tex.filePath("t.png")));

  std::vector<std::pair<QString, TextLayer>> samples;
  auto add = [&](const QString& name, const std::function<void(TextLayer&)>& set) {
    TextLayer l;
    l.FontHeight = 96;
    l.cnThick = 3;
    l.CnColor = 0xFF202020;
    set(l);
    l.draw();
    samples.emplace_back(name, l);
  };
  add("colour", [](TextLayer& l) {
    l.Text = "Colour fill";
    l.BackColor = 0xFFE03030;
  });
  add("gradient", [](TextLayer& l) {
    l.Text = "Gradient";
    l.BackGround = bgGradient;
    l.Gradcolors = {0xFFFFFFFF, 0xFFFFFF00};
    l.CnColor = 0xFF7F7F7F;
    l.skewX = 0.5f;
  });
  add("rainbow", [](TextLayer& l) {
    l.Text = "Rainbow 45";
    l.BackGround = bgGradient;
    l.GradIndex = 2;
    l.Gradcolors = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF};
    l.style = fsBold;
  });
  add("texture", [&](TextLayer& l) {
    l.Text = "Texture";
    l.BackGround = bgTexture;
    l.SetTextureName(tex.filePath("t.png"));
    l.Angle = 20;
    l.style = fsBold | fsItalic;
  });
  add("cyrillic", [](TextLayer& l) {
    l.Text = "Текст надписи";
    l.BackGround = bgGradient;
    l.GradIndex = 1;
    l.Gradcolors = {0xFF7F7F7F, 0xFF7F7F7F, 0xFF000000, 0xFFFFFFFF, 0xFF000000};
    l.Angle = -15;
    l.skewX = -1.0f;
  });

  const QString keep = qEnvironmentVariable("TESSELLO_TEXT_SAMPLES");
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto& [name, l] = samples[i];
    EXPECT_FALSE(Ink(l.bitmap).empty()) << name.toStdString();
    for (size_t j = 0; j < i; ++j) EXPECT_NE(l.bitmap, samples[j].second.bitmap);
    if (!keep.isEmpty()) {
      QDir().mkpath(keep);
      QImage onGrey(l.w + 20, l.h + 20, QImage::Format_ARGB32);
      onGrey.fill(0xFFC8D0D8);
      QPainter p(&onGrey);
      p.drawImage(10, 10, l.bitmap.ToImage());
      p.end();
      onGrey.save(keep + "/" + name + ".png");
    }
  }
}

}  // namespace
}  // namespace tessello
