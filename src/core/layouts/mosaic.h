#pragma once
// The mosaic: every photo whole, in its own proportions, the canvas filled edge to edge with the
// same gap between the photos and at the canvas edges.
//
// The arrangement is a binary tree of cuts: a node lays its two halves side by side or one above
// the other. Whatever the tree, the width of a node at a given height is linear in it,
// w = A * h + B (a photo of aspect a is w = a * h; the gaps make B), so the cells of the whole
// tree follow exactly from the canvas once the tree is chosen. The tree is grown from the canvas
// down, each half getting its share of the area (a hero its two or four shares); a half is given
// the room its sibling left over, so the errors of the parts do not add up. What still stands
// between the tree's shape and the canvas is taken up by cropping every photo alike, at most
// kMosaicMaxCrop of a side; a tree that needs more is not used. Several trees are tried from the
// seed and the one whose areas come nearest their shares is kept; up to six photos, every tree
// is tried and the seed chooses among the best.
//
// Heroes come first: where the photos cannot both fill the canvas and give each hero its share
// (seven 3:2 photos and one double on a 16:9 page), the heroes keep their shares and the
// cells are centred with the wider margin on two opposite edges.

#include <QRectF>
#include <cstdint>
#include <span>
#include <vector>

#include "core/layouts/plan.h"

namespace tessello {

// The most a photo loses from its width or its height, as a fraction of it.
constexpr double kMosaicMaxCrop = 0.03;

// Relative areas a photo list marks: an ordinary photo, a large one and a very large one.
constexpr int kMosaicOrdinary = 1, kMosaicLarge = 2, kMosaicLarger = 4;

// A photo's aspect (width / height, above 0) and its area relative to an ordinary photo's.
using MosaicPhoto = PhotoShape;

struct MosaicCell {
  int photo = 0;  // index into the photos given
  QRectF rect;    // in canvas pixels
};

struct MosaicLayout {
  std::vector<MosaicCell> cells;  // one per photo, in photo order
  // Whether the cells fill the canvas inside the gap. Some photo sets cannot without cropping
  // more than is allowed (a single landscape photo on a portrait page); they are then laid out as
  // large as they fit, centred, with the wider margin on two opposite edges.
  bool filled = false;
  double crop = 0;  // the fraction of its width (> 0) or height (< 0) each photo gives up
};

// Lays out the photos on a width x height canvas with `gap` pixels between the cells and at the
// edges. The same photos, canvas, gap and seed give the same layout on every machine. Empty when
// there are no photos or the canvas cannot hold them at a pixel a side.
MosaicLayout LayoutMosaic(std::span<const MosaicPhoto> photos, double width, double height,
                          double gap, std::uint32_t seed);

// The seed of the arrangement after `seed`: "Shuffle" walks this sequence, so the arrangements a
// project goes through can be walked again.
std::int32_t NextMosaicSeed(std::int32_t seed);

// Type 11: the mosaic of the photos whose aspects and weights the engine read (files.photos);
// photos it could not read count as 4:3. Its arrangement follows settings.mosaicSeed.
Result<Plan> MosaicCollage(const CollageSettings& s, int photoCount, Random& random,
                           const LayoutFiles& files);

}  // namespace tessello
