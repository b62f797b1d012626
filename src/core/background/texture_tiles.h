#pragma once
// Where the tiles of a texture background go: the grid of tile rectangles for a canvas, a texture
// size and the tile-size choice of the background page.

#include <QRect>
#include <vector>

namespace tessello {

// Tile-size choices (BackgroundTextureSize): 0 the texture's own size, 1 5 %, 2 10 %, 3 20 %,
// 4 25 % of the canvas width; any other value is taken as 0.
struct TextureTileGrid {
  double tileWidth = 0;   // e
  double tileHeight = 0;  // f
  int lastColumn = 0;     // n: columns 0 … n are drawn
  int lastRow = 0;        // m: rows 0 … m are drawn
};

// The grid for a canvas of canvasW × canvasH and a texture of textureW × textureH (both above 0).
TextureTileGrid MakeTextureTileGrid(int canvasW, int canvasH, int textureW, int textureH,
                                    int sizeChoice);

// Tile (column, row): from (round(e·c), round(f·r)) to (round(e·(c+1)), round(f·(r+1))), halves
// to even. The rectangle may reach past the canvas; drawing clips it.
QRect TextureTileRect(const TextureTileGrid& grid, int column, int row);

// Every tile rectangle, column by column, that overlaps a canvas of canvasW × canvasH.
std::vector<QRect> TextureTileRects(const TextureTileGrid& grid, int canvasW, int canvasH);

}  // namespace tessello
