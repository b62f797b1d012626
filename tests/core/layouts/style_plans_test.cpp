// The layout styles as plans: where each photo goes, in which order, with which random draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <numbers>

#include "core/engine/layout_files.h"
#include "core/engine/ui_host.h"
#include "core/layouts/layouts.h"
#include "core/layouts/styles.h"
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

constexpr double kPi = std::numbers::pi;

CollageSettings Canvas(int w, int h) {
  CollageSettings s = ReadDefaultCollageset();
  s.W = w;
  s.H = h;
  return s;
}

QPointF CentreOf(const FloatRect& r) {
  return QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::vector<const PlanItem*> Placed(const Plan& plan) {
  std::vector<const PlanItem*> placed;
  for (const PlanItem& item : plan.items)
    if (item.kind != PlanItem::Kind::Skip) placed.push_back(&item);
  return placed;
}

TEST(StylePlans, EachTypeHasItsGenerator) {
  const LayoutGenerator expected[] = {&EllipseCollage, &WayCollage,    &RoomCollage,
                                      &SunCollage,     &SpiralCollage, &HaosCollage};
  for (int type = 1; type <= 6; ++type)
    EXPECT_EQ(GeneratorForType(type), expected[type - 1]) << type;
}

// ---- Ellipse ----

TEST(EllipsePlan, FourPhotosGoFarRightLeftNear) {
  CollageSettings s = Canvas(1000, 800);
  s.scale = 100;
  s.ellipseRadius = 1;
  s.startAngle = 0;
  s.picW = 0.1f;
  s.picH = 0.1f;
  Random random;
  const Plan plan = Made(EllipseCollage(s, 4, random));
  ASSERT_EQ(plan.items.size(), 4u);
  EXPECT_EQ(plan.progressMax, 4);
  // The ellipse touches the canvas edges: far end at the top, near end at the bottom.
  const QPointF expected[] = {{500, 0}, {1000, 400}, {0, 400}, {500, 800}};
  for (int m = 0; m < 4; ++m) {
    const PlanItem& item = plan.items[m];
    EXPECT_EQ(item.cell.photo, m + 1);
    EXPECT_EQ(item.cell.width, 100);
    EXPECT_EQ(item.cell.height, 80);
    EXPECT_TRUE(item.cell.opaque);
    EXPECT_FALSE(item.rotation);
    EXPECT_NEAR(CentreOf(item.location).x(), expected[m].x(), 1e-3) << m;
    EXPECT_NEAR(CentreOf(item.location).y(), expected[m].y(), 1e-3) << m;
    EXPECT_FLOAT_EQ(item.location.Width(), 100);  // s = 100: every photo full size
    EXPECT_EQ(item.masterAlpha, 255);
  }
}

TEST(EllipsePlan, GrowthAndOpacity) {
  struct Case {
    int scale, farthestOpacity, n;
    std::vector<float> widths;
    std::vector<int> alphas;
  };
  const Case cases[] = {
      // The farthest photo half the nearest: half widths 25 + m × 6.25 of a 100-wide photo.
      {50, 255, 4, {62.5f, 75, 87.5f, 100}, {255, 255, 255, 255}},
      // From transparent to opaque in n steps of (0 − 255) / 4, truncated toward zero.
      {100, 0, 4, {100, 100, 100, 100}, {0, 127, 191, 255}},
      // Above 255 a file value wraps as a byte: 300 → 44 first.
      {100, 300, 3, {100, 100, 100}, {44, 14, 255}},
      {100, 128, 1, {100}, {128}},
  };
  for (const Case& c : cases) {
    CollageSettings s = Canvas(1000, 800);
    s.scale = c.scale;
    s.farthestOpacity = c.farthestOpacity;
    s.picW = 0.1f;
    Random random;
    const Plan plan = Made(EllipseCollage(s, c.n, random));
    ASSERT_EQ(plan.items.size(), size_t(c.n));
    for (int m = 0; m < c.n; ++m) {
      EXPECT_FLOAT_EQ(plan.items[m].location.Width(), c.widths[m]) << c.scale << " photo " << m;
      EXPECT_EQ(plan.items[m].masterAlpha, c.alphas[m]) << c.farthestOpacity << " photo " << m;
    }
  }
}

TEST(EllipsePlan, AnglesAlternateAroundTheStart) {
  CollageSettings s = Canvas(1000, 1000);
  s.ellipseRadius = 1;
  s.startAngle = 0.3;
  Random random;
  const Plan plan = Made(EllipseCollage(s, 6, random));
  // θ0, θ0 + 2δ, θ0 − 2δ, θ0 + 4δ, θ0 − 4δ, θ0 + 6δ with δ = π / 6.
  const double angles[] = {
      0.3, 0.3 + 2 * kPi / 6, 0.3 - 2 * kPi / 6, 0.3 + 4 * kPi / 6, 0.3 - 4 * kPi / 6, 0.3 + kPi};
  for (int m = 0; m < 6; ++m) {
    const QPointF c = CentreOf(plan.items[m].location);
    EXPECT_NEAR(c.x(), 500 + 500 * std::sin(angles[m]), 1e-3) << m;
    EXPECT_NEAR(c.y(), 500 - 500 * std::cos(angles[m]), 1e-3) << m;
  }
}

// ---- Wave ----

TEST(WayPlan, StripIsWarpedIntoTheTrapezoid) {
  struct Case {
    int x1, y1, w1, y2;
    std::array<QPointF, 4> corners;
    FloatRect location;
    int layerW, layerH;
  };
  const Case cases[] = {
      {15,
       0,
       70,
       100,
       {QPointF(150, 0), QPointF(850, 0), QPointF(1000, 800), QPointF(0, 800)},
       {0, 0, 1000, 800},
       1000,
       800},
      {10,
       5,
       80,
       95,
       {QPointF(100, 0), QPointF(900, 0), QPointF(1000, 720), QPointF(0, 720)},
       {0, 40, 1000, 760},
       1000,
       720},
  };
  for (const Case& c : cases) {
    CollageSettings s = Canvas(1000, 800);
    s.x1 = c.x1;
    s.y1 = c.y1;
    s.w1 = c.w1;
    s.x2 = 0;
    s.y2 = c.y2;
    s.w2 = 100;
    s.rows = 4;
    s.cols = 3;
    s.ShadowEnabled = true;
    s.ShadowW = 5;
    s.ConturEnabled = true;
    s.ConturW = 4;
    Random random;
    random.Pin(7);
    const Plan plan = Made(WayCollage(s, 10, random));
    ASSERT_EQ(plan.items.size(), 1u);
    const PlanItem& item = plan.items[0];
    ASSERT_EQ(item.kind, PlanItem::Kind::Composite);
    EXPECT_EQ(plan.progressMax, 12);
    EXPECT_EQ(item.composite.canvasWidth, 2000);
    EXPECT_EQ(item.composite.canvasHeight, 1600);
    ASSERT_TRUE(item.composite.warp);
    const Warp& w = *item.composite.warp;
    EXPECT_EQ(w.srcRight, 2000);
    EXPECT_EQ(w.srcBottom, 1600);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(w.to[k].x(), c.corners[k].x(), 1e-9) << k;
      EXPECT_NEAR(w.to[k].y(), c.corners[k].y(), 1e-9) << k;
    }
    EXPECT_EQ(item.composite.layerWidth, c.layerW);
    EXPECT_EQ(item.composite.layerHeight, c.layerH);
    EXPECT_EQ(item.location, c.location);
    EXPECT_FALSE(item.cropped);
    EXPECT_FALSE(item.withFileName);
    // The shadow falls from the whole warped layer; each cell only gets its frame, inside the cell.
    EXPECT_TRUE(item.layerDecoration.shadow);
    EXPECT_EQ(item.layerDecoration.shadowSize, 5);
    EXPECT_FALSE(item.layerDecoration.contour);
    ASSERT_EQ(item.composite.cells.size(), 12u);
    const SubCell& last = item.composite.cells.back();  // j = 3 across, k = 2 down
    EXPECT_EQ(last.target, QRect(1500, 1066, 500, 533));
    EXPECT_EQ(last.progress, 11);
    EXPECT_EQ(last.cell.width, 0);  // the loaded picture; the frame gives it the cell size
    EXPECT_TRUE(last.cell.decoration.contour);
    EXPECT_FALSE(last.cell.decoration.shadow);
    EXPECT_EQ(last.cell.decoration.contourTargetW, 500);
    EXPECT_EQ(last.cell.decoration.contourTargetH, 533);
  }
}

