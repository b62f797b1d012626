#pragma once
// The background: the canvas bitmap itself, painted with a plain colour, a two-colour gradient,
// a tiled texture or a picture stretched over it.

#include "core/raster/bitmap32.h"

namespace tessello {

struct CollageSettings;

// Which kind button of the background page is selected (backgroundIndex moves with it).
enum class BackgroundKind { None = 0, Colour = 1, Gradient = 2, Texture = 3, Picture = 4 };

// backgroundIndex as a kind; values outside 1 … 4 select no kind.
BackgroundKind BackgroundKindOf(int backgroundIndex);

// Gives the canvas the size W × H, opaque, and paints the chosen kind:
//  - colour: backgroundcolor1 everywhere;
//  - gradient: pattern backgroundGradientType of the ramp backgroundcolor2 → backgroundcolor3,
//  stretched
//    over the canvas by nearest-neighbour sampling;
//  - texture: BackgroundTexture in tiles of the size BackgroundTextureSize chooses;
//  - picture: BackgroundImage stretched to exactly W × H.
// A texture or picture that is missing or cannot be read gives a white canvas, without a message;
// so does a gradient pattern index outside 0 … 22. With no kind the canvas is only resized
// (cleared to white).
void DrawFon(Bitmap32& canvas, const CollageSettings& s, BackgroundKind kind);
inline void DrawFon(Bitmap32& canvas, const CollageSettings& s, int backgroundIndex) {
  DrawFon(canvas, s, BackgroundKindOf(backgroundIndex));
}

// The tiled texture alone (used by DrawFon): `texture` repeated over the canvas in the grid of
// the size choice, each tile scaled with the draft resampler and clipped at the canvas edges.
void DrawTextureTiles(Bitmap32& canvas, const Bitmap32& texture, int sizeChoice);

}  // namespace tessello
