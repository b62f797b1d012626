#include <gtest/gtest.h>

#include <QRgb>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/layers/text_layer.h"
#include "core/raster/parallel.h"
#include "support/caption_reference.h"

namespace tessello {
namespace {

// How far the fast drawing strays from the whole-path drawing.
struct Difference {
  int largest = 0;        // in any channel of any pixel
  int pixels = 0;         // pixels that differ at all
  int opaqueChanged = 0;  // of those, pixels fully covered in both
};

Difference Compare(const Bitmap32& a, const Bitmap32& b) {
  Difference d;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Color32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      if (p == q) continue;
      ++d.pixels;
      d.opaqueChanged += AlphaOf(p) == 255 && AlphaOf(q) == 255;
      for (int shift = 0; shift < 32; shift += 8)
        d.largest =
            std::max(d.largest, std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)));
    }
  return d;
}

TextLayer Caption(const QString& text, int height) {
  TextLayer l;
  l.Text = text;
  l.FontName = QStringLiteral("DejaVu Sans");
  l.FontHeight = height;
  l.BackColor = 0xFFE0A020;
  l.CnColor = 0xFF2040C0;
  l.cnThick = 7.5f;
  l.Iscontur = false;
  l.isshadow = false;
  return l;
}

struct Case {
  const char* name;
  std::function<void(TextLayer&)> set;
  QString text = QStringLiteral("Summer at the lake");
  int height = 150;
  // Premultiplied levels a pixel may stray by. Where five partly covering layers stack (shadow,
  // gradient, its hairline, the outline), the whole-path drawing rounds to straight alpha after
  // each and so drifts a level further.
  int tolerance = 1;
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"plain fill", [](TextLayer&) {}},
      {"outline", [](TextLayer& l) { l.Iscontur = true; }},
      {"half-transparent colours",
       [](TextLayer& l) {
         l.Iscontur = true;
         l.BackColor = 0x80E0A020;
         l.CnColor = 0x602040C0;
       }},
      {"Луч света gradient",
       [](TextLayer& l) {
         l.BackGround = bgGradient;
         l.GradIndex = 1;
         l.Gradcolors = TextGradientPreset(1);
         l.Iscontur = true;
         l.isshadow = true;
       }},
      {"Радуга gradient at 45 degrees",
       [](TextLayer& l) {
         l.BackGround = bgGradient;
         l.GradIndex = 2;
         l.Gradcolors = TextGradientPreset(2);
         l.Iscontur = true;
         l.isshadow = true;
       }},
      {"texture",
       [](TextLayer& l) {
         l.BackGround = bgTexture;
         l.texture.SetSize(7, 5);
         for (int y = 0; y < 5; ++y)
           for (int x = 0; x < 7; ++x)
             l.texture.SetPixel(x, y, Argb(255, uint8_t(x * 36), uint8_t(200 - y * 40), 90));
         l.Iscontur = true;
       }},
      {"bold italic", [](TextLayer& l) { l.style = fsBold | fsItalic; }},
      {"rotated and slanted",
       [](TextLayer& l) {
         l.Angle = 33;
         l.skewX = 0.3f;
         l.Iscontur = true;
         l.isshadow = true;
       }},
      {"turned upside down",
       [](TextLayer& l) {
         l.Angle = -150;
         l.isshadow = true;
       }},
      {"Cyrillic", [](TextLayer& l) { l.Iscontur = true; }, QStringLiteral("Съешь же ещё булок")},
      {"one letter",
       [](TextLayer& l) {
         l.Iscontur = true;
         l.isshadow = true;
       },
       QStringLiteral("W"), 300},
      {"two lines", [](TextLayer& l) { l.Iscontur = true; }, QStringLiteral("Two\nlines")},
      {"long caption",
       [](TextLayer& l) {
         l.Iscontur = true;
         l.isshadow = true;
       },
       QStringLiteral("The quick brown fox jumps over the lazy dog near the river"), 200},
      // Outlines of a pixel or less are drawn as lines, not as filled outlines.
      {"small letters, hairline outline",
       [](TextLayer& l) {
         l.Iscontur = true;
         l.isshadow = true;
         l.cnThick = 5;
       },
       QStringLiteral("The quick brown fox jumps over the lazy dog"), 14},
      {"small letters, gradient with hairlines",
       [](TextLayer& l) {
         l.BackGround = bgGradient;
         l.GradIndex = 2;
         l.Gradcolors = TextGradientPreset(2);
         l.Iscontur = true;
         l.isshadow = true;
         l.cnThick = 5;
       },
       QStringLiteral("The quick brown fox jumps over the lazy dog"), 14, 2},
  };
  // The shadow in every direction, by whole and by fractional pixels.
  for (int angle = 0; angle < 360; angle += 45)
    cases.push_back({"shadow", [angle](TextLayer& l) {
                       l.Iscontur = true;
                       l.isshadow = true;
                       l.shug = angle;
                       l.shLength = angle % 90 ? 4.3f : 4.0f;
                     }});
  return cases;
}

// The strips meet the whole drawing: coverage is the same, and what differs is only rounding.
// The whole-path drawing rounds to straight alpha after every layer, so where layers stack the two
// may end a level apart, even in a fully covered pixel of a gradient under its hairline.
TEST(CaptionPaint, StripsDrawWhatTheWholePathDraws) {
  for (const Case& c : Cases()) {
    TextLayer layer = Caption(c.text, c.height);
    c.set(layer);
    const Bitmap32 whole = DrawCaptionWhole(layer);
    layer.draw();
    SCOPED_TRACE(std::string(c.name) + " angle " + std::to_string(layer.shug));
    ASSERT_EQ(layer.bitmap.Width(), whole.Width());
    ASSERT_EQ(layer.bitmap.Height(), whole.Height());
    ASSERT_GT(whole.Width(), 0);
    const Difference d = Compare(layer.bitmap, whole);
    EXPECT_LE(d.largest, c.tolerance);
    if (layer.BackGround != bgGradient) {
      EXPECT_EQ(d.opaqueChanged, 0);
    }
    printf("%-30s %5dx%-4d differ %6d  opaque %5d  largest %d\n", c.name, whole.Width(),
           whole.Height(), d.pixels, d.opaqueChanged, d.largest);
  }
}

// Strips painted on one thread or side by side give the same pixels.
TEST(CaptionPaint, ThreadsDoNotChangeThePixels) {
  TextLayer layer = Caption(QStringLiteral("Side by side on every core"), 200);
  layer.Iscontur = true;
  layer.isshadow = true;
  const int threads = RasterThreads();
  SetRasterThreads(1);
  layer.draw();
  const Bitmap32 single = layer.bitmap;
  SetRasterThreads(4);
  layer.draw();
  SetRasterThreads(threads);
  EXPECT_TRUE(layer.bitmap == single);
}

}  // namespace
}  // namespace tessello