std::vector<int> WayOrder(const Plan& plan) {
  std::vector<int> order;
  for (const SubCell& c : plan.items.at(0).composite.cells) order.push_back(c.cell.photo);
  return order;
}

TEST(WayPlan, ShuffledOrderUsesEveryPhotoAboutEquallyAndReseeds) {
  CollageSettings s = Canvas(1000, 800);
  s.rows = 5;
  s.cols = 5;
  Random pinned;
  pinned.Pin(42);
  const std::vector<int> a = WayOrder(Made(WayCollage(s, 4, pinned)));
  // A pinned seed is taken up again by the reseed, so the same build repeats.
  EXPECT_EQ(WayOrder(Made(WayCollage(s, 4, pinned))), a);
  // The 26 entries 0, 1 … 4, 1 … 4, … shuffled, of which the first 25 are used: photo index 4 is
  // photo 0 again, so each of the four photos appears 6 or 7 times.
  std::map<int, int> perPhoto;
  for (int p : a) {
    ASSERT_TRUE(p >= 0 && p <= 4) << p;
    ++perPhoto[p % 4];
  }
  for (const auto& [photo, count] : perPhoto)
    EXPECT_TRUE(count == 6 || count == 7) << photo << ": " << count;
  EXPECT_EQ(perPhoto.size(), 4u);
  // Unpinned, the clock reseeds every build: two builds differ.
  Random clock;
  EXPECT_NE(WayOrder(Made(WayCollage(s, 25, clock))), WayOrder(Made(WayCollage(s, 25, clock))));
}

