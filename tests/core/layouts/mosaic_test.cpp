#include "core/layouts/mosaic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/layouts/layouts.h"
#include "core/settings/collage_settings.h"
#include "core/settings/random.h"

namespace tessello {
namespace {

constexpr double kGap = 12;

struct Page {
  const char* name;
  double width, height;
};
const Page kPages[] = {{"A4 portrait", 2480, 3508},
                       {"A4 landscape", 3508, 2480},
                       {"16:9", 3840, 2160},
                       {"square", 3000, 3000}};

// The photo sets: their proportions, cycling through the list, and the photos marked large.
struct PhotoSet {
  const char* name;
  std::vector<double> aspects;
  std::vector<std::pair<int, int>> heroes;  // photo index, weight
};
const PhotoSet kSets[] = {
    {"landscape", {1.5}, {}},
    {"portrait", {2.0 / 3}, {}},
    {"mixed", {4.0 / 3, 3.0 / 4, 16.0 / 9, 1.0, 2.0 / 3, 1.5}, {}},
    {"panoramas", {4.0}, {}},
    {"one hero", {4.0 / 3, 3.0 / 4, 1.5}, {{0, kMosaicLarger}}},
    {"several heroes", {4.0 / 3, 3.0 / 4, 1.5, 1.0}, {{0, kMosaicLarge}, {3, kMosaicLarger}}},
    {"a hero among equals", {1.5}, {{0, kMosaicLarge}}},
};
const int kCounts[] = {1, 2, 3, 7, 50, 400};

std::vector<MosaicPhoto> PhotosOf(const PhotoSet& set, int count) {
  std::vector<MosaicPhoto> photos(count);
  for (int i = 0; i < count; ++i) photos[i].aspect = set.aspects[i % set.aspects.size()];
  for (const auto& [index, weight] : set.heroes)
    if (index < count) photos[index].weight = weight;
  return photos;
}

bool SpansOverlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0) > 1e-6;
}

// The properties every mosaic has, filled or not; a failure names the case.
void ExpectSound(const std::vector<MosaicPhoto>& photos, const MosaicLayout& m, const Page& page,
                 const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(m.cells.size(), photos.size());
  // Cells from the inner edge the layout laid them in.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  for (const MosaicCell& c : m.cells) {
    left = std::min(left, c.rect.left());
    top = std::min(top, c.rect.top());
    right = std::max(right, c.rect.right());
    bottom = std::max(bottom, c.rect.bottom());
  }
  for (size_t i = 0; i < m.cells.size(); ++i) {
    const QRectF& r = m.cells[i].rect;
    EXPECT_EQ(m.cells[i].photo, int(i));
    EXPECT_GE(r.width(), 1);
    EXPECT_GE(r.height(), 1);
    // The photo whole but for at most 3 % of one side.
    const double ratio = r.width() / r.height() / photos[i].aspect;
    EXPECT_GE(ratio, 1 - kMosaicMaxCrop - 1e-9) << "cell " << i;
    EXPECT_LE(ratio, 1 / (1 - kMosaicMaxCrop) + 1e-9) << "cell " << i;
    // Each side faces the outer margin or a neighbour exactly one gap away, and nothing nearer.
    bool leftOk = std::abs(r.left() - left) < 1e-6, rightOk = std::abs(r.right() - right) < 1e-6;
    bool topOk = std::abs(r.top() - top) < 1e-6, bottomOk = std::abs(r.bottom() - bottom) < 1e-6;
    for (size_t j = 0; j < m.cells.size(); ++j) {
      if (i == j) continue;
      const QRectF& o = m.cells[j].rect;
      const bool sideBySide = SpansOverlap(r.top(), r.bottom(), o.top(), o.bottom());
      const bool oneAbove = SpansOverlap(r.left(), r.right(), o.left(), o.right());
      ASSERT_FALSE(sideBySide && oneAbove) << "cells " << i << " and " << j << " overlap";
      if (sideBySide && o.left() >= r.right()) {
        EXPECT_GE(o.left() - r.right(), kGap - 1) << "cells " << i << ", " << j;
        rightOk = rightOk || std::abs(o.left() - r.right() - kGap) <= 1;
      }
      if (sideBySide && o.right() <= r.left())
        leftOk = leftOk || std::abs(r.left() - o.right() - kGap) <= 1;
      if (oneAbove && o.top() >= r.bottom()) {
        EXPECT_GE(o.top() - r.bottom(), kGap - 1) << "cells " << i << ", " << j;
        bottomOk = bottomOk || std::abs(o.top() - r.bottom() - kGap) <= 1;
      }
      if (oneAbove && o.bottom() <= r.top())
        topOk = topOk || std::abs(r.top() - o.bottom() - kGap) <= 1;
    }
    EXPECT_TRUE(leftOk && rightOk && topOk && bottomOk) << "cell " << i << " borders a hole";
  }
  // The margins: the gap on every side when filled; otherwise the gap on two opposite sides and
  // the rest shared equally by the other two.
  const double ml = left, mt = top, mr = page.width - right, mb = page.height - bottom;
  if (m.filled) {
    for (const double margin : {ml, mt, mr, mb}) EXPECT_NEAR(margin, kGap, 1);
  } else {
    EXPECT_NEAR(ml, mr, 1);
    EXPECT_NEAR(mt, mb, 1);
    EXPECT_TRUE(std::abs(ml - kGap) <= 1 || std::abs(mt - kGap) <= 1);
    EXPECT_GE(std::min({ml, mt, mr, mb}), kGap - 1);
  }
  // The area inside the margins is covered: no point of it lies farther than a gap from a cell.
  constexpr int kSamples = 31;
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const double x = left + (right - left) * (sx + 0.5) / kSamples;
      const double y = top + (bottom - top) * (sy + 0.5) / kSamples;
      double nearest = 1e300;
      for (const MosaicCell& c : m.cells) {
        const double dx = std::max({c.rect.left() - x, 0.0, x - c.rect.right()});
        const double dy = std::max({c.rect.top() - y, 0.0, y - c.rect.bottom()});
        nearest = std::min(nearest, std::hypot(dx, dy));
      }
      ASSERT_LE(nearest, kGap) << "a hole at " << x << ", " << y;
    }
}

