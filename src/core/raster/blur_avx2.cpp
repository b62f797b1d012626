// The blur's loop compiled for AVX2, whose packed 32-bit multiply the baseline x86-64 lacks.
#include "core/raster/blur_kernels.h"

#if TESSELLO_X86_KERNELS

namespace tessello::blur_kernels {

TESSELLO_TARGET_AVX2
void AddWeightedAvx2(uint32_t* acc, const uint8_t* row, uint32_t weight, int n) {
  AddWeighted(acc, row, weight, n);
}

TESSELLO_TARGET_AVX2
void AddWeightedAvx2(uint32_t* acc, const uint16_t* row, uint32_t weight, int n) {
  AddWeighted(acc, row, weight, n);
}

}  // namespace tessello::blur_kernels

#endif