TEST(WayPlan, NoGridNoPlan) {
  CollageSettings s = Canvas(1000, 800);
  s.rows = 0;
  Random random;
  const Result<Plan> plan = WayCollage(s, 3, random);
  EXPECT_EQ(plan.kind(), ErrorKind::Invalid);
  EXPECT_TRUE(plan.text().startsWith(MessageText("ERR_WAY_PHOTO_COUNT").section('%', 0, 0)))
      << plan.text().toStdString();
}

// ---- Room ----

CollageSettings RoomSettings() {
  CollageSettings s = Canvas(1000, 800);
  s.gapX = s.gapY = 0;
  s.cx = s.cy = 0.5;
  s.scale = 60;
  s.rows = s.cols = 2;
  return s;
}

TEST(RoomPlan, FiveWallsWithTheirRectanglesAndPhotos) {
  Random random;
  const Plan plan = Made(RoomCollage(RoomSettings(), 7, random));
  ASSERT_EQ(plan.items.size(), 5u);
  EXPECT_EQ(plan.progressMax, 20);
  struct Expect {
    FloatRect location;
    int layerW, layerH;
    bool warped;
  };
  const Expect walls[] = {
      {{200, 160, 800, 640}, 1000, 800, false},  // back
      {{0, 0, 200, 800}, 205, 805, true},        // left
      {{800, 0, 1000, 800}, 200, 800, true},     // right
      {{0, 640, 1000, 800}, 1000, 160, true},    // floor
      {{0, 0, 1000, 160}, 1000, 160, true},      // ceiling
  };
  for (int w = 0; w < 5; ++w) {
    const PlanItem& item = plan.items[w];
    ASSERT_EQ(item.kind, PlanItem::Kind::Composite);
    EXPECT_EQ(item.location, walls[w].location) << w;
    EXPECT_EQ(bool(item.composite.warp), walls[w].warped) << w;
    if (walls[w].warped) {
      EXPECT_EQ(item.composite.layerWidth, walls[w].layerW) << w;
      EXPECT_EQ(item.composite.layerHeight, walls[w].layerH) << w;
    }
    EXPECT_TRUE(item.composite.reuseCanvas);
    EXPECT_TRUE(item.composite.clearFrame);
    EXPECT_EQ(item.composite.canvasWidth, 1000);
    EXPECT_FALSE(item.withFileName);
    // Wall w shows photos 4w … 4w + 3, column by column; progress counts on across the walls.
    ASSERT_EQ(item.composite.cells.size(), 4u);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(item.composite.cells[c].cell.photo, 4 * w + c);
      EXPECT_EQ(item.composite.cells[c].progress, 4 * w + c + 1);
    }
    EXPECT_EQ(item.composite.cells[1].target, QRect(0, 400, 500, 400));
  }
  // The right wall maps the wall picture's left edge to the canvas side: mirrored.
  const Warp& right = *plan.items[2].composite.warp;
  EXPECT_GT(right.to[0].x(), right.to[1].x());
  const Warp& left = *plan.items[1].composite.warp;
  EXPECT_LT(left.to[0].x(), left.to[1].x());
  // The floor and ceiling use their own source rectangles.
  EXPECT_EQ(plan.items[3].composite.warp->srcRight, 999);
  EXPECT_EQ(plan.items[4].composite.warp->srcLeft, -1);
}

