#include "core/project/presets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace tessello {
namespace {

TEST(Presets, PageSizeToPixelsTruncates) {
  struct Case {
    double f;
    PageUnit unit;
    int dpi, px;
  };
  const Case cases[] = {
      {150, PageUnit::Millimetres, 300, 1771},  // 1771.65
      {15, PageUnit::Centimetres, 300, 1771},  {10, PageUnit::Inches, 300, 3000},
      {100, PageUnit::Millimetres, 96, 377},    // 377.95
      {150, PageUnit::Millimetres, 96, 566},    // 566.93
      {1234, PageUnit::Pixels, 600, 1234},      // pixels ignore the resolution
      {297, PageUnit::Millimetres, 300, 3507},  // A4 long side
      {1, PageUnit::Millimetres, 72, 2},        // 2.83
      {0, PageUnit::Inches, 300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PageSizeToPixels(c.f, c.unit, c.dpi), c.px) << c.f;
}

TEST(Presets, WizardCanvasIsCappedAsAPair) {
  EXPECT_EQ(WizardCanvasSize(9000, 100, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(100, 5201, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(7800, 5200, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  // A portrait page over the limit also becomes the landscape 7800 × 5200.
  EXPECT_EQ(WizardCanvasSize(5000, 7000, PageUnit::Pixels, 96), (PixelSize{7800, 5200}));
  EXPECT_EQ(WizardCanvasSize(100, 150, PageUnit::Millimetres, 96), (PixelSize{377, 566}));
  EXPECT_EQ(WizardCanvasSize(420, 297, PageUnit::Millimetres, 600), (PixelSize{7800, 5200}));
}

TEST(Presets, UnitAndResolutionLists) {
  EXPECT_EQ(PageUnitIndexOf("px"), 2);
  EXPECT_EQ(PageUnitIndexOf("mm"), 0);
  EXPECT_EQ(PageUnitIndexOf("sm"), 1);
  EXPECT_EQ(PageUnitIndexOf("inch"), 3);
  EXPECT_EQ(PageUnitIndexOf("cm"), -1);
  EXPECT_EQ(PageUnitIndexOf("PX"), -1);
  const std::pair<int, int> dpi[] = {{72, 0}, {96, 1}, {200, 2}, {300, 3}, {600, 4}, {150, 4}};
  for (auto [d, i] : dpi) EXPECT_EQ(ResolutionIndexOfDpi(d), i) << d;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ResolutionIndexOfDpi(DpiOfResolutionIndex(i)), i);
}

TEST(Presets, TableFromFileWithDefaults) {
  QTemporaryDir dir;
  auto write = [&](const QByteArray& text) {
    QFile f(dir.filePath("preset.dat"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  const QString path = dir.filePath("preset.dat");

  // A count of two with only the first section: the second takes every default.
  write(
      "[count]\r\nn=2\r\n\r\n[param0]\r\nname=A4\r\nwidth=297\r\nheight=210\r\n"
      "dpi=300\r\norientation=1\r\nunit=mm\r\n");
  auto table = LoadPresets(path);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, "A4");
  EXPECT_EQ(table[0].w, 297);
  EXPECT_EQ(table[0].h, 210);
  EXPECT_EQ(table[0].razreshenie, 300);
  EXPECT_EQ(table[0].orientation, 1);
  EXPECT_EQ(table[0].units, "mm");
  EXPECT_EQ(table[1], Tformats{});
  EXPECT_EQ(table[1].name, "style");
  EXPECT_EQ(table[1].w, 640);
  EXPECT_EQ(table[1].h, 480);
  EXPECT_EQ(table[1].razreshenie, 96);
  EXPECT_EQ(table[1].units, "px");

  // No file, or a file without a count: the single built-in preset.
  const std::vector<Tformats> builtIn = {DefaultPreset()};
  EXPECT_EQ(LoadPresets(dir.filePath("missing.dat")), builtIn);
  write("[param0]\r\nname=A4\r\n");
  EXPECT_EQ(LoadPresets(path), builtIn);
  EXPECT_EQ(builtIn[0].name, "Default");
  EXPECT_EQ(builtIn[0].w, 1600);
  EXPECT_EQ(builtIn[0].h, 1200);
  EXPECT_EQ(builtIn[0].razreshenie, 300);
}

TEST(Presets, FormatPreviewKeepsThePageShapeCentred) {
  struct Case {
    int frameW, frameH, W, H;
    QRect page;
  };
  const Case cases[] = {
      // A landscape page in a squarer frame is limited by the frame's width.
      {200, 150, 1600, 900, QRect(10, 24, 180, 101)},
      // A portrait page is limited by the height: 0.9 × 150 = 135 high, 135 / 1.5 = 90 wide.
      {200, 150, 100, 150, QRect(55, 7, 90, 135)},
      // The frame's own shape: the height decides (not strictly greater).
      {200, 150, 4, 3, QRect(10, 7, 180, 135)},
      // Halves round to even: 0.9 × 25 = 22.5 -> 22; offsets are halved toward zero.
      {25, 100, 1, 1, QRect(1, 39, 22, 22)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatPreviewRect(c.frameW, c.frameH, c.W, c.H), c.page) << c.W << "x" << c.H;
  EXPECT_TRUE(FormatPreviewRect(200, 150, 0, 100).isEmpty());
}

// The shipped table has one preset for each of the wizard's ten rows.
TEST(Presets, ShippedTableFillsTheWizardRows) {
  const auto table = LoadPresets(QStringLiteral(TESSELLO_DATA_DIR "/preset.dat"));
  ASSERT_EQ(table.size(), 10u);
  auto px = [](const Tformats& f) {
    return WizardCanvasSize(f.w, f.h, PageUnit(PageUnitIndexOf(f.units)), f.razreshenie);
  };
  EXPECT_EQ(px(table[0]), (PixelSize{1771, 1181}));  // 15 x 10 cm at 300 dpi
  EXPECT_EQ(px(table[4]), (PixelSize{3507, 2480}));  // A4 at 300 dpi
  EXPECT_EQ(px(table[6]), (PixelSize{1024, 768}));
  EXPECT_EQ(px(table[9]), (PixelSize{1920, 1080}));
  for (const auto& f : table) EXPECT_GE(PageUnitIndexOf(f.units), 0) << f.name.toStdString();
}

}  // namespace
}  // namespace tessello
