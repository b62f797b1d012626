// The resampler's horizontal pass written by hand for AVX2's 256-bit registers.
#include "core/raster/resample_kernels.h"

#if TESSELLO_X86_KERNELS

#include <immintrin.h>

namespace tessello::resample_kernels {
namespace {

// Puts two adjacent pixels from `a` in the low 128-bit half and two adjacent pixels from `b` in
// the high half, so each half serves one target's pair of taps.
TESSELLO_TARGET_AVX2 inline __m256i TwoPixelPairs(const Color32* a, const Color32* b) {
  const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
  const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Puts one premultiplied pixel (four 16-bit channels) from `a` in the low 64 bits and one from `b`
// in the high 64 bits.
TESSELLO_TARGET_AVX2 inline __m128i TwoPixels16(const uint16_t* a, const uint16_t* b) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// (sum × 255 + half) >> fraction bits, in each 32-bit lane.
TESSELLO_TARGET_AVX2 inline __m256i FinishOpaqueSums(__m256i sum) {
  // Multiplies by 255 as sum × 256 − sum, so no 32-bit multiply is needed.
  const __m256i times255 = _mm256_sub_epi32(_mm256_slli_epi32(sum, 8), sum);
  return _mm256_srli_epi32(_mm256_add_epi32(times255, _mm256_set1_epi32(kHalf)), kWeightBits);
}

}  // namespace

// Four targets at a time. Each 128-bit half holds one target: two pixels' bytes interleaved as
// 16-bit values (B0 B1 G0 G1 R0 R1 A0 A1), so one multiply-add weighs both taps of every channel
// into 32 bits.
TESSELLO_TARGET_AVX2
void OpaqueTargetsAvx2(const Color32* line, const WideTaps& p, int cols, uint16_t* dst) {
  // Works within each 128-bit lane. Picking bytes 0,4,1,5,2,6,3,7 and zeroing every other byte
  // turns two pixels into the 16-bit pairs B0 B1 G0 G1 R0 R1 A0 A1.
  const __m256i spread =
      _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                       0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  // Each slot covers two taps, so a target reads 2 × perTarget pixels.
  const int pairs = p.perTarget;
  for (int x = 0; x + 4 <= cols; x += 4) {
    const Color32* s0 = line + p.first[x];
    const Color32* s1 = line + p.first[x + 1];
    const Color32* s2 = line + p.first[x + 2];
    const Color32* s3 = line + p.first[x + 3];
    // By the weights layout, targets x and x+1 share block x/2 and targets x+2 and x+3 share the
    // next one, perTarget × 8 values further on. For example, with x = 4 and pairs = 3, w01 starts
    // at 2 × 3 × 8 = 48.
    const int32_t* w01 = p.weights.data() + size_t(x / 2) * pairs * 8;
    const int32_t* w23 = w01 + size_t(pairs) * 8;
    __m256i a01 = _mm256_setzero_si256(), a23 = _mm256_setzero_si256();
    for (int j = 0; j < pairs; ++j) {
      const __m256i v01 = _mm256_shuffle_epi8(TwoPixelPairs(s0 + 2 * j, s1 + 2 * j), spread);
      const __m256i v23 = _mm256_shuffle_epi8(TwoPixelPairs(s2 + 2 * j, s3 + 2 * j), spread);
      // Each 32-bit slot packs two 16-bit tap weights, so the madd multiplies both taps of each
      // channel and adds them.
      const __m256i k01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w01 + 8 * j));
      const __m256i k23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w23 + 8 * j));
      a01 = _mm256_add_epi32(a01, _mm256_madd_epi16(v01, k01));
      a23 = _mm256_add_epi32(a23, _mm256_madd_epi16(v23, k23));
    }
    // The pack interleaves the halves as targets 0, 2, 1, 3; the permute puts them in order.
    const __m256i packed = _mm256_packus_epi32(FinishOpaqueSums(a01), FinishOpaqueSums(a23));
    // Writes 16 values, four channels for each of the four targets. The pack saturates each sum to
    // 0..65535.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * x),
                        _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
  }
}

// One target in each 128-bit half.
TESSELLO_TARGET_AVX2
void PremultipliedTargetsAvx2(const uint16_t* pm, int spanLo, const WideTaps& p, int cols,
                              uint16_t* dst) {
  // Starting the sums at half makes the final shift round instead of truncate.
  const __m256i half = _mm256_set1_epi32(kHalf);
  // `pm` holds only the row's span, so indices are taken relative to spanLo, with four values per
  // pixel.
  auto at = [&](int x) { return pm + size_t(p.first[x] - spanLo) * 4; };
  const int taps = p.perTarget;
  for (int x = 0; x + 4 <= cols; x += 4) {
    const uint16_t *s0 = at(x), *s1 = at(x + 1), *s2 = at(x + 2), *s3 = at(x + 3);
    const int32_t* w01 = p.weights.data() + size_t(x / 2) * taps * 8;
    const int32_t* w23 = w01 + size_t(taps) * 8;
    __m256i a01 = half, a23 = half;
    for (int k = 0; k < taps; ++k) {
      // Widens the two targets' 16-bit channels to 32 bits, one target in each half.
      const __m256i v01 = _mm256_cvtepu16_epi32(TwoPixels16(s0 + 4 * k, s1 + 4 * k));
      const __m256i v23 = _mm256_cvtepu16_epi32(TwoPixels16(s2 + 4 * k, s3 + 4 * k));
      const __m256i k01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w01 + 8 * k));
      const __m256i k23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w23 + 8 * k));
      // A full 32-bit multiply is used because premultiplied values up to 65025 do not fit the
      // signed 16-bit operands that madd takes.
      a01 = _mm256_add_epi32(a01, _mm256_mullo_epi32(v01, k01));
      a23 = _mm256_add_epi32(a23, _mm256_mullo_epi32(v23, k23));
    }
    // The shift drops the fraction bits, and the unsigned pack then clamps each sum to 16 bits.
    const __m256i packed = _mm256_packus_epi32(_mm256_srli_epi32(a01, kWeightBits),
                                               _mm256_srli_epi32(a23, kWeightBits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * x),
                        _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
  }
}

}  // namespace tessello::resample_kernels

#endif
