#pragma once
// Page-format presets of the collage wizard ("preset.dat" in the program folder) and the
// arithmetic that turns a typed page size into canvas pixels.

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

namespace tessello {

// One page-format preset.
struct Tformats {
  std::int32_t w = 640;           // width in the preset's unit
  std::int32_t h = 480;           // height in the preset's unit
  std::int32_t razreshenie = 96;  // dots per inch
  std::uint8_t orientation = 0;   // 1 portrait, anything else landscape
  QString name = QStringLiteral("style");
  QString units = QStringLiteral("px");  // "px", "mm", "sm" (centimetres) or "inch"
  bool operator==(const Tformats&) const = default;
};

// The preset table. Without the file, or when it names no presets, the table holds the single
// preset "Default", 1600 × 1200 px at 300 dpi.
std::vector<Tformats> LoadPresets(const QString& path);
Tformats DefaultPreset();

// Units of the wizard's unit list, in its order.
enum class PageUnit { Millimetres = 0, Centimetres = 1, Pixels = 2, Inches = 3 };

// The unit a preset names, or -1 for a text that names none (the list then stays as it is).
int PageUnitIndexOf(const QString& presetUnit);

// The resolution list: entry index to dots per inch, and a preset's dpi to its entry (72, 96,
// 200 and 300 have their own entries; every other value picks the last, 600).
int DpiOfResolutionIndex(int index);
int ResolutionIndexOfDpi(int dpi);

// A typed size in a unit to pixels, truncated toward zero.
int PageSizeToPixels(double value, PageUnit unit, int dpi);

// The largest canvas the wizard makes.
constexpr int kMaxWizardWidth = 7800;
constexpr int kMaxWizardHeight = 5200;

struct PixelSize {
  int w = 0, h = 0;
  bool operator==(const PixelSize&) const = default;
};
// The canvas size of a typed page: both sides converted, then replaced together by 7800 × 5200
// when either exceeds its limit.
PixelSize WizardCanvasSize(double fw, double fh, PageUnit unit, int dpi);

// The page rectangle of the format preview inside a frame of frameW × frameH (relative to the
// frame): 0.9 of the frame's limiting side, the page's aspect ratio, centred. Empty for a page
// without a size.
QRect FormatPreviewRect(int frameW, int frameH, int W, int H);

}  // namespace tessello