TEST(RoomPlan, GapsMoveTheDrawingCorners) {
  CollageSettings s = RoomSettings();
  s.gapX = 10;
  s.gapY = 5;
  Random random;
  const Plan plan = Made(RoomCollage(s, 1, random));
  ASSERT_EQ(plan.items.size(), 5u);
  // Back wall: (W·(bl + ux/2), H·(bt + uy/2)) = (250, 180) to (750, 620).
  EXPECT_EQ(plan.items[0].location, (FloatRect{250, 180, 750, 620}));
  // Left wall drawn from (W·ux, H·2uy) = (100, 80); its bitmap still sized without gaps.
  const Warp& left = *plan.items[1].composite.warp;
  EXPECT_NEAR(left.to[0].x(), 100, 1e-9);
  EXPECT_NEAR(left.to[0].y(), 80, 1e-9);
  EXPECT_NEAR(left.to[1].x(), 150, 1e-9);
  EXPECT_EQ(plan.items[1].composite.layerWidth, 205);
}

TEST(RoomPlan, WallsWithoutRoomAreLeftOut) {
  struct Case {
    double cx, cy;
    int scale, gapX;
    std::vector<FloatRect> locations;
  };
  const Case cases[] = {
      // The back wall reaches past the right edge: no right wall.
      {0.9,
       0.5,
       60,
       0,
       {{600, 160, 1200, 640}, {0, 0, 600, 800}, {0, 640, 1000, 800}, {0, 0, 1000, 160}}},
      // Gaps wider than the back wall leave no back wall.
      {0.5,
       0.5,
       10,
       15,
       {{0, 0, 450, 800}, {550, 0, 1000, 800}, {0, 440, 1000, 800}, {0, 0, 1000, 360}}},
  };
  for (const Case& c : cases) {
    CollageSettings s = RoomSettings();
    s.cx = c.cx;
    s.cy = c.cy;
    s.scale = c.scale;
    s.gapX = c.gapX;
    Random random;
    const Plan plan = Made(RoomCollage(s, 3, random));
    ASSERT_EQ(plan.items.size(), c.locations.size()) << c.cx;
    for (size_t i = 0; i < c.locations.size(); ++i) {
      EXPECT_NEAR(plan.items[i].location.left, c.locations[i].left, 1e-3) << c.cx << " wall " << i;
      EXPECT_NEAR(plan.items[i].location.right, c.locations[i].right, 1e-3)
          << c.cx << " wall " << i;
      EXPECT_NEAR(plan.items[i].location.top, c.locations[i].top, 1e-3) << c.cx << " wall " << i;
      EXPECT_NEAR(plan.items[i].location.bottom, c.locations[i].bottom, 1e-3)
          << c.cx << " wall " << i;
    }
  }
}

