#pragma once
// Internal: what the resampler (resample.cpp) shares with its AVX2 kernels (resample_avx2.cpp):
// the fixed-point weights and the taps laid out for wide registers. The kernels give the portable
// loops' very integers.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/raster/bitmap32.h"
#include "core/support/cpu_features.h"

namespace tessello::resample_kernels {

// Weights are fixed point with 14 fraction bits. With colours premultiplied into 0..65025
// (colour × alpha) a full sum stays below 2^31.
constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
constexpr int32_t kHalf = kOne / 2;

// The taps of an axis laid out for the wide loops: every target reads the same number of pixels,
// its run shifted to stay within the span a row is read over and the added taps weighing 0, so
// the sums are unchanged. A slot holds one tap's weight, or for the loop over opaque rows two
// taps' 16-bit weights; it is repeated for the four channels, two targets side by side:
// weights[((x / 2) × perTarget + j) × 8 + (x % 2) × 4 + channel].
struct WideTaps {
  int perTarget = 0;  // slots per target; 0: the wide loops do not apply
  std::vector<int> first;
  std::vector<int32_t> weights;
};

#if TESSELLO_X86_KERNELS
// Targets [0, cols rounded down to 4) of an opaque row, from plain colours: each channel's
// weighted sum scaled by 255 and rounded back from the weights' fraction bits (`paired` taps).
void OpaqueTargetsAvx2(const Color32* line, const WideTaps& paired, int cols, uint16_t* dst);

// Targets [0, cols rounded down to 4) of a premultiplied row (`pm` holds the row's span from
// `spanLo`, four channels a pixel), each channel's sum rounded back from the weights' fraction
// bits (`single` taps).
void PremultipliedTargetsAvx2(const uint16_t* pm, int spanLo, const WideTaps& single, int cols,
                              uint16_t* dst);

#endif

}  // namespace tessello::resample_kernels