// Hero areas against the median ordinary area.
void ExpectHeroRatios(const std::vector<MosaicPhoto>& photos, const MosaicLayout& m,
                      const std::string& what) {
  std::vector<double> ordinary;
  for (const MosaicCell& c : m.cells)
    if (photos[c.photo].weight == kMosaicOrdinary)
      ordinary.push_back(c.rect.width() * c.rect.height());
  if (ordinary.empty()) return;
  std::sort(ordinary.begin(), ordinary.end());
  const double median = ordinary[ordinary.size() / 2];
  for (const MosaicCell& c : m.cells) {
    const int w = photos[c.photo].weight;
    if (w == kMosaicOrdinary) continue;
    const double ratio = c.rect.width() * c.rect.height() / median;
    EXPECT_GE(ratio, 0.75 * w) << what << ", hero " << c.photo;
    EXPECT_LE(ratio, 1.25 * w) << what << ", hero " << c.photo;
  }
}

// An arrangement of whole photos without gaps, at a height of 1: its aspect, and each photo's
// area in it.
struct Block {
  double aspect = 0;
  std::vector<std::pair<int, double>> areas;
};

// Every arrangement of the photos in `mask` (side by side or one above the other, each part
// arranged any way), found the slow, obvious way.
std::vector<Block> EveryArrangement(const std::vector<MosaicPhoto>& photos, unsigned mask) {
  std::vector<Block> out;
  if ((mask & (mask - 1)) == 0) {
    int i = 0;
    while (!(mask >> i & 1)) ++i;
    out.push_back({photos[i].aspect, {{i, photos[i].aspect}}});
    return out;
  }
  for (unsigned part = (mask - 1) & mask; part > 0; part = (part - 1) & mask)
    for (const Block& a : EveryArrangement(photos, part))
      for (const Block& b : EveryArrangement(photos, mask ^ part)) {
        Block side{a.aspect + b.aspect, a.areas};
        side.areas.insert(side.areas.end(), b.areas.begin(), b.areas.end());
        out.push_back(side);
        // One above the other: both as wide as the pair, which stands 1 high.
        Block above{1 / (1 / a.aspect + 1 / b.aspect), {}};
        for (const Block* part : {&a, &b})
          for (const auto& [photo, area] : part->areas)
            above.areas.push_back({photo, area * std::pow(above.aspect / part->aspect, 2)});
        out.push_back(above);
      }
  return out;
}

