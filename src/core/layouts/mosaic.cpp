#include "core/layouts/mosaic.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "core/locale/messages.h"
#include "core/settings/collage_settings.h"

namespace tessello {

namespace {

// A generator of our own rather than the standard library's distributions, whose results differ
// between library versions: a seed must give the same arrangement wherever it is opened.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n), n > 0 (the tiny bias of the modulo does not matter for an order).
  std::size_t Below(std::size_t n) { return std::size_t(Next() % n); }

 private:
  std::uint64_t state_;
};

struct Node {
  int first = -1, second = -1;  // children; -1 for a photo
  int photo = -1;
  bool sideBySide = false;
  double a = 0, b = 0;  // the node's width at height h is a * h + b
};

// One tree of cuts over the photos, grown for a canvas, and its exact geometry.
class Tree {
 public:
  Tree(std::span<const MosaicPhoto> photos, double gap) : photos_(photos), gap_(gap) {
    nodes_.reserve(2 * photos.size());
  }

  // Grows the tree over the photos in `order`, for a w x h area. With `wander`, each cut may fall
  // anywhere, so a few photos can take shapes the even cuts never reach.
  void Grow(const std::vector<int>& order, double w, double h, SplitMix* wander = nullptr) {
    wander_ = wander;
    root_ = Grow(order.data(), int(order.size()), w, h);
  }

  // Builds the tree written in postfix: a photo's index, or kSideBySide / kAbove joining the two
  // trees before it. Children come before their parents, as Solve needs.
  static constexpr int kSideBySide = -1, kAbove = -2;
  void Build(std::span<const int> postfix) {
    nodes_.clear();
    std::vector<int> stack;
    for (const int token : postfix) {
      Node n;
      if (token >= 0) {
        n.photo = token;
      } else {
        n.second = stack.back();
        stack.pop_back();
        n.first = stack.back();
        stack.pop_back();
        n.sideBySide = token == kSideBySide;
      }
      nodes_.push_back(n);
      stack.push_back(int(nodes_.size()) - 1);
    }
    root_ = stack.back();
  }
  // Swaps the two halves of a cut: the mirror image, with the same areas.
  void Mirror(std::size_t i) { std::swap(nodes_[i].first, nodes_[i].second); }

  // The geometry with every photo's aspect multiplied by `stretch` (a uniform crop). Children
  // come before their parent in nodes_, so one pass in order solves the tree.
  void Solve(double stretch) {
    for (Node& n : nodes_) {
      if (n.photo >= 0) {
        n.a = photos_[n.photo].aspect * stretch;
        n.b = 0;
      } else {
        Combine(n);
      }
    }
  }
  double WidthAt(double h) const { return nodes_[root_].a * h + nodes_[root_].b; }
  double HeightAt(double w) const { return (w - nodes_[root_].b) / nodes_[root_].a; }

  // Cells of the solved tree laid in r; false when one is less than a pixel a side.
  bool Place(const QRectF& r, std::vector<MosaicCell>& cells) const {
    return Place(root_, r.x(), r.y(), r.width(), r.height(), cells);
  }

  // The moves of the search that improves a grown tree: a cut turned the other way, two photos
  // swapped. Each undoes itself when made again.
  std::size_t Size() const { return nodes_.size(); }
  bool IsPhoto(std::size_t i) const { return nodes_[i].photo >= 0; }
  void Turn(std::size_t i) { nodes_[i].sideBySide = !nodes_[i].sideBySide; }
  void Swap(std::size_t i, std::size_t j) { std::swap(nodes_[i].photo, nodes_[j].photo); }

 private:
  void Combine(Node& n) const {
    const Node& p = nodes_[n.first];
    const Node& q = nodes_[n.second];
    if (n.sideBySide) {
      n.a = p.a + q.a;
      n.b = p.b + q.b + gap_;
    } else {
      // h = (w - bp) / ap + gap + (w - bq) / aq, solved for w.
      n.a = 1 / (1 / p.a + 1 / q.a);
      n.b = n.a * (p.b / p.a + q.b / q.a - gap_);
    }
  }