// ---- Sun ----

TEST(SunPlan, FourRaysTurnedAlongThemselves) {
  CollageSettings s = Canvas(1000, 800);
  s.rayCount = 4;
  s.photosPerRay = 1;
  s.angle = 0;
  s.rotatePhotos = true;
  s.doubled = false;
  s.picW = s.picH = 0.1f;
  Random random;
  const Plan plan = Made(SunCollage(s, 9, random));
  ASSERT_EQ(plan.items.size(), 4u);
  EXPECT_TRUE(plan.checkLimitAtEnd);
  // sx = (500 − 100) / 1 and sy = (400 − 80) / 1: right, top, left, bottom.
  const double centres[4][2] = {{900, 400}, {500, 80}, {100, 400}, {500, 720}};
  const int tags[] = {0, 90, 180, 270};
  for (int q = 0; q < 4; ++q) {
    const PlanItem& item = plan.items[q];
    ASSERT_TRUE(item.rotation);
    EXPECT_NEAR(item.rotation->centerX, centres[q][0], 1e-3) << q;
    EXPECT_NEAR(item.rotation->centerY, centres[q][1], 1e-3) << q;
    EXPECT_EQ(std::lround(item.rotation->degrees), tags[q]);
    EXPECT_EQ(item.cell.photo, q);
    EXPECT_EQ(item.cell.width, 100);
    EXPECT_EQ(item.cell.height, 80);
  }
}

TEST(SunPlan, TurnRingsAndCentralPhoto) {
  CollageSettings s = Canvas(1000, 800);
  s.rayCount = 3;
  s.photosPerRay = 2;
  s.angle = 90;
  s.rotatePhotos = false;
  s.doubled = true;
  s.ConturEnabled = true;
  s.ConturW = 5;
  s.picW = s.picH = 0.6f;  // wider than half the canvas: the rings fold back through the centre
  Random random;
  random.Pin(3);
  const Plan plan = Made(SunCollage(s, 4, random));
  ASSERT_EQ(plan.items.size(), 7u);
  EXPECT_FALSE(plan.checkLimitAtEnd);
  // Ray 0 points up (g = 90) but sy = (400 − 480) / 2 is negative: its photos lie below the centre.
  EXPECT_NEAR(plan.items[0].rotation->centerX, 500, 1e-3);
  EXPECT_NEAR(plan.items[0].rotation->centerY, 440, 1e-3);
  EXPECT_NEAR(plan.items[1].rotation->centerY, 480, 1e-3);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(plan.items[i].rotation->degrees, 0);
    EXPECT_EQ(plan.items[i].cell.photo, i);
    EXPECT_EQ(plan.items[i].cell.decoration.contourTargetW, 600);
    EXPECT_EQ(plan.items[i].cell.decoration.contourTargetH, 480);
  }
  const PlanItem& centre = plan.items[6];
  EXPECT_FALSE(centre.rotation);
  EXPECT_TRUE(centre.checkLimit);
  EXPECT_TRUE(centre.cell.photo >= 0 && centre.cell.photo < 6);
  EXPECT_NEAR(centre.location.left, 200, 1e-3);
  EXPECT_NEAR(centre.location.top, 160, 1e-3);
  EXPECT_NEAR(centre.location.right, 800, 1e-3);
  EXPECT_NEAR(centre.location.bottom, 640, 1e-3);
  EXPECT_EQ(centre.cell.decoration.contourTargetW, 600);
  // The central photo is drawn from the generator's stream: pinned, it repeats.
  Random again;
  again.Pin(3);
  EXPECT_EQ(Made(SunCollage(s, 4, again)).items[6].cell.photo, centre.cell.photo);
}