// The worst hero's distance from its share, as |log(area / (weight * median ordinary area))|.
double WorstHero(const std::vector<MosaicPhoto>& photos,
                 std::vector<std::pair<int, double>> areas) {
  std::vector<double> ordinary;
  for (const auto& [photo, area] : areas)
    if (photos[photo].weight == kMosaicOrdinary) ordinary.push_back(area);
  if (ordinary.empty()) return 0;
  std::sort(ordinary.begin(), ordinary.end());
  const double median = ordinary[ordinary.size() / 2];
  double worst = 0;
  for (const auto& [photo, area] : areas)
    if (photos[photo].weight != kMosaicOrdinary)
      worst = std::max(worst, std::abs(std::log(area / median / photos[photo].weight)));
  return worst;
}

// Whether some arrangement of a few whole photos gives every hero its share, within 15 %.
bool HeroesCanHaveTheirShare(const std::vector<MosaicPhoto>& photos) {
  double best = 1e300;
  for (const Block& b : EveryArrangement(photos, (1u << photos.size()) - 1))
    best = std::min(best, WorstHero(photos, b.areas));
  return best < std::log(1.15);
}

TEST(Mosaic, EveryPhotoSetOnEveryPageIsSound) {
  int filled = 0, cases = 0;
  for (const Page& page : kPages)
    for (const PhotoSet& set : kSets)
      for (const int count : kCounts) {
        const std::vector<MosaicPhoto> photos = PhotosOf(set, count);
        const MosaicLayout m = LayoutMosaic(photos, page.width, page.height, kGap, 1);
        const std::string what =
            std::string(page.name) + ", " + set.name + ", " + std::to_string(count) + " photos";
        ExpectSound(photos, m, page, what);
        ++cases;
        filled += m.filled;
        // Seven photos are enough to fill each of these pages, and eight to fill them with the
        // heroes given their shares; with seven, a page a hero's share leaves unfilled gets
        // wider margins. A few photos give the heroes their shares wherever any arrangement of
        // them does (two photos side by side share their height, so a hero of four times the
        // area beside a photo of another shape is out of reach).
        const bool heroes = !set.heroes.empty();
        if (count >= 8 || (count == 7 && !heroes)) {
          EXPECT_TRUE(m.filled) << what;
        }
        if (count >= 7 || (heroes && HeroesCanHaveTheirShare(photos)))
          ExpectHeroRatios(photos, m, what);
      }
  RecordProperty("filled", filled);
  RecordProperty("cases", cases);
}

TEST(Mosaic, APhotoOfThePagesShapeFillsItAndOneOfAnotherIsCentred) {
  const Page page{"3:2", 1512, 1012};
  // Inside the margins 1488 x 988 is 1.506: a 3:2 photo fills it with a sliver of its height cut.
  const std::vector<MosaicPhoto> fits = {{1.5, 1}};
  const MosaicLayout filled = LayoutMosaic(fits, page.width, page.height, kGap, 0);
  ExpectSound(fits, filled, page, "3:2 on 3:2");
  EXPECT_TRUE(filled.filled);
  EXPECT_NEAR(filled.cells[0].rect.width(), 1488, 1e-6);
  EXPECT_LT(filled.crop, 0);
  EXPECT_GT(filled.crop, -kMosaicMaxCrop);
  // A portrait photo cannot fill it: full height, centred across.
  const std::vector<MosaicPhoto> tall = {{2.0 / 3, 1}};
  const MosaicLayout centred = LayoutMosaic(tall, page.width, page.height, kGap, 0);
  ExpectSound(tall, centred, page, "2:3 on 3:2");
  EXPECT_FALSE(centred.filled);
  EXPECT_NEAR(centred.cells[0].rect.height(), 988, 1e-6);
  EXPECT_NEAR(centred.cells[0].rect.center().x(), page.width / 2, 1e-6);
}

