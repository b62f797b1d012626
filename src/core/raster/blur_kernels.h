#pragma once
// Internal: the blur's widest loop, written once and compiled both for any processor (blur.cpp)
// and for AVX2 (blur_avx2.cpp); both give the same integers.

#include <cstdint>

#include "core/support/cpu_features.h"

namespace tessello::blur_kernels {

// acc[x] += weight × row[x].
template <class Sample>
[[gnu::always_inline]] inline void AddWeighted(uint32_t* acc, const Sample* row, uint32_t weight,
                                               int n) {
  for (int x = 0; x < n; ++x) acc[x] += weight * row[x];
}

#if TESSELLO_X86_KERNELS
void AddWeightedAvx2(uint32_t* acc, const uint8_t* row, uint32_t weight, int n);
void AddWeightedAvx2(uint32_t* acc, const uint16_t* row, uint32_t weight, int n);
#endif

}  // namespace tessello::blur_kernels
