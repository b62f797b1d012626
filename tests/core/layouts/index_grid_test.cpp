/*
 * Tests the index layout, which splits the canvas into a grid and gives each cell a photo item in
 * a Plan. Grid builds the settings from the defaults, Made unwraps a Result and fails the test on
 * an error, and Photos keeps only the photo items, in plan order. The cases check the cell order,
 * the gap arithmetic, the central photo, fitting a photo to its cell's proportions, the error for
 * an empty grid and which types fall back to this layout.
 */
#include "core/layouts/index_grid.h"

#include <gtest/gtest.h>

#include "core/layouts/layouts.h"
#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"

namespace tessello {
namespace {

// The plan a layout made; a layout that fails fails the test and gives an empty plan.
Plan Made(const Result<Plan>& made) {
  EXPECT_TRUE(made.ok()) << made.text().toStdString();
  return made.ok() ? *made : Plan();
}

// Doubling and the central photo are cleared, so each test turns on only the option it checks;
// rows and cols are narrowed to int16_t.
CollageSettings Grid(int W, int H, int rows, int cols, int gapX = 0, int gapY = 0) {
  CollageSettings s = ReadDefaultCollageset();
  s.collageType = collage_type::Index;
  s.W = W;
  s.H = H;
  s.rows = int16_t(rows);
  s.cols = int16_t(cols);
  s.gapX = gapX;
  s.gapY = gapY;
  s.doubled = false;
  s.CenterPhoto = false;
  return s;
}

// The pointers point into p.items, so they are valid only while that plan lives.
std::vector<const PlanItem*> Photos(const Plan& p) {
  std::vector<const PlanItem*> out;
  for (const auto& i : p.items)
    if (i.kind == PlanItem::Kind::Photo) out.push_back(&i);
  return out;
}

TEST(IndexGrid, CellsGoDownEachColumnThenAcross) {
  Random rnd;
  // 900 x 600 split this way gives 300-pixel square cells, three across and two down, so photo k
  // lands in column k / 2, row k % 2.
  const Plan p = Made(IndexCollage(Grid(900, 600, 3, 2), 6, rnd));
  EXPECT_EQ(p.progressMax, 6);
  EXPECT_TRUE(p.checkLimitAtStart);
  const auto photos = Photos(p);
  ASSERT_EQ(photos.size(), 6u);
  for (size_t k = 0; k < photos.size(); ++k) {
    EXPECT_EQ(photos[k]->cell.photo, int(k));
    EXPECT_EQ(photos[k]->progress, int(k));
    EXPECT_EQ(photos[k]->cell.width, 300);
    EXPECT_EQ(photos[k]->cell.height, 300);
    EXPECT_EQ(photos[k]->cell.sizeHint, 300);
    EXPECT_TRUE(photos[k]->cell.opaque);
    EXPECT_TRUE(photos[k]->checkLimit);
  }
  // Cell (2, 1) holds photo 1 + 2 x 2 = 5.
  EXPECT_EQ(photos[5]->location, (FloatRect{600, 300, 900, 600}));
  EXPECT_EQ(photos[1]->location, (FloatRect{0, 300, 300, 600}));
}

TEST(IndexGrid, GapsAreEqualBetweenCellsAndAtTheEdges) {
  Random rnd;
  const Plan p = Made(IndexCollage(Grid(1000, 500, 4, 1, 15, 10), 4, rnd));
  const auto photos = Photos(p);
  ASSERT_EQ(photos.size(), 4u);
  // mx = 30, cw = 970 / 4; my = 10, ch = 490.
  EXPECT_FLOAT_EQ(photos[0]->location.left, 30);
  EXPECT_FLOAT_EQ(photos[3]->location.right, 970);
  EXPECT_FLOAT_EQ(photos[0]->location.top, 10);
  EXPECT_FLOAT_EQ(photos[0]->location.bottom, 490);
  // Neighbours stand 30 apart, the same as the left margin.
  EXPECT_FLOAT_EQ(photos[1]->location.left - photos[0]->location.right, 30);
  EXPECT_EQ(photos[0]->cell.width, 242);  // round(242.5) halves to even
  EXPECT_EQ(photos[0]->cell.height, 490);
}

TEST(IndexGrid, CentralPhotoLeavesOutTheCellsItTouches) {
  struct Case {
    int n, expectedCells;
  };
  // With n = 5 the cells are 200 x 160; the centre's 225..775 across and 180..620 down touch
  // columns 1 to 3 and rows 1 to 3, so 9 of the 25 cells go and 16 stay. With n = 3 or 1, every
  // cell is touched.
  for (const Case c : {Case{3, 0}, Case{5, 16}, Case{1, 0}}) {
    SCOPED_TRACE(c.n);
    Random rnd;
    CollageSettings s = Grid(1000, 800, c.n, c.n);
    s.CenterPhoto = true;
    s.ConturEnabled = true;
    s.ConturW = 3;
    const Plan p = Made(IndexCollage(s, 1, rnd));
    const auto photos = Photos(p);
    ASSERT_EQ(photos.size(), size_t(c.expectedCells + 1));
    const PlanItem& centre = *photos[0];
    EXPECT_EQ(centre.cell.photo, 0);
    EXPECT_FALSE(centre.checkLimit);  // tested once before it, for the whole plan
    EXPECT_EQ(centre.cell.width, 0);  // the loaded picture as it comes
    EXPECT_FALSE(centre.cell.opaque);
    // The centre's size and place are the same for every n, so they depend on the canvas and not
    // on the grid.
    EXPECT_EQ(centre.cell.decoration.contourTargetW, 550);
    EXPECT_EQ(centre.cell.decoration.contourTargetH, 440);
    EXPECT_EQ(centre.cell.sizeHint, 550);
    EXPECT_EQ(centre.location, (FloatRect{225, 180, 775, 620}));
    // Every place still reports progress; a covered one keeps its photo index unused.
    EXPECT_EQ(int(p.items.size()), c.n * c.n + 1);
    for (size_t k = 1; k < photos.size(); ++k) {
      EXPECT_EQ(photos[k]->cell.decoration.contourTargetW, 0);  // frame around the cell
      EXPECT_EQ(photos[k]->cell.photo, photos[k]->progress);
    }
  }
}

TEST(IndexGrid, KeepProportionsFitsThePhotoAfterLoading) {
  Random rnd;
  CollageSettings s = Grid(800, 400, 2, 1);
  s.doubled = true;
  const Plan p = Made(IndexCollage(s, 2, rnd));
  EXPECT_TRUE(Photos(p)[0]->keepPhotoAspect);
  // A landscape photo in a square cell fills the width and is centred down; a portrait one the
  // height, centred across.
  const FloatRect cell{0, 0, 400, 400};
  // A 2:1 photo in a 400 square is 400 x 200, so it is centred with 100 above and 100 below.
  EXPECT_EQ(FitAspect(cell, 2.0), (FloatRect{0, 100, 400, 300}));
  EXPECT_EQ(FitAspect(cell, 0.5), (FloatRect{100, 0, 300, 400}));
  EXPECT_EQ(FitAspect(cell, 1.0), cell);
}

TEST(IndexGrid, NoRowsOrColumnsIsAClearError) {
  // Zero or negative counts on either side are rejected, and the message carries both values in
  // the order r, c.
  for (auto [r, c] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{-1, -1}}) {
    Random rnd;
    const Result<Plan> p = IndexCollage(Grid(100, 100, r, c), 1, rnd);
    EXPECT_EQ(p.kind(), ErrorKind::Invalid);
    EXPECT_EQ(p.text(), MessageText("ERR_INDEX_GRID_COUNT").arg(r).arg(c));
  }
}

TEST(IndexGrid, BuildsEveryTypeWithoutItsOwnLayout) {
  // Types with no layout of their own, negative ones included, get IndexCollage.
  for (int type : {0, 7, 8, 9, 10, 12, -3})
    EXPECT_EQ(GeneratorForType(type), &IndexCollage) << type;
}

}  // namespace
}  // namespace tessello