// ---- Spiral ----

CollageSettings SpiralSettings() {
  CollageSettings s = Canvas(1000, 800);
  s.radiusStep = 0.05;
  s.picW = 0.15f;
  s.picH = 0.1f;
  s.angle = 0;
  s.rotatePhotos = false;
  s.doubled = true;
  s.OptimalPhotoForSpiral = false;
  return s;
}

TEST(SpiralPlan, FirstPhotoAtStep166) {
  CollageSettings s = SpiralSettings();
  Random random;
  const Plan plan = Made(SpiralCollage(s, 3, random));
  ASSERT_EQ(plan.items.size(), 3u);
  const PlanItem& first = plan.items[0];
  ASSERT_EQ(first.kind, PlanItem::Kind::Photo);
  // Step 166: r = 166 × 0.35 = 58.1, a = 166 π / 200.
  const double a = 166 * kPi / 200, r = 58.1;
  const QPointF c = CentreOf(first.location);
  EXPECT_NEAR(c.x(), 500 + r * std::cos(a), 1e-3);
  EXPECT_NEAR(c.y(), 400 - r * std::sin(a), 1e-3);
  EXPECT_NEAR(first.location.Width(), 150, 1e-3);
  EXPECT_NEAR(first.location.Height(), 80, 1e-3);
  EXPECT_EQ(first.cell.photo, 0);
  EXPECT_EQ(first.progress, 0);
  EXPECT_EQ(plan.items[2].cell.photo, 2);
}

TEST(SpiralPlan, DirectionsMirrorAboutTheMiddleLine) {
  CollageSettings s = SpiralSettings();
  s.rotatePhotos = true;
  s.angle = 0.4;
  Random random;
  const Plan ccw = Made(SpiralCollage(s, 6, random));
  s.doubled = false;
  const Plan cw = Made(SpiralCollage(s, 6, random));
  ASSERT_EQ(ccw.items.size(), cw.items.size());
  for (size_t i = 0; i < ccw.items.size(); ++i) {
    ASSERT_TRUE(ccw.items[i].rotation && cw.items[i].rotation);
    const Rotation &a = *ccw.items[i].rotation, &b = *cw.items[i].rotation;
    EXPECT_NEAR(a.centerX, b.centerX, 1e-9);
    EXPECT_NEAR(a.centerY - 400, 400 - b.centerY, 1e-9);
    EXPECT_NEAR(a.degrees, -b.degrees, 1e-9);
    EXPECT_TRUE(a.clearLayerFrame);
  }
  // Tags keep growing past a full turn.
  s.OptimalPhotoForSpiral = true;
  s.doubled = true;
  const Plan optimal = Made(SpiralCollage(s, 1, random));
  EXPECT_GT(Placed(optimal).back()->rotation->degrees, 360 * 3);
}

TEST(SpiralPlan, CandidatesOffTheCanvasKeepTheirListPositions) {
  CollageSettings s = SpiralSettings();
  s.W = 400;
  s.H = 200;
  s.picW = 0.1f;
  s.picH = 0.1f;
  Random random;
  const Plan plan = Made(SpiralCollage(s, 60, random));
  // Exactly n candidates are tried; those off the canvas leave an empty place.
  ASSERT_EQ(plan.items.size(), 60u);
  const std::vector<const PlanItem*> placed = Placed(plan);
  EXPECT_LT(placed.size(), 60u);
  EXPECT_GT(placed.size(), 5u);
  int previous = -1;
  for (size_t i = 0; i < plan.items.size(); ++i) {
    EXPECT_EQ(plan.items[i].progress, int(i));
    if (plan.items[i].kind == PlanItem::Kind::Skip) continue;
    EXPECT_EQ(plan.items[i].cell.photo, int(i));
    const FloatRect& r = plan.items[i].location;
    EXPECT_TRUE(r.left < 400 && r.top < 200 && r.right > 0 && r.bottom > 0) << i;
    previous = int(i);
  }
  EXPECT_GT(previous, 0);
}