  // How far a group of `count` photos of typical aspect `typical` is from filling a t-aspect
  // area: one photo must match it; a group laid out in about r rows of count / r photos takes
  // the aspect typical * count / r^2, so the nearest r tells.
  static double Mismatch(double t, double typical, int count) {
    const double r = std::clamp(std::round(std::sqrt(typical * count / t)), 1.0, double(count));
    double best = std::abs(std::log(t * r * r / (typical * count)));
    if (r > 1) best = std::min(best, std::abs(std::log(t * (r - 1) * (r - 1) / (typical * count))));
    if (r < count)
      best = std::min(best, std::abs(std::log(t * (r + 1) * (r + 1) / (typical * count))));
    return best;
  }

  double TypicalAspect(const int* order, int count) const {
    double logSum = 0;
    for (int i = 0; i < count; ++i) logSum += std::log(photos_[order[i]].aspect);
    return std::exp(logSum / count);
  }

  int Grow(const int* order, int count, double w, double h) {
    if (count == 1) {
      Node leaf;
      leaf.photo = order[0];
      leaf.a = photos_[leaf.photo].aspect;
      nodes_.push_back(leaf);
      return int(nodes_.size()) - 1;
    }
    double total = 0;
    for (int i = 0; i < count; ++i) total += photos_[order[i]].weight;
    // The split nearest half the area, and its neighbours.
    int half = 1;
    double before = 0, best = 1e300;
    for (int k = 1; k < count; ++k) {
      before += photos_[order[k - 1]].weight;
      if (std::abs(before - total / 2) < best) {
        best = std::abs(before - total / 2);
        half = k;
      }
    }
    struct Choice {
      int k = 0;
      bool sideBySide = false;
      double cost = 1e300;
    } choice;
    int from = std::max(1, half - 2), to = std::min(count - 1, half + 2);
    if (wander_ && wander_->Below(2) == 0) from = to = 1 + int(wander_->Below(count - 1));
    for (int k = from; k <= to; ++k) {
      double share = 0;
      for (int i = 0; i < k; ++i) share += photos_[order[i]].weight;
      const double p = share / total;
      const double t1 = TypicalAspect(order, k), t2 = TypicalAspect(order + k, count - k);
      for (const bool side : {true, false}) {
        const double w1 = side ? p * (w - gap_) : w, w2 = side ? (1 - p) * (w - gap_) : w;
        const double h1 = side ? h : p * (h - gap_), h2 = side ? h : (1 - p) * (h - gap_);
        if (!(w1 > 0 && w2 > 0 && h1 > 0 && h2 > 0)) continue;
        // Squarish parts as the tie-break, then the split nearest half.
        const double cost = Mismatch(w1 / h1, t1, k) + Mismatch(w2 / h2, t2, count - k) +
                            0.01 * (std::abs(std::log(w1 / h1)) + std::abs(std::log(w2 / h2))) +
                            0.001 * std::abs(k - half);
        if (cost < choice.cost) choice = {k, side, cost};
      }
    }
    if (choice.k == 0) choice = {half, w >= h, 0};  // an area too small for any: cut it anyway

    double share = 0;
    for (int i = 0; i < choice.k; ++i) share += photos_[order[i]].weight;
    const double p = share / total;
    const bool side = choice.sideBySide;
    const int first = Grow(order, choice.k, side ? p * (w - gap_) : w, side ? h : p * (h - gap_));
    // The second part gets what the first left, so the first's error is made good here and the
    // errors do not pile up towards the root; within reason, as a part can only stretch so far.
    const Node& f = nodes_[first];
    double w2 = w, h2 = h;
    if (side) {
      const double planned = (1 - p) * (w - gap_);
      if (planned > 0) w2 = std::clamp(w - gap_ - (f.a * h + f.b), planned / 2, planned * 2);
    } else {
      const double planned = (1 - p) * (h - gap_);
      if (planned > 0) h2 = std::clamp(h - gap_ - (w - f.b) / f.a, planned / 2, planned * 2);
    }
    const int second = Grow(order + choice.k, count - choice.k, w2, h2);
    Node n;
    n.first = first;
    n.second = second;
    n.sideBySide = side;
    Combine(n);
    nodes_.push_back(n);
    return int(nodes_.size()) - 1;
  }

