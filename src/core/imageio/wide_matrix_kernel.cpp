#include "core/imageio/wide_matrix_kernel.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// GCC 12's AVX-512 headers start some results from a deliberately undefined register, which its
// own uninitialised-use warning then reports inside the header.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define TESSELLO_WIDE_KERNEL 1
#define TESSELLO_WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni")))
// The half-precision form needs the compiler's AVX-512 FP16 support without compiling the whole
// program for it, which GCC 12 has; other compilers build the integer form only.
#if !defined(__clang__) && __GNUC__ >= 12
#define TESSELLO_HALF_KERNEL 1
#define TESSELLO_HALF                                                       \
  __attribute__((                                                           \
      target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni,avx512vbmi2," \
             "avx512fp16")))
#endif
#endif

namespace tessello::imageio {

namespace {

// The linear values are 15-bit (white 32768, kept one below) and the weights 4096ths, so an output
// channel's sum has white at 2^27. The kernel encodes y = (x * 255 + 1) / 256 rather than x
// itself: y runs over exactly eight octaves from 2^-8 to 1, a quarter octave per table entry
// (32 entries, a register of words each for the starts and the rises), and x = 0 sits at the
// bottom of the table rather than below it. In the integer form the sum's single-precision float
// has the octave in its exponent and the quarter and the step within it in its fraction, so those
// bits, counted from 2^-8, are a 16-bit word: octave (3 bits), quarter (2), step (11), which the
// saturating pack to words clamps. (The half form's words: see FillHalfEncoding.)
constexpr double kWhite = 32768;
constexpr double kWeightScale = 4096;
constexpr int kSumBias = 1 << 19;         // 2^27 / 256
constexpr int kFirstExponent = 127 + 19;  // the float exponent of 2^-8 at the sum's scale
constexpr int kStepBits = 11;

// The linear values and the weights, which both forms share. False when a weight is too large for
// its 16-bit field.
bool FillSums(const double matrix[3][3], const double linear[3][256], WideMatrixTables& out) {
  for (int in = 0; in < 3; ++in)
    for (int v = 0; v < 256; ++v) {
      const long l = std::clamp(std::lround(linear[in][v] * kWhite), 0L, long(kWhite) - 1);
      out.linear[in][0][v] = uint8_t(l & 0xFF);
      out.linear[in][1][v] = uint8_t(l >> 8);
    }
  for (int o = 0; o < 3; ++o) {
    long w[3];
    for (int in = 0; in < 3; ++in) {
      w[in] = std::lround(matrix[o][in] * 255.0 / 256.0 * kWeightScale);
      if (w[in] < -32768 || w[in] > 32767) return false;
    }
    out.redGreen[o] = int32_t(uint32_t(uint16_t(w[0])) | (uint32_t(uint16_t(w[1])) << 16));
    out.blue[o] = int32_t(uint16_t(w[2]));
  }
  return true;
}

// The integer form's encoding: the float of the sum, counted from 2^-8 (see kStepBits).
void FillIntegerEncoding(const std::function<double(double)>& encode, WideEncoding& out) {
  for (int octave = 0; octave < 8; ++octave)
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double start = std::ldexp(1.0 + quarter / 4.0, octave - 8);
      const double width = std::ldexp(0.25, octave - 8);
      // 256 times the level, plus the half that makes dropping the low byte round, at s (0..1)
      // across the quarter.
      auto level = [&](double s) {
        const double y = start + width * s;
        return (encode(std::clamp((y * 256 - 1) / 255, 0.0, 1.0)) + 0.5) * 256;
      };
      // The chord's rise, and the start halfway between the curve's largest and smallest
      // departures from it: the best straight line for a curve that bends one way. The kernel's
      // product drops its fraction, half a 256th on average, which the start gives back.
      const long rise = std::lround(level(1) - level(0));
      double lowest = 1e9, highest = -1e9;
      constexpr int kSamples = 256;
      for (int i = 0; i < kSamples; ++i) {
        const double s = double(i) / kSamples;
        const double r = level(s) - double(rise) * s;
        lowest = std::min(lowest, r), highest = std::max(highest, r);
      }
      long bias = std::lround((lowest + highest) / 2 + 0.5);
      // Never past 255 and a fraction: the word would wrap to black.
      bias = std::min(bias, 65535 - rise * 65535 / 65536);
      const int entry = octave * 4 + quarter;
      out.start[entry] = uint16_t(std::max(bias, 0L));
      out.rise[entry] = uint16_t(rise);
    }
}

// The half form takes the same sums, shifted to 16 bits (white at 2^16) and packed with
// saturation, as half-precision floats truncated from those words: the eight octaves from 2^-8
// are then the exponents 23 to 30, and the table entry is the exponent's low three bits and the
// fraction's top two. Raising the float to 256 clamps the colour below; the pack clamps it above.
// The kernel rotates the float's bits by a byte: the entry and the exponent's top bits below, the
// fraction's low byte (the step) above, so the product with the rise carries the low byte as a
// small constant of the entry, which the fitted start takes in.
void FillHalfEncoding(const std::function<double(double)>& encode, WideEncoding& out) {
  for (int exponent = 23; exponent < 31; ++exponent)
    for (int quarter = 0; quarter < 4; ++quarter) {
      const int low = (exponent << 2) | quarter;
      // The words that truncate to a float span its step, or are the float itself where the
      // floats are finer than words; the target is the level in the middle of the sums they hold.
      const double step = std::ldexp(1.0, exponent - 25);
      auto reachable = [&](int s) {
        return step >= 1 ||
               std::fmod(std::ldexp(1.0 + (quarter * 256 + s) / 1024.0, exponent - 15), 1) == 0;
      };
      double target[256];
      for (int s = 0; s < 256; ++s) {
        const double word = std::ldexp(1.0 + (quarter * 256 + s) / 1024.0, exponent - 15);
        const double y = (word + std::max(step, 1.0) / 2) / 65536;
        target[s] = (encode(std::clamp((y * 256 - 1) / 255, 0.0, 1.0)) + 0.5) * 256;
      }
      auto product = [&](int s, long rise) { return ((s << 8) + low) * rise >> 16; };
      // Each quarter holds only 256 floats, so the line is fitted to them all: for rises around
      // the chord's, the start halfway between the largest and smallest departures, and the rise
      // whose departures spread least.
      const long chord = std::lround((target[255] - target[0]) * 65536 / (255.0 * 256));
      long bestRise = 0, bestStart = 0;
      double bestSpread = 1e18;
      for (long rise = std::max(0L, chord - 16); rise <= chord + 16; ++rise) {
        double lowest = 1e18, highest = -1e18;
        for (int s = 0; s < 256; ++s) {
          if (!reachable(s)) continue;
          const double d = target[s] - double(product(s, rise));
          lowest = std::min(lowest, d), highest = std::max(highest, d);
        }
        if (highest - lowest < bestSpread) {
          bestSpread = highest - lowest, bestRise = rise;
          bestStart = std::lround((lowest + highest) / 2);
        }
      }
      // Never past 255 and a fraction: the word would wrap to black.
      bestStart = std::clamp(bestStart, 0L, 65535 - product(255, bestRise));
      const int entry = ((exponent & 7) << 2) | quarter;
      out.start[entry] = uint16_t(bestStart);
      out.rise[entry] = uint16_t(std::min(bestRise, 65535L));
    }
}

}  // namespace

WideEncoding BuildWideEncoding(const std::function<double(double)>& encode, WideKernel kind) {
  WideEncoding e{};
  if (kind == WideKernel::Integer) FillIntegerEncoding(encode, e);
  if (kind == WideKernel::Half) FillHalfEncoding(encode, e);
  return e;
}

bool BuildWideMatrixTables(const double matrix[3][3], const double linear[3][256],
                           const WideEncoding& encoding, WideKernel kind, WideMatrixTables& out) {
  if (kind == WideKernel::None || !FillSums(matrix, linear, out)) return false;
  SetWideEncoding(encoding, kind, out);
  return true;
}

void SetWideEncoding(const WideEncoding& encoding, WideKernel kind, WideMatrixTables& out) {
  out.kind = kind;
  std::copy(std::begin(encoding.start), std::end(encoding.start), out.encodeStart);
  std::copy(std::begin(encoding.rise), std::end(encoding.rise), out.encodeRise);
}

#ifdef TESSELLO_WIDE_KERNEL

WideKernel BestWideKernel() {
  // TESSELLO_PLAIN_KERNELS=1 keeps to the plain kernel, to try and time it on this processor too.
  static const WideKernel best = [] {
    if (qEnvironmentVariableIntValue("TESSELLO_PLAIN_KERNELS") != 0 ||
        !__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
        !__builtin_cpu_supports("avx512vl") || !__builtin_cpu_supports("avx512vbmi") ||
        !__builtin_cpu_supports("avx512vnni"))
      return WideKernel::None;
#ifdef TESSELLO_HALF_KERNEL
    if (__builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("avx512fp16"))
      return WideKernel::Half;
#endif
    return WideKernel::Integer;
  }();
  return best;
}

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
TESSELLO_WIDE inline __m512i Lookup(const uint8_t* table, __m512i v, __mmask64 upper) {
  const __m512i low =
      _mm512_permutex2var_epi8(_mm512_loadu_si512(table), v, _mm512_loadu_si512(table + 64));
  const __m512i high =
      _mm512_permutex2var_epi8(_mm512_loadu_si512(table + 128), v, _mm512_loadu_si512(table + 192));
  return _mm512_mask_blend_epi8(upper, low, high);
}

// 64 levels of one channel to their linear values, as 16-bit words in two registers.
TESSELLO_WIDE inline void Linearize(const uint8_t (*table)[256], __m512i v, __m512i& first,
                                    __m512i& second) {
  const __mmask64 upper = _mm512_movepi8_mask(v);
  const __m512i low = Lookup(table[0], v, upper), high = Lookup(table[1], v, upper);
  first = _mm512_unpacklo_epi8(low, high);
  second = _mm512_unpackhi_epi8(low, high);
}

// Sixteen biased sums to the 16-bit words of their octave, quarter and step (see kStepBits), as
// signed 32-bit values that the pack to words clamps: below black and negative sums come out 0,
// past white 65535.
TESSELLO_WIDE inline __m512i OctaveWords(__m512i sum) {
  const __m512i bits = _mm512_castps_si512(_mm512_cvtepi32_ps(sum));
  // Shifted first: a negative sum's bits are a negative number that the subtraction could take
  // past the lowest one.
  constexpr int kShift = 23 - 2 - kStepBits;
  return _mm512_sub_epi32(_mm512_srai_epi32(bits, kShift),
                          _mm512_set1_epi32(kFirstExponent << (23 - kShift)));
}

// 32 such words to sRGB levels, in the high byte of each word.
TESSELLO_WIDE inline __m512i Encode(__m512i words, __m512i starts, __m512i rises) {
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

TESSELLO_WIDE inline Constants LoadConstants(const WideMatrixTables& t) {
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
TESSELLO_WIDE inline __m512i Sum(const Constants& c, __m512i redGreen, __m512i blues, int o) {
  return _mm512_dpwssd_epi32(_mm512_madd_epi16(redGreen, c.redGreenWeights[o]), blues,
                             c.blueWeights[o]);
}

// The channels' linear values of 32 pixels paired for the sums, two registers of 16 pixels each
// in the order of the linear values' unpacks (see StorePixels): red with green in each 32-bit
// lane, blue with the bias's partner.
struct Pairs {
  __m512i redGreen[2], blues[2];
};

TESSELLO_WIDE inline Pairs PairUp(const __m512i linear[3]) {
  const __m512i partner = _mm512_set1_epi16(kBiasPartner);
  return {
      {_mm512_unpacklo_epi16(linear[0], linear[1]), _mm512_unpackhi_epi16(linear[0], linear[1])},
      {_mm512_unpacklo_epi16(linear[2], partner), _mm512_unpackhi_epi16(linear[2], partner)}};
}

// One channel's sums for 32 pixels to sRGB levels in the high bytes of words, through
// single-precision floats (the integer form).
TESSELLO_WIDE inline __m512i IntegerLevels(const Constants& c, __m512i sum0, __m512i sum1) {
  return Encode(_mm512_packus_epi32(OctaveWords(sum0), OctaveWords(sum1)), c.starts, c.rises);
}

// 32 pixels' levels to BGRA at out, in order; the alpha bytes come from alpha[h] for the h-th 16
// pixels, or are 255 without alpha. Each register holds a channel's levels in the high bytes of
// words ordered as the unpacks of the linear values leave them: word 8l + 4h + k of pixel
// 16h + 4l + k (l the 128-bit lane). Blue and green make each pixel's low word, red and alpha its
// high one; unpacking the words by four puts the pixels in order.
TESSELLO_WIDE inline void StorePixels(const __m512i levels[3], const __m512i* alpha, Color32* out) {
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
TESSELLO_WIDE inline void LinearizeBlock(const WideMatrixTables& t, const __m512i levels[3],
                                         __m512i linear[2][3]) {
  for (int ch = 0; ch < 3; ++ch) Linearize(t.linear[ch], levels[ch], linear[0][ch], linear[1][ch]);
}

// The red, green and blue levels of 64 BGRA pixels in the order Pick makes.
TESSELLO_WIDE inline void PickChannels(const __m512i px[4], __m512i channels[3]) {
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
TESSELLO_WIDE inline void YccToRgbWords(__m512i y, __m512i cb, __m512i cr, __m512i& red,
                                        __m512i& green, __m512i& blue) {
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
TESSELLO_WIDE inline void YccChannels(const uint8_t* ys, const uint8_t* cbs, const uint8_t* crs,
                                      __m512i channels[3]) {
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

// Each form's blocks and rows: the same loops, compiled for the form's instructions (a template
// could not carry them) around its Levels.
#define TESSELLO_FORM_ROWS(ATTRIBUTE, Form)                                                        \
  ATTRIBUTE inline void Form##Block(const WideMatrixTables& t, const Constants& c,                 \
                                    const __m512i levels[3], const __m512i* alpha, Color32* out) { \
    __m512i linear[2][3];                                                                          \
    LinearizeBlock(t, levels, linear);                                                             \
    __m512i encoded[2][3];                                                                         \
    for (int p = 0; p < 2; ++p) {                                                                  \
      const Pairs pairs = PairUp(linear[p]);                                                       \
      for (int o = 0; o < 3; ++o)                                                                  \
        encoded[p][o] = Form##Levels(c, Sum(c, pairs.redGreen[0], pairs.blues[0], o),              \
                                     Sum(c, pairs.redGreen[1], pairs.blues[1], o));                \
    }                                                                                              \
    for (int p = 0; p < 2; ++p)                                                                    \
      StorePixels(encoded[p], alpha ? alpha + 2 * p : nullptr, out + 32 * p);                      \
  }                                                                                                \
                                                                                                   \
  ATTRIBUTE int Form##Row(const WideMatrixTables& t, Color32* row, int width) {                    \
    const Constants c = LoadConstants(t);                                                          \
    for (int x = 0; x + 64 <= width; x += 64) {                                                    \
      __m512i px[4], channels[3];                                                                  \
      for (int q = 0; q < 4; ++q) px[q] = _mm512_loadu_si512(row + x + 16 * q);                    \
      PickChannels(px, channels);                                                                  \
      Form##Block(t, c, channels, px, row + x);                                                    \
    }                                                                                              \
    return width & ~63;                                                                            \
  }                                                                                                \
                                                                                                   \
  ATTRIBUTE int Form##YccRow(const WideMatrixTables& t, const uint8_t* ys, const uint8_t* cbs,     \
                             const uint8_t* crs, Color32* out, int width) {                        \
    const Constants c = LoadConstants(t);                                                          \
    for (int x = 0; x + 64 <= width; x += 64) {                                                    \
      __m512i channels[3];                                                                         \
      YccChannels(ys + x, cbs + x, crs + x, channels);                                             \
      Form##Block(t, c, channels, nullptr, out + x);                                               \
    }                                                                                              \
    return width & ~63;                                                                            \
  }

TESSELLO_FORM_ROWS(TESSELLO_WIDE, Integer)

#ifdef TESSELLO_HALF_KERNEL

constexpr int kHalfShift = 11;
constexpr uint16_t kHalfLowest = 0x5C00;  // 256 as a half-precision float

// One channel's sums for 32 pixels to sRGB levels (see IntegerLevels), through half-precision
// floats (see FillHalfEncoding).
TESSELLO_HALF inline __m512i HalfLevels(const Constants& c, __m512i sum0, __m512i sum1) {
  const __m512i words =
      _mm512_packus_epi32(_mm512_srai_epi32(sum0, kHalfShift), _mm512_srai_epi32(sum1, kHalfShift));
  const __m512h y =
      _mm512_max_ph(_mm512_cvt_roundepu16_ph(words, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC),
                    _mm512_castsi512_ph(_mm512_set1_epi16(int16_t(kHalfLowest))));
  const __m512i bits = _mm512_castph_si512(y);
  // The entry in the low five bits, the step in the high byte (see FillHalfEncoding).
  const __m512i rotated = _mm512_shldi_epi16(bits, bits, 8);
  return _mm512_add_epi16(_mm512_permutexvar_epi16(rotated, c.starts),
                          _mm512_mulhi_epu16(rotated, _mm512_permutexvar_epi16(rotated, c.rises)));
}

TESSELLO_FORM_ROWS(TESSELLO_HALF, Half)

#else

int HalfRow(const WideMatrixTables&, Color32*, int) { return 0; }
int HalfYccRow(const WideMatrixTables&, const uint8_t*, const uint8_t*, const uint8_t*, Color32*,
               int) {
  return 0;
}

#endif

}  // namespace

int WideMatrixRow(const WideMatrixTables& t, Color32* row, int width) {
  switch (t.kind) {
    case WideKernel::Integer:
      return IntegerRow(t, row, width);
    case WideKernel::Half:
      return HalfRow(t, row, width);
    case WideKernel::None:
      break;
  }
  return 0;
}

int WideYccMatrixRow(const WideMatrixTables& t, const uint8_t* y, const uint8_t* cb,
                     const uint8_t* cr, Color32* out, int width) {
  switch (t.kind) {
    case WideKernel::Integer:
      return IntegerYccRow(t, y, cb, cr, out, width);
    case WideKernel::Half:
      return HalfYccRow(t, y, cb, cr, out, width);
    case WideKernel::None:
      break;
  }
  return 0;
}

#else

WideKernel BestWideKernel() { return WideKernel::None; }
int WideMatrixRow(const WideMatrixTables&, Color32*, int) { return 0; }
int WideYccMatrixRow(const WideMatrixTables&, const uint8_t*, const uint8_t*, const uint8_t*,
                     Color32*, int) {
  return 0;
}

#endif

void JpegYccToBgra(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, Color32* out,
                   int width) {
  for (int x = 0; x < width; ++x)
    out[x] = Argb(255, uint8_t(JpegYcc::Red(y[x], cr[x])),
                  uint8_t(JpegYcc::Green(y[x], cb[x], cr[x])), uint8_t(JpegYcc::Blue(y[x], cb[x])));
}

}  // namespace tessello::imageio