TEST(SpiralPlan, OptimalRunsUntilTheCorners) {
  CollageSettings s = SpiralSettings();
  s.OptimalPhotoForSpiral = true;
  Random random;
  const Plan plan = Made(SpiralCollage(s, 2, random));
  EXPECT_EQ(plan.progressMax, 640);  // round(√(500² + 400²))
  const std::vector<const PlanItem*> placed = Placed(plan);
  ASSERT_GT(placed.size(), 20u);
  // Photos repeat in list order: the i-th candidate takes photo i (wrapping in the executor).
  for (size_t i = 0; i < plan.items.size(); ++i) {
    if (plan.items[i].kind == PlanItem::Kind::Photo) {
      EXPECT_EQ(plan.items[i].cell.photo, int(i));
    }
  }
  EXPECT_LE(plan.items.back().progress, 640);
  EXPECT_GT(plan.items.back().progress, 600);
  // A step factor of 0 is raised to 0.01 per step: a very tight spiral that still ends.
  s.radiusStep = 0;
  EXPECT_GT(Made(SpiralCollage(s, 2, random)).items.size(), placed.size());
}

// ---- Chaos ----

QString WriteMask(const QTemporaryDir& dir, const char* name, QRgb colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(image.save(path, "BMP"));
  return path;
}

CollageSettings ChaosSettings() {
  CollageSettings s = Canvas(1000, 800);
  s.collageType = collage_type::Haos;
  s.picW = s.picH = 0.25f;
  s.positionSpread = 0;
  s.angleSpread = 0;
  s.averageAngle = -30;
  return s;
}

TEST(HaosPlan, WithoutScatterPhotosSitOnTheCellCentres) {
  QTemporaryDir dir;
  CollageSettings s = ChaosSettings();
  s.maskname = WriteMask(dir, "black.bmp", qRgb(0, 0, 0));
  Random random;
  random.Pin(11);
  const Plan plan = Made(HaosCollage(s, 5, random, ReadLayoutFiles(s)));
  EXPECT_TRUE(plan.messages.empty());
  EXPECT_EQ(plan.progressMax, 16);
  ASSERT_EQ(plan.items.size(), 16u);
  std::map<int, int> perPhoto;
  for (int q = 0; q < 4; ++q) {
    for (int j = 0; j < 4; ++j) {
      const PlanItem& item = plan.items[q * 4 + j];
      ASSERT_TRUE(item.rotation);
      EXPECT_DOUBLE_EQ(item.rotation->centerX, 1000 * (q + 0.5) / 4);
      EXPECT_DOUBLE_EQ(item.rotation->centerY, 800 * (j + 0.5) / 4);
      EXPECT_EQ(item.rotation->degrees, -30);  // no spread: every tilt is the base tilt
      EXPECT_FALSE(item.rotation->clearLayerFrame);
      EXPECT_EQ(item.progress, q * 4 + j);
      EXPECT_EQ(item.cell.width, 250);
      EXPECT_EQ(item.cell.height, 200);
      ++perPhoto[item.cell.photo % 5];
    }
  }
  // 16 of the 17 shuffled entries 0, 1 … 5, 1 … 5, 1 … 5, 1: every photo 3 or 4 times.
  for (const auto& [photo, count] : perPhoto) EXPECT_TRUE(count == 3 || count == 4) << photo;
}