  bool Place(int index, double x, double y, double w, double h,
             std::vector<MosaicCell>& cells) const {
    const Node& n = nodes_[index];
    if (n.photo >= 0) {
      if (!(w >= 1 && h >= 1)) return false;
      cells[n.photo] = {n.photo, QRectF(x, y, w, h)};
      return true;
    }
    const Node& f = nodes_[n.first];
    if (n.sideBySide) {
      const double w1 = f.a * h + f.b;
      return Place(n.first, x, y, w1, h, cells) &&
             Place(n.second, x + w1 + gap_, y, w - w1 - gap_, h, cells);
    }
    const double h1 = (w - f.b) / f.a;
    return Place(n.first, x, y, w, h1, cells) &&
           Place(n.second, x, y + h1 + gap_, w, h - h1 - gap_, cells);
  }

  std::span<const MosaicPhoto> photos_;
  double gap_;
  std::vector<Node> nodes_;
  int root_ = -1;
  SplitMix* wander_ = nullptr;
};

// How far a layout's areas are from their shares. A hero is measured against the median ordinary
// photo, the one a person compares it with, as |log(area / (weight * median))|; the spread is
// the mean squared log distance of every photo from the typical share.
struct AreaMeasure {
  double worstHero = 0;
  double spread = 0;
};

AreaMeasure MeasureAreas(std::span<const MosaicPhoto> photos, const std::vector<MosaicCell>& cells,
                         std::vector<double>& scratch) {
  scratch.clear();
  double allSum = 0;
  for (const MosaicCell& c : cells) {
    const double l = std::log(c.rect.width() * c.rect.height() / photos[c.photo].weight);
    allSum += l;
    if (photos[c.photo].weight == kMosaicOrdinary) scratch.push_back(l);
  }
  double typical = allSum / double(cells.size());
  if (!scratch.empty()) {
    // The upper median for an even count, as the larger of the two middle photos is the one a
    // hero stands next to.
    auto middle = scratch.begin() + std::ptrdiff_t(scratch.size() / 2);
    std::nth_element(scratch.begin(), middle, scratch.end());
    typical = *middle;
  }
  AreaMeasure m;
  for (const MosaicCell& c : cells) {
    const double e =
        std::abs(std::log(c.rect.width() * c.rect.height() / photos[c.photo].weight) - typical);
    m.spread += e * e;
    if (photos[c.photo].weight != kMosaicOrdinary) m.worstHero = std::max(m.worstHero, e);
  }
  m.spread /= double(cells.size());
  return m;
}

// A hero within this of its share (in log of the area ratio) is honoured: about 20 %.
constexpr double kHeroTolerance = 0.2;

// One number for the search: a hero well off its share counts above everything but the fill.
double AreaError(const AreaMeasure& m) {
  return 4 * m.worstHero + 40 * std::max(0.0, m.worstHero - 0.75 * kHeroTolerance) + m.spread;
}

// A quick measure of a tree for the search: uncropped and fitted inside the inner area, how far
// its shape is from one a crop within the limit fills (weighed heavily), and its area error.
double Score(Tree& tree, std::span<const MosaicPhoto> photos, double innerW, double innerH,
             double fillWeight, std::vector<MosaicCell>& scratch, std::vector<double>& logs) {
  tree.Solve(1);
  const double naturalW = tree.WidthAt(innerH);
  const double off = naturalW > 0 ? std::abs(std::log(naturalW / innerW)) : 1e3;
  const double beyond = std::max(0.0, off + 0.002 - std::log(1 / (1 - kMosaicMaxCrop)));
  QRectF area(0, 0, innerW, innerH);
  if (naturalW > innerW)
    area.setHeight(tree.HeightAt(innerW));
  else
    area.setWidth(naturalW);
  if (!(area.width() >= 1 && area.height() >= 1) || !tree.Place(area, scratch)) return 1e300;
  return fillWeight * beyond + AreaError(MeasureAreas(photos, scratch, logs));
}

// How much a search weighs a shape the crop cannot make fill against the areas: most searches
// put the fill first, some the heroes, as a handful of photos may not allow both.
constexpr double kFillFirst = 20, kHeroesFirst = 2;

// Improves a tree by single moves, each kept only when it scores better.
void Refine(Tree& tree, std::span<const MosaicPhoto> photos, double innerW, double innerH,
            double fillWeight, SplitMix& random, int moves) {
  std::vector<MosaicCell> scratch(photos.size());
  std::vector<double> logs;
  std::vector<std::size_t> leaves, cuts;
  for (std::size_t i = 0; i < tree.Size(); ++i) (tree.IsPhoto(i) ? leaves : cuts).push_back(i);
  if (cuts.empty()) return;
  double best = Score(tree, photos, innerW, innerH, fillWeight, scratch, logs);
  for (int m = 0; m < moves; ++m) {
    const bool turn = random.Below(3) == 0 || leaves.size() < 3;
    const std::size_t a =
        turn ? cuts[random.Below(cuts.size())] : leaves[random.Below(leaves.size())];
    const std::size_t b = turn ? a : leaves[random.Below(leaves.size())];
    turn ? tree.Turn(a) : tree.Swap(a, b);
    const double score = Score(tree, photos, innerW, innerH, fillWeight, scratch, logs);
    if (score < best)
      best = score;
    else
      turn ? tree.Turn(a) : tree.Swap(a, b);
  }
  // A tree whose shape is still beyond what the crop makes good: the turns that bring it nearest,
  // a few at most, from a sample of the cuts.
  auto shapeOff = [&] {
    tree.Solve(1);
    return std::abs(std::log(std::max(tree.WidthAt(innerH), 1e-9) / innerW));
  };
  const double allowed = std::log(1 / (1 - kMosaicMaxCrop)) - 0.002;
  for (int pass = 0; pass < 6 && fillWeight >= kFillFirst && shapeOff() > allowed; ++pass) {
    double nearest = shapeOff();
    std::size_t chosen = cuts.size();
    for (int k = 0; k < 256 && k < int(cuts.size()); ++k) {
      const std::size_t c = cuts.size() <= 256 ? std::size_t(k) : random.Below(cuts.size());
      tree.Turn(cuts[c]);
      if (const double off = shapeOff(); off < nearest) nearest = off, chosen = c;
      tree.Turn(cuts[c]);
    }
    if (chosen == cuts.size()) break;
    tree.Turn(cuts[chosen]);
  }
}

struct Candidate {
  MosaicLayout layout;
  double error = 1e300;
};

// The layout of one tree: solved for the inner area, cropping within the limit, else as large
// as fits and centred.
Candidate LayOut(Tree& tree, std::span<const MosaicPhoto> photos, double W, double H, double gap) {
  const double innerW = W - 2 * gap, innerH = H - 2 * gap;
  // A stretch below 1 narrows every photo (crops its width), above 1 crops its height.
  const double narrowest = 1 - kMosaicMaxCrop, widest = 1 / (1 - kMosaicMaxCrop);
  Candidate out;
  double stretch = 1;
  QRectF area(gap, gap, innerW, innerH);
  tree.Solve(narrowest);
  const bool tooWide = tree.WidthAt(innerH) > innerW;
  tree.Solve(widest);
  const bool tooNarrow = tree.WidthAt(innerH) < innerW;
  if (tooWide) {
    stretch = narrowest;
    tree.Solve(stretch);
    const double h = tree.HeightAt(innerW);
    area = QRectF(gap, (H - h) / 2, innerW, h);
  } else if (tooNarrow) {
    stretch = widest;
    const double w = tree.WidthAt(innerH);
    area = QRectF((W - w) / 2, gap, w, innerH);
  } else {
    // The width at the inner height grows with the stretch: halve the interval to the last bit.
    double lo = narrowest, hi = widest;
    for (int i = 0; i < 60 && lo < hi; ++i) {
      const double mid = (lo + hi) / 2;
      tree.Solve(mid);
      (tree.WidthAt(innerH) < innerW ? lo : hi) = mid;
    }
    stretch = (lo + hi) / 2;
    tree.Solve(stretch);
    out.layout.filled = true;
  }
  out.layout.crop = stretch < 1 ? 1 - stretch : -(1 - 1 / stretch);
  out.layout.cells.resize(photos.size());
  if (!(area.width() >= 1 && area.height() >= 1) || !tree.Place(area, out.layout.cells)) {
    out.layout = {};
    return out;
  }
  // Heroes first: a person who marked a photo large sees at once when it is not, while a page
  // that cannot also be filled is centred with wider margins on two sides. Then the fill, and
  // short of it as much of the page as the photos can cover; then how even the areas are.
  std::vector<double> logs;
  const AreaMeasure areas = MeasureAreas(photos, out.layout.cells, logs);
  const double uncovered = std::abs(std::log(area.width() * area.height() / (innerW * innerH)));
  out.error = (areas.worstHero > kHeroTolerance ? 2000 : 0) +
              (out.layout.filled ? 0 : 1000 + kFillFirst * uncovered) + AreaError(areas);
  return out;
}

// How many trees to grow, and how many moves to try on each: many trees for a few photos, whose
// shapes leave few ways to fill a page; for thousands, a few trees and the moves the time allows.
int TriesFor(std::size_t count) {
  if (count <= 8) return 2048;
  if (count <= 16) return 512;
  if (count <= 32) return 32;
  if (count <= 200) return 6;
  return 2;
}
int MovesFor(std::size_t count) {
  if (count <= 8) return 40;
  if (count <= 16) return 50;
  if (count <= 32) return 400;
  if (count <= 200) return 1500;
  return int(std::max<std::size_t>(50, 300000 / count));
}

// Up to this many photos every tree is tried (30,240 for six): the search's few moves can miss
// the one arrangement of a handful of photos that gives a hero its share and fills the page.
constexpr std::size_t kEveryTreeUpTo = 6;

// Every tree over the photos of `mask`, in postfix, each once up to mirror images (the lowest
// photo always goes in the first half).
const std::vector<std::vector<int>>& TreesOver(unsigned mask,
                                               std::vector<std::vector<std::vector<int>>>& memo) {
  std::vector<std::vector<int>>& trees = memo[mask];
  if (!trees.empty()) return trees;
  if ((mask & (mask - 1)) == 0) {
    trees.push_back({std::countr_zero(mask)});
    return trees;
  }
  const unsigned lowest = mask & -mask;
  for (unsigned part = (mask - 1) & mask; part > 0; part = (part - 1) & mask) {
    if (!(part & lowest)) continue;
    const auto& firsts = TreesOver(part, memo);
    const auto& seconds = TreesOver(mask ^ part, memo);
    for (const auto& f : firsts)
      for (const auto& s : seconds)
        for (const int cut : {Tree::kSideBySide, Tree::kAbove}) {
          std::vector<int> tree = f;
          tree.insert(tree.end(), s.begin(), s.end());
          tree.push_back(cut);
          trees.push_back(std::move(tree));
        }
  }
  return memo[mask];
}

// The best of every tree. Trees within a hair of the best are equally good, so the seed picks
// one of them and mirrors its cuts at random: "Shuffle" still gives another arrangement.
MosaicLayout LayoutEveryTree(std::span<const MosaicPhoto> photos, double width, double height,
                             double gap, std::uint32_t seed) {
  std::vector<std::vector<std::vector<int>>> memo(std::size_t(1) << photos.size());
  const auto& trees = TreesOver((1u << photos.size()) - 1, memo);
  Tree tree(photos, gap);
  std::vector<double> errors(trees.size(), 1e300);
  for (std::size_t i = 0; i < trees.size(); ++i) {
    tree.Build(trees[i]);
    const Candidate c = LayOut(tree, photos, width, height, gap);
    if (!c.layout.cells.empty()) errors[i] = c.error;
  }
  const double best = *std::min_element(errors.begin(), errors.end());
  if (best >= 1e300) return {};
  std::vector<std::size_t> near;
  for (std::size_t i = 0; i < trees.size(); ++i)
    if (errors[i] <= best + 0.02) near.push_back(i);
  SplitMix random(std::uint64_t(seed) * 0x9E3779B97F4A7C15ull + 1);
  tree.Build(trees[near[random.Below(near.size())]]);
  for (std::size_t i = 0; i < tree.Size(); ++i)
    if (!tree.IsPhoto(i) && random.Below(2)) tree.Mirror(i);
  return LayOut(tree, photos, width, height, gap).layout;
}

}  // namespace

