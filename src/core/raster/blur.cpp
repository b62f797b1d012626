#include "core/raster/blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/raster/blur_kernels.h"
#include "core/support/cpu_features.h"

namespace tessello {
namespace {

// Kernel weights for offsets −reach..reach, fixed point summing to exactly 65536.
std::vector<uint32_t> GaussianKernel(double radius, int reach) {
  const double sigma = radius / 2.0;
  std::vector<double> w(2 * reach + 1);
  double sum = 0;
  for (int k = -reach; k <= reach; ++k)
    sum += w[k + reach] = std::exp(-double(k) * k / (2 * sigma * sigma));
  std::vector<uint32_t> fixed(w.size());
  double cumulative = 0;
  uint32_t previous = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    cumulative += w[i] / sum;
    const uint32_t upTo = i + 1 == w.size() ? 65536u : uint32_t(std::lround(cumulative * 65536.0));
    fixed[i] = upTo - previous;
    previous = upTo;
  }
  return fixed;
}

void AddWeightedPlain(uint32_t* acc, const uint8_t* row, uint32_t weight, int n) {
  blur_kernels::AddWeighted(acc, row, weight, n);
}

void AddWeightedPlain(uint32_t* acc, const uint16_t* row, uint32_t weight, int n) {
  blur_kernels::AddWeighted(acc, row, weight, n);
}

// acc[x] += weight × row[x] over bytes (the pass across) and words (the pass down), in the
// widest form this processor runs.
struct AddWeightedLoops {
  void (*bytes)(uint32_t* acc, const uint8_t* row, uint32_t weight, int n);
  void (*words)(uint32_t* acc, const uint16_t* row, uint32_t weight, int n);
};

AddWeightedLoops ChooseLoops() {
#if TESSELLO_X86_KERNELS
  if (KernelsRun(InstructionSet::Avx2))
    return {blur_kernels::AddWeightedAvx2, blur_kernels::AddWeightedAvx2};
#endif
  return {AddWeightedPlain, AddWeightedPlain};
}

}  // namespace

int BlurReach(double radius) {
  if (!(radius > 0)) return 0;
  return int(std::ceil(std::min(radius, 1e6)));
}

void BlurPlane(uint8_t* plane, int width, int height, int stride, double radius) {
  if (width <= 0 || height <= 0) return;
  // Beyond the plane's size a wider kernel only reads zeros.
  const int reach = std::min(BlurReach(radius), std::max(width, height));
  if (reach == 0) return;
  const std::vector<uint32_t> k = GaussianKernel(radius, reach);
  const AddWeightedLoops loops = ChooseLoops();

  // Across: results kept with 8 extra bits (value × 256) for the second pass. Each row is laid
  // in a zero-padded buffer and the taps run outermost, so the inner loops run along memory.
  // A silhouette is mostly rows equal to the one above (a photo's inside, the empty margin):
  // equal rows give equal results, so they are copied, and run[y] counts the equal rows ending
  // at y.
  std::vector<uint16_t> across(size_t(width) * height);
  std::vector<int> run(height, 1);
  std::vector<uint8_t> padded(size_t(width) + 2 * reach, 0);
  std::vector<uint32_t> acc(width);
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = plane + size_t(y) * stride;
    if (y > 0 && std::memcmp(in, in - stride, size_t(width)) == 0) {
      run[y] = run[y - 1] + 1;
      std::copy_n(across.data() + size_t(y - 1) * width, width, across.data() + size_t(y) * width);
      continue;
    }
    std::copy_n(in, width, padded.begin() + reach);
    std::fill(acc.begin(), acc.end(), 1u << 7);
    for (int t = 0; t <= 2 * reach; ++t) {
      loops.bytes(acc.data(), padded.data() + t, k[t], width);
    }
    uint16_t* d = across.data() + size_t(y) * width;
    for (int x = 0; x < width; ++x) d[x] = uint16_t(acc[x] >> 8);
  }
  // Down: whole rows at a time likewise.
  for (int y = 0; y < height; ++y) {
    uint8_t* d = plane + size_t(y) * stride;
    // Both this row's window and the one above lie whole inside the plane over equal rows: the
    // same sum as the row above.
    if (y > reach && y + reach < height && run[y + reach] >= 2 * reach + 2) {
      std::memcpy(d, d - stride, size_t(width));
      continue;
    }
    std::fill(acc.begin(), acc.end(), 1u << 23);
    const int from = std::max(0, y - reach), to = std::min(height - 1, y + reach);
    for (int j = from; j <= to; ++j) {
      loops.words(acc.data(), across.data() + size_t(j) * width, k[j - y + reach], width);
    }
    for (int x = 0; x < width; ++x) d[x] = uint8_t(std::min<uint32_t>(255, acc[x] >> 24));
  }
}

void BlurAlpha(Bitmap32& bitmap, double radius) {
  if (bitmap.Empty() || BlurReach(radius) == 0) return;
  const int w = bitmap.Width(), h = bitmap.Height();
  std::vector<uint8_t> alpha(size_t(w) * h);
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(bitmap.Bits()[i] >> 24);
  BlurPlane(alpha.data(), w, h, w, radius);
  for (size_t i = 0; i < alpha.size(); ++i)
    bitmap.Bits()[i] = (bitmap.Bits()[i] & 0x00FFFFFFu) | (Color32(alpha[i]) << 24);
}

}  // namespace tessello