TEST(Mosaic, TheSeedChoosesTheArrangementAndRepeatsIt) {
  // Fifty photos are searched for; three are laid out from every arrangement, the seed choosing
  // among the best: both must give another arrangement for another seed, the same for the same.
  for (const int count : {3, 50}) {
    SCOPED_TRACE(count);
    const std::vector<MosaicPhoto> photos = PhotosOf(kSets[2], count);
    std::set<std::vector<double>> seen;
    for (std::uint32_t seed = 7; seed < 13; ++seed) {
      const MosaicLayout m = LayoutMosaic(photos, 3000, 2000, kGap, seed);
      const MosaicLayout again = LayoutMosaic(photos, 3000, 2000, kGap, seed);
      ASSERT_EQ(m.cells.size(), again.cells.size());
      std::vector<double> corners;
      for (size_t i = 0; i < m.cells.size(); ++i) {
        EXPECT_EQ(m.cells[i].rect, again.cells[i].rect);
        corners.push_back(m.cells[i].rect.left());
        corners.push_back(m.cells[i].rect.top());
      }
      seen.insert(corners);
    }
    EXPECT_GE(seen.size(), 3u);
  }
}

TEST(Mosaic, NoLayoutWhereTheGapsLeaveNoRoom) {
  const std::vector<MosaicPhoto> photos(400, MosaicPhoto{1.5, 1});
  // 400 photos and their gaps of 12 pixels cannot share 300 x 200 at a pixel a side.
  EXPECT_TRUE(LayoutMosaic(photos, 300, 200, kGap, 0).cells.empty());
  EXPECT_TRUE(LayoutMosaic(photos, 20, 2000, kGap, 0).cells.empty());
  EXPECT_TRUE(LayoutMosaic({}, 2000, 2000, kGap, 0).cells.empty());
  // Proportions no photo has are taken for 4:3 rather than trusted.
  const std::vector<MosaicPhoto> odd = {{0, 1}, {NAN, 1}, {-2, 1}};
  const MosaicLayout m = LayoutMosaic(odd, 2000, 2000, kGap, 0);
  ExpectSound({{4.0 / 3, 1}, {4.0 / 3, 1}, {4.0 / 3, 1}}, m, {"square", 2000, 2000}, "odd");
}

TEST(Mosaic, PlanPutsEachPhotoInItsCellToBeFilled) {
  CollageSettings s = ReadDefaultCollageset();
  s.collageType = collage_type::Mosaic;
  s.W = 2400;
  s.H = 1600;
  s.mosaicGap = 12;
  s.mosaicSeed = 3;
  LayoutFiles files;
  for (int i = 0; i < 9; ++i) files.photos.push_back({i % 3 ? 1.5 : 0.75, i == 4 ? 2 : 1});
  Random random;
  ASSERT_EQ(GeneratorForType(s.collageType), &MosaicCollage);
  const Result<Plan> plan = MosaicCollage(s, 9, random, files);
  ASSERT_TRUE(plan.ok()) << plan.text().toStdString();
  const MosaicLayout m = LayoutMosaic(files.photos, 2400, 1600, 12, 3);
  ASSERT_EQ(plan->items.size(), 9u);
  EXPECT_EQ(plan->progressMax, 9);
  for (size_t i = 0; i < 9; ++i) {
    const PlanItem& item = plan->items[i];
    EXPECT_EQ(item.cell.photo, int(i));
    EXPECT_NEAR(item.location.left, m.cells[i].rect.left(), 1e-3);
    EXPECT_NEAR(item.location.bottom, m.cells[i].rect.bottom(), 1e-3);
    EXPECT_EQ(item.cell.width, std::lround(m.cells[i].rect.width()));
    // The build chooses the sliver to trim, as for every filled cell.
    EXPECT_TRUE(item.cell.fill);
    EXPECT_TRUE(item.cell.crop.isEmpty());
  }
  // A canvas the photos cannot share fails with the reason instead of an empty collage.
  s.W = s.H = 30;
  const Result<Plan> none = MosaicCollage(s, 9, random, files);
  EXPECT_FALSE(none.ok());
  EXPECT_FALSE(none.text().isEmpty());
}

}  // namespace
}  // namespace tessello