MosaicLayout LayoutMosaic(std::span<const MosaicPhoto> photos, double width, double height,
                          double gap, std::uint32_t seed) {
  if (photos.empty() || !(gap >= 0) || !(width - 2 * gap >= 1) || !(height - 2 * gap >= 1))
    return {};
  std::vector<MosaicPhoto> checked(photos.begin(), photos.end());
  for (MosaicPhoto& p : checked) {
    if (!(p.aspect > 0) || !std::isfinite(p.aspect)) p.aspect = 4.0 / 3.0;
    p.aspect = std::clamp(p.aspect, 1e-3, 1e3);
    if (p.weight != kMosaicLarge && p.weight != kMosaicLarger) p.weight = kMosaicOrdinary;
  }
  if (checked.size() <= kEveryTreeUpTo) return LayoutEveryTree(checked, width, height, gap, seed);
  const bool hasHeroes = std::any_of(checked.begin(), checked.end(), [](const MosaicPhoto& p) {
    return p.weight != kMosaicOrdinary;
  });
  Candidate best;
  std::vector<int> order(checked.size());
  const int tries = TriesFor(checked.size());
  for (int t = 0; t < tries; ++t) {
    std::iota(order.begin(), order.end(), 0);
    SplitMix random((std::uint64_t(seed) << 32) ^ std::uint64_t(t) * 0x2545F4914F6CDD1Dull);
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
    Tree tree(checked, gap);
    tree.Grow(order, width - 2 * gap, height - 2 * gap, t % 2 ? &random : nullptr);
    const double fillWeight = hasHeroes && t % 4 == 3 ? kHeroesFirst : kFillFirst;
    Refine(tree, checked, width - 2 * gap, height - 2 * gap, fillWeight, random,
           MovesFor(checked.size()));
    Candidate c = LayOut(tree, checked, width, height, gap);
    if (!c.layout.cells.empty() && c.error < best.error) best = std::move(c);
  }
  return std::move(best.layout);
}

