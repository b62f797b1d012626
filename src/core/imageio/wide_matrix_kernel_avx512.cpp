// The wide colour kernel for AVX-512 (byte permutes and 16-bit dot products); the tables it reads
// are built in wide_matrix_kernel.cpp.
#include "core/imageio/wide_matrix_kernel.h"

#include "core/support/cpu_features.h"

#if TESSELLO_X86_KERNELS

#include <array>

// GCC 12's AVX-512 headers start some results from a deliberately undefined register, which its
// own uninitialised-use warning then reports inside the header.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace tessello::imageio {

using namespace wide_layout;

namespace {

// Byte 4q + i of each 128-bit lane l (q 0..1, i 0..3) takes channel byte `first` of pixel
// 16q + 4l + i of two registers of 16 pixels, byte 8 + 4q + i its byte `second`. Unpacking two
// such results by 64 bits gives a register per channel whose order the 8- and 16-bit unpacks of
// the linear values undo: the sums come out with the pixels in order, 16 to a register.
constexpr std::array<uint8_t, 64> Pick(int first, int second) {
  std::array<uint8_t, 64> a{};
  for (int lane = 0; lane < 4; ++lane)
    for (int j = 0; j < 16; ++j) {
      const int k = j % 8, q = k / 4, i = k % 4;
      a[size_t(lane * 16 + j)] = uint8_t(64 * q + 16 * lane + 4 * i + (j < 8 ? first : second));
    }
  return a;
}
constexpr std::array<uint8_t, 64> kPickRedGreen = Pick(2, 1), kPickBlue = Pick(0, 0);

// Each pixel's bytes: blue, green, red, alpha.
constexpr __mmask64 kOddBytes = 0xAAAAAAAAAAAAAAAAull, kAlphaBytes = 0x8888888888888888ull;

// A 256-entry byte table in four registers: two 128-entry look-ups, chosen by the level's top bit.
TESSELLO_TARGET_AVX512_VBMI inline __m512i Lookup(const uint8_t* table, __m512i v,
                                                  __mmask64 upper) {
  const __m512i low =
      _mm512_permutex2var_epi8(_mm512_loadu_si512(table), v, _mm512_loadu_si512(table + 64));
  const __m512i high =
      _mm512_permutex2var_epi8(_mm512_loadu_si512(table + 128), v, _mm512_loadu_si512(table + 192));
  return _mm512_mask_blend_epi8(upper, low, high);
}

// 64 levels of one channel to their linear values, as 16-bit words in two registers.
TESSELLO_TARGET_AVX512_VBMI inline void Linearize(const uint8_t (*table)[256], __m512i v,
                                                  __m512i& first, __m512i& second) {
  const __mmask64 upper = _mm512_movepi8_mask(v);
  const __m512i low = Lookup(table[0], v, upper), high = Lookup(table[1], v, upper);
  first = _mm512_unpacklo_epi8(low, high);
  second = _mm512_unpackhi_epi8(low, high);
}

// Sixteen biased sums to the 16-bit words of their octave, quarter and step (see kStepBits), as
// signed 32-bit values that the pack to words clamps: below black and negative sums come out 0,
// past white 65535.
TESSELLO_TARGET_AVX512_VBMI inline __m512i OctaveWords(__m512i sum) {
  const __m512i bits = _mm512_castps_si512(_mm512_cvtepi32_ps(sum));
  // Shifted first: a negative sum's bits are a negative number that the subtraction could take
  // past the lowest one.
  constexpr int kShift = 23 - 2 - kStepBits;
  return _mm512_sub_epi32(_mm512_srai_epi32(bits, kShift),
                          _mm512_set1_epi32(kFirstExponent << (23 - kShift)));
}

// 32 such words to sRGB levels, in the high byte of each word.
TESSELLO_TARGET_AVX512_VBMI inline __m512i Encode(__m512i words, __m512i starts, __m512i rises) {
  const __m512i entry = _mm512_srli_epi16(words, 11);
  const __m512i step = _mm512_slli_epi16(words, 5);
  return _mm512_add_epi16(_mm512_permutexvar_epi16(entry, starts),
                          _mm512_mulhi_epu16(step, _mm512_permutexvar_epi16(entry, rises)));
}

// The registers every block of a row uses, loaded once a row.
struct Constants {
  __m512i starts, rises, redGreenWeights[3], blueWeights[3];
};

// Blue is paired with this constant, whose weight (kBiasWeight) adds the sums' bias.
constexpr int16_t kBiasPartner = 32, kBiasWeight = kSumBias / kBiasPartner;
static_assert(kBiasWeight <= 32767 && kBiasPartner * kBiasWeight == kSumBias);

TESSELLO_TARGET_AVX512_VBMI inline Constants LoadConstants(const WideMatrixTables& t) {
  Constants c;
  c.starts = _mm512_loadu_si512(t.encodeStart);
  c.rises = _mm512_loadu_si512(t.encodeRise);
  for (int o = 0; o < 3; ++o) {
    c.redGreenWeights[o] = _mm512_set1_epi32(t.redGreen[o]);
    c.blueWeights[o] = _mm512_set1_epi32(t.blue[o] | (kBiasWeight << 16));
  }
  return c;
}

// Output channel o's biased sums for sixteen pixels.
TESSELLO_TARGET_AVX512_VBMI inline __m512i Sum(const Constants& c, __m512i redGreen, __m512i blues,
                                               int o) {
  return _mm512_dpwssd_epi32(_mm512_madd_epi16(redGreen, c.redGreenWeights[o]), blues,
                             c.blueWeights[o]);
}

// The channels' linear values of 32 pixels paired for the sums, two registers of 16 pixels each
// in the order of the linear values' unpacks (see StorePixels): red with green in each 32-bit
// lane, blue with the bias's partner.
struct Pairs {
  __m512i redGreen[2], blues[2];
};

TESSELLO_TARGET_AVX512_VBMI inline Pairs PairUp(const __m512i linear[3]) {
  const __m512i partner = _mm512_set1_epi16(kBiasPartner);
  return {
      {_mm512_unpacklo_epi16(linear[0], linear[1]), _mm512_unpackhi_epi16(linear[0], linear[1])},
      {_mm512_unpacklo_epi16(linear[2], partner), _mm512_unpackhi_epi16(linear[2], partner)}};
}

// One channel's sums for 32 pixels to sRGB levels in the high bytes of words, through
// single-precision floats.
TESSELLO_TARGET_AVX512_VBMI inline __m512i Levels(const Constants& c, __m512i sum0, __m512i sum1) {
  return Encode(_mm512_packus_epi32(OctaveWords(sum0), OctaveWords(sum1)), c.starts, c.rises);
}

// 32 pixels' levels to BGRA at out, in order; the alpha bytes come from alpha[h] for the h-th 16
// pixels, or are 255 without alpha. Each register holds a channel's levels in the high bytes of
// words ordered as the unpacks of the linear values leave them: word 8l + 4h + k of pixel
// 16h + 4l + k (l the 128-bit lane). Blue and green make each pixel's low word, red and alpha its
// high one; unpacking the words by four puts the pixels in order.
TESSELLO_TARGET_AVX512_VBMI inline void StorePixels(const __m512i levels[3], const __m512i* alpha,
                                                    Color32* out) {
  const __m512i blueGreen =
      _mm512_mask_blend_epi8(kOddBytes, _mm512_srli_epi16(levels[2], 8), levels[1]);
  __m512i redAlpha = _mm512_srli_epi16(levels[0], 8);
  if (!alpha) redAlpha = _mm512_or_si512(redAlpha, _mm512_set1_epi16(int16_t(0xFF00)));
  __m512i px[2] = {_mm512_unpacklo_epi16(blueGreen, redAlpha),
                   _mm512_unpackhi_epi16(blueGreen, redAlpha)};
  for (int h = 0; h < 2; ++h) {
    if (alpha) px[h] = _mm512_mask_blend_epi8(kAlphaBytes, px[h], alpha[h]);
    _mm512_storeu_si512(out + 16 * h, px[h]);
  }
}

// 64 pixels, one register of levels per channel in the order Pick makes, to linear values: word
// registers [0] for the first 32 pixels, [1] for the rest.
TESSELLO_TARGET_AVX512_VBMI inline void LinearizeBlock(const WideMatrixTables& t,
                                                       const __m512i levels[3],
                                                       __m512i linear[2][3]) {
  for (int ch = 0; ch < 3; ++ch) Linearize(t.linear[ch], levels[ch], linear[0][ch], linear[1][ch]);
}

// The red, green and blue levels of 64 BGRA pixels in the order Pick makes.
TESSELLO_TARGET_AVX512_VBMI inline void PickChannels(const __m512i px[4], __m512i channels[3]) {
  const __m512i pickRedGreen = _mm512_loadu_si512(kPickRedGreen.data());
  const __m512i pickBlue = _mm512_loadu_si512(kPickBlue.data());
  const __m512i rg01 = _mm512_permutex2var_epi8(px[0], pickRedGreen, px[1]);
  const __m512i rg23 = _mm512_permutex2var_epi8(px[2], pickRedGreen, px[3]);
  const __m512i b01 = _mm512_permutex2var_epi8(px[0], pickBlue, px[1]);
  const __m512i b23 = _mm512_permutex2var_epi8(px[2], pickBlue, px[3]);
  channels[0] = _mm512_unpacklo_epi64(rg01, rg23);
  channels[1] = _mm512_unpackhi_epi64(rg01, rg23);
  channels[2] = _mm512_unpacklo_epi64(b01, b23);
}

// The pixel whose level sits at byte j of a channel register as Pick and the 64-bit unpacks
// arrange them (see Pick).
constexpr int PickedPixel(int j) {
  const int lane = j / 16, m = j % 16;
  return 32 * (m / 8) + 16 * (m % 8 / 4) + 4 * lane + m % 4;
}

// Byte j of a channel register takes the level of pixel PickedPixel(j) of 64 in a row.
constexpr std::array<uint8_t, 64> kPickPlanar = [] {
  std::array<uint8_t, 64> a{};
  for (int j = 0; j < 64; ++j) a[size_t(j)] = uint8_t(PickedPixel(j));
  return a;
}();

// libjpeg's red and blue offsets, round(1.402 (cr - 128)) and round(1.772 (cb - 128)) in its
// 16-bit fixed point, come out exactly as c + (c * f + 2^14 >> 15) for every centred chroma c
// with these f; its green offset needs the 32-bit sum, formed as -22554 cb + 18734 cr plus the
// half, shifted, less cr (18734 being 65536 less the 46802 that does not fit 16 bits).
constexpr int16_t kRedFraction = 13175, kBlueFraction = 25297;
constexpr int32_t kGreenWeights = int32_t(uint32_t(uint16_t(int16_t(-22554))) | (18734u << 16));

// Half a register of levels (words): y plus libjpeg's offsets, clamped when packed to bytes.
TESSELLO_TARGET_AVX512_VBMI inline void YccToRgbWords(__m512i y, __m512i cb, __m512i cr,
                                                      __m512i& red, __m512i& green, __m512i& blue) {
  red = _mm512_add_epi16(_mm512_add_epi16(y, cr),
                         _mm512_mulhrs_epi16(cr, _mm512_set1_epi16(kRedFraction)));
  blue = _mm512_add_epi16(_mm512_add_epi16(y, cb),
                          _mm512_mulhrs_epi16(cb, _mm512_set1_epi16(kBlueFraction)));
  const __m512i half = _mm512_set1_epi32(JpegYcc::kHalf),
                weights = _mm512_set1_epi32(kGreenWeights);
  const __m512i low =
      _mm512_srai_epi32(_mm512_dpwssd_epi32(half, _mm512_unpacklo_epi16(cb, cr), weights), 16);
  const __m512i high =
      _mm512_srai_epi32(_mm512_dpwssd_epi32(half, _mm512_unpackhi_epi16(cb, cr), weights), 16);
  green = _mm512_add_epi16(_mm512_sub_epi16(y, cr), _mm512_packs_epi32(low, high));
}

// libjpeg's RGB levels of 64 pixels from their Y, Cb and Cr samples, in the order Pick makes.
TESSELLO_TARGET_AVX512_VBMI inline void YccChannels(const uint8_t* ys, const uint8_t* cbs,
                                                    const uint8_t* crs, __m512i channels[3]) {
  const __m512i zero = _mm512_setzero_si512(), centre = _mm512_set1_epi16(128);
  const __m512i pick = _mm512_loadu_si512(kPickPlanar.data());
  const __m512i y = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(ys));
  const __m512i cb = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(cbs));
  const __m512i cr = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(crs));
  // Unpacked to words in two halves, which the saturating packs put back in order.
  __m512i rgb[2][3];
  YccToRgbWords(
      _mm512_unpacklo_epi8(y, zero), _mm512_sub_epi16(_mm512_unpacklo_epi8(cb, zero), centre),
      _mm512_sub_epi16(_mm512_unpacklo_epi8(cr, zero), centre), rgb[0][0], rgb[0][1], rgb[0][2]);
  YccToRgbWords(
      _mm512_unpackhi_epi8(y, zero), _mm512_sub_epi16(_mm512_unpackhi_epi8(cb, zero), centre),
      _mm512_sub_epi16(_mm512_unpackhi_epi8(cr, zero), centre), rgb[1][0], rgb[1][1], rgb[1][2]);
  for (int ch = 0; ch < 3; ++ch) channels[ch] = _mm512_packus_epi16(rgb[0][ch], rgb[1][ch]);
}