TEST(HaosPlan, TheMaskDecidesWhichCellsGetAPhoto) {
  QTemporaryDir dir;
  // A mask that cannot be used is reported with its reason before the layout runs; built
  // anyway, the layout fills every cell.
  struct Case {
    QString mask;
    size_t placed;
    QString failure;  // part of the reason, or null when the mask is used
  };
  const QString white = WriteMask(dir, "white.bmp", qRgb(255, 255, 255));
  const Case cases[] = {
      {WriteMask(dir, "red.bmp", qRgb(255, 0, 0)), 16, QString()},
      {white, 16, MessageText("ERR_MASK_NO_FREE_AREA").arg(white)},
      {QString(), 16, MessageText("ERR_MASK_NOT_NAMED")},
      {dir.filePath("missing.bmp"), 16, QStringLiteral("missing.bmp")},
  };
  for (const Case& c : cases) {
    CollageSettings s = ChaosSettings();
    s.maskname = c.mask;
    Random random;
    random.Pin(5);
    const LayoutFiles files = ReadLayoutFiles(s);
    EXPECT_EQ(files.maskRead.ok(), c.failure.isNull()) << c.mask.toStdString();
    if (!c.failure.isNull()) {
      EXPECT_TRUE(files.maskRead.text().contains(c.failure)) << files.maskRead.text().toStdString();
    }
    const Plan plan = Made(HaosCollage(s, 3, random, files));
    EXPECT_EQ(Placed(plan).size(), c.placed) << c.mask.toStdString();
    EXPECT_EQ(plan.items.size(), 16u);
    EXPECT_TRUE(plan.messages.empty());
  }
}

TEST(HaosPlan, OnlyTheChaosCollageHasItsMaskRead) {
  QTemporaryDir dir;
  CollageSettings s = ChaosSettings();
  s.maskname = WriteMask(dir, "black.bmp", qRgb(0, 0, 0));
  const LayoutFiles chaos = ReadLayoutFiles(s);
  EXPECT_TRUE(chaos.maskRead.ok());
  EXPECT_EQ(chaos.mask.Width(), 40);
  for (int type : {collage_type::Ellipse, collage_type::Index, collage_type::Snake}) {
    s.collageType = type;
    const LayoutFiles other = ReadLayoutFiles(s);
    EXPECT_TRUE(other.maskRead.ok()) << type;   // nothing to read, nothing failed
    EXPECT_EQ(other.mask.Width(), 10) << type;  // the fallback, never the file
  }
}

TEST(HaosPlan, ScatterAndSpreadStayInTheirRanges) {
  QTemporaryDir dir;
  CollageSettings s = ChaosSettings();
  s.maskname = WriteMask(dir, "black.bmp", qRgb(0, 0, 0));
  s.positionSpread = 0.2;
  s.angleSpread = 40;
  s.averageAngle = 10;
  Random random;
  random.Pin(9);
  const Plan plan = Made(HaosCollage(s, 4, random, ReadLayoutFiles(s)));
  bool scattered = false, tilted = false;
  for (int q = 0; q < 4; ++q) {
    for (int j = 0; j < 4; ++j) {
      const Rotation& r = *plan.items[q * 4 + j].rotation;
      const double dx = r.centerX - (q + 0.5) * 250, dy = r.centerY - (j + 0.5) * 200;
      EXPECT_TRUE(dx >= -100 && dx < 100) << dx;  // random(200) − 100
      EXPECT_TRUE(dy >= -80 && dy < 80) << dy;
      EXPECT_TRUE(r.degrees >= 10 && r.degrees < 50) << r.degrees;
      scattered |= dx != -100;
      tilted |= r.degrees != 10;
    }
  }
  EXPECT_TRUE(scattered);
  EXPECT_TRUE(tilted);
  Random again;
  again.Pin(9);
  EXPECT_EQ(Made(HaosCollage(s, 4, again, ReadLayoutFiles(s))).items, plan.items);
}

}  // namespace
}  // namespace tessello
