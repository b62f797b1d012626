#include "core/support/win_color.h"

namespace tessello {

namespace {
// The standard values of the Windows system colours as RGB (0xRRGGBB), by index. There is no
// system palette of that kind here, so the desktop's classic defaults stand in for it.
constexpr std::uint32_t kSystemRgb[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x99B4D1,  // 2 active caption
    0xBFCDDB,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xFFFFE1,  // 24 info background
    0x000000,  // 25 (unused)
    0x0066CC,  // 26 hot light
    0xB9D1EA,  // 27 gradient active caption
    0xD7E4F2,  // 28 gradient inactive caption
    0x3399FF,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

std::uint32_t SwapRB(std::uint32_t v) {
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
}  // namespace

WinColor ResolveWinColor(WinColor c) {
  if (c < 0) {
    const unsigned index = static_cast<std::uint32_t>(c) & 0xFF;
    const std::uint32_t rgb =
        index < sizeof(kSystemRgb) / sizeof(kSystemRgb[0]) ? kSystemRgb[index] : 0;
    return static_cast<WinColor>(SwapRB(rgb));
  }
  return static_cast<WinColor>(static_cast<std::uint32_t>(c) & 0xFFFFFF);
}

std::uint32_t WinColorToArgb(WinColor c) {
  return 0xFF000000u | SwapRB(static_cast<std::uint32_t>(ResolveWinColor(c)));
}

WinColor ArgbToWinColor(std::uint32_t argb) {
  return static_cast<WinColor>(SwapRB(argb & 0xFFFFFF));
}

}  // namespace tessello
