#pragma once
// Colours kept in settings and swatches are 24-bit Windows colour values (red in the low byte)
// or system colour codes (high byte 0xFF, the system colour index in the low byte). Canvas and
// layer colours are 32-bit ARGB (0xAARRGGBB).

#include <cstdint>

namespace tessello {

using WinColor = std::int32_t;

// Common Windows colour values.
constexpr WinColor kWinBlack = 0x000000;
constexpr WinColor kWinWhite = 0xFFFFFF;
constexpr WinColor kWinYellow = 0x00FFFF;  // red and green

// A system colour code for a system colour index (for example 15, the face of buttons).
constexpr WinColor SystemWinColor(int index) {
  return static_cast<WinColor>(0xFF000000u | static_cast<std::uint32_t>(index & 0xFF));
}

// The current RGB value (red in the low byte) of a colour; system colours are resolved.
WinColor ResolveWinColor(WinColor c);

// Opaque ARGB of a Windows colour (system colours resolved, alpha 255).
std::uint32_t WinColorToArgb(WinColor c);

// The Windows colour of an ARGB colour: alpha dropped, red and blue exchanged.
WinColor ArgbToWinColor(std::uint32_t argb);

}  // namespace tessello