std::int32_t NextMosaicSeed(std::int32_t seed) {
  // A full-period step through 0 .. 2^31 - 1 (odd increment, multiplier 1 mod 4).
  return std::int32_t((std::uint32_t(seed) * 1103515245u + 12345u) & 0x7FFFFFFFu);
}

Result<Plan> MosaicCollage(const CollageSettings& s, int photoCount, Random&,
                           const LayoutFiles& files) {
  // The photos laid out, and each one's index in the photo list: one of weight 0 is left out.
  std::vector<MosaicPhoto> photos;
  std::vector<int> listIndex;
  const int count = std::max(1, photoCount);
  for (int i = 0; i < count; ++i) {
    MosaicPhoto p = std::size_t(i) < files.photos.size() ? files.photos[i] : MosaicPhoto{};
    if (p.weight == 0) continue;
    if (!(p.aspect > 0) || !std::isfinite(p.aspect)) p.aspect = 4.0 / 3.0;
    photos.push_back(p);
    listIndex.push_back(i);
  }
  const MosaicLayout layout =
      LayoutMosaic(photos, s.W, s.H, std::max(0, s.mosaicGap), std::uint32_t(s.mosaicSeed));
  if (layout.cells.empty())
    return Fail(ErrorKind::Invalid, MessageText("ERR_MOSAIC_NO_ROOM")
                                        .arg(int(photos.size()))
                                        .arg(s.W)
                                        .arg(s.H)
                                        .arg(s.mosaicGap));

  Plan plan;
  plan.progressMax = count;
  plan.checkLimitAtStart = true;
  const Decoration deco = DecorationFromSettings(s);
  for (const MosaicCell& c : layout.cells) {
    PlanItem item;
    item.progress = listIndex[c.photo];
    item.cell.photo = listIndex[c.photo];
    item.cell.width = std::max(1, int(std::lround(c.rect.width())));
    item.cell.height = std::max(1, int(std::lround(c.rect.height())));
    item.cell.sizeHint = std::max(item.cell.width, item.cell.height);
    item.cell.opaque = true;
    item.cell.decoration = deco;
    // A frame goes inside the cell, so the gaps stay as chosen.
    item.cell.decoration.contourTargetW = item.cell.width;
    item.cell.decoration.contourTargetH = item.cell.height;
    // The cell's proportions are within a few per cent of the photo's; the build chooses which
    // sliver to trim as it does for every filled cell, keeping faces whole.
    item.cell.fill = true;
    item.location = FloatRect{float(c.rect.left()), float(c.rect.top()), float(c.rect.right()),
                              float(c.rect.bottom())};
    plan.items.push_back(item);
  }
  return plan;
}

}  // namespace tessello