// 64 pixels' levels, one register per channel in the order Pick makes, converted to BGRA at out
// (the alpha bytes from alpha, or 255 without it).
TESSELLO_TARGET_AVX512_VBMI inline void Block(const WideMatrixTables& t, const Constants& c,
                                              const __m512i levels[3], const __m512i* alpha,
                                              Color32* out) {
  __m512i linear[2][3];
  LinearizeBlock(t, levels, linear);
  __m512i encoded[2][3];
  for (int p = 0; p < 2; ++p) {
    const Pairs pairs = PairUp(linear[p]);
    for (int o = 0; o < 3; ++o)
      encoded[p][o] = Levels(c, Sum(c, pairs.redGreen[0], pairs.blues[0], o),
                             Sum(c, pairs.redGreen[1], pairs.blues[1], o));
  }
  for (int p = 0; p < 2; ++p)
    StorePixels(encoded[p], alpha ? alpha + 2 * p : nullptr, out + 32 * p);
}

}  // namespace

TESSELLO_TARGET_AVX512_VBMI
int WideMatrixRow(const WideMatrixTables& t, Color32* row, int width) {
  const Constants c = LoadConstants(t);
  for (int x = 0; x + 64 <= width; x += 64) {
    __m512i px[4], channels[3];
    for (int q = 0; q < 4; ++q) px[q] = _mm512_loadu_si512(row + x + 16 * q);
    PickChannels(px, channels);
    Block(t, c, channels, px, row + x);
  }
  return width & ~63;
}

TESSELLO_TARGET_AVX512_VBMI
int WideYccMatrixRow(const WideMatrixTables& t, const uint8_t* ys, const uint8_t* cbs,
                     const uint8_t* crs, Color32* out, int width) {
  const Constants c = LoadConstants(t);
  for (int x = 0; x + 64 <= width; x += 64) {
    __m512i channels[3];
    YccChannels(ys + x, cbs + x, crs + x, channels);
    Block(t, c, channels, nullptr, out + x);
  }
  return width & ~63;
}

}  // namespace tessello::imageio

#else

namespace tessello::imageio {

int WideMatrixRow(const WideMatrixTables&, Color32*, int) { return 0; }
int WideYccMatrixRow(const WideMatrixTables&, const uint8_t*, const uint8_t*, const uint8_t*,
                     Color32*, int) {
  return 0;
}

}  // namespace tessello::imageio

#endif
