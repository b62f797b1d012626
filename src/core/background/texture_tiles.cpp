/*
 * Lays out texture tiles over a canvas. MakeTextureTileGrid fixes the tile size and the last
 * column and row, TextureTileRect rounds one grid cell to pixels, and TextureTileRects keeps the
 * cells that overlap the canvas. Example: canvas 1000 × 700, texture 200 × 100, choice 3 gives 200
 * × 100 tiles and rows 0 … 8. Column 5 and row 7 onward lie past the canvas and are dropped.
 */
#include "core/background/texture_tiles.h"

#include "core/support/rounding.h"

namespace tessello {

TextureTileGrid MakeTextureTileGrid(int canvasW, int canvasH, int textureW, int textureH,
                                    int sizeChoice) {
  TextureTileGrid g;
  // A zero-sized texture leaves lastColumn = lastRow = 0, so only an empty rectangle is tested,
  // and it overlaps nothing.
  if (textureW <= 0 || textureH <= 0) return g;
  int columns = 0;
  switch (sizeChoice) {
    case 1:
      columns = 20;
      break;
    case 2:
      columns = 10;
      break;
    case 3:
      columns = 5;
      break;
    case 4:
      columns = 4;
      break;
    default:
      break;
  }
  if (columns > 0) {
    g.tileWidth = double(canvasW) / columns;
    g.tileHeight = double(textureH) * g.tileWidth / textureW;
    g.lastColumn = columns;
    // A canvas of zero width gives tiles of zero height: one row is all there is to draw.
    g.lastRow = g.tileHeight > 0 ? int(canvasH / g.tileHeight) + 1 : 0;
  } else {
    g.tileWidth = textureW;
    g.tileHeight = textureH;
    // Integer division plus the inclusive last index covers the remainder: 1000 / 300 = 3, columns
    // 0 … 3 reach 1200 and the last is clipped.
    g.lastColumn = canvasW / textureW;
    g.lastRow = canvasH / textureH;
  }
  return g;
}

QRect TextureTileRect(const TextureTileGrid& g, int c, int r) {
  // Neighbouring tiles round the same product for their shared edge, so tiles never overlap or
  // leave gaps: e = 33.5 gives column 0 as 0 … 34 and column 1 as 34 … 67.
  const int left = RoundHalfEven(g.tileWidth * c);
  const int top = RoundHalfEven(g.tileHeight * r);
  const int right = RoundHalfEven(g.tileWidth * (c + 1));
  const int bottom = RoundHalfEven(g.tileHeight * (r + 1));
  return QRect(left, top, right - left, bottom - top);
}

std::vector<QRect> TextureTileRects(const TextureTileGrid& g, int canvasW, int canvasH) {
  std::vector<QRect> rects;
  const QRect canvas(0, 0, canvasW, canvasH);
  for (int c = 0; c <= g.lastColumn; ++c) {
    for (int r = 0; r <= g.lastRow; ++r) {
      const QRect tile = TextureTileRect(g, c, r);
      if (tile.intersects(canvas)) rects.push_back(tile);
    }
  }
  return rects;
}

}  // namespace tessello
