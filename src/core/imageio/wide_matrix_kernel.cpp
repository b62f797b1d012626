#include "core/imageio/wide_matrix_kernel.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// GCC 12's AVX-512 headers start some results from a deliberately undefined register, which its
// own uninitialised-use warning then reports inside the header.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define TESSELLO_WIDE_KERNEL 1
#define TESSELLO_WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni")))
#endif

namespace tessello::imageio {
namespace {

// The linear values are 15-bit (white 32768, kept one below) and the weights 4096ths, so an output
// channel's sum has white at 2^27. The kernel encodes y = (x * 255 + 1) / 256 rather than x
// itself: y runs over exactly eight octaves from 2^-8 to 1, a quarter octave per table entry
// (32 entries, a register of words each for the starts and the rises), and x = 0 sits at the
// bottom of the table rather than below it. The sum's float has the octave in its exponent and the
// quarter and the step within it in its fraction, so those bits, counted from 2^-8, are a 16-bit
// word: octave (3 bits), quarter (2), step (11), which the saturating pack to words clamps.
constexpr double kWhite = 32768;
constexpr double kWeightScale = 4096;
constexpr int kSumBias = 1 << 19;         // 2^27 / 256
constexpr int kFirstExponent = 127 + 19;  // the float exponent of 2^-8 at the sum's scale
constexpr int kStepBits = 11;

}  // namespace

bool BuildWideMatrixTables(const double matrix[3][3], const double linear[3][256],
                           const std::function<double(double)>& encode, WideMatrixTables& out) {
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
      constexpr int kSamples = 1 << (kStepBits + 2);
      for (int i = 0; i < kSamples; ++i) {
        const double s = double(i) / kSamples;
        const double r = level(s) - double(rise) * s;
        lowest = std::min(lowest, r), highest = std::max(highest, r);
      }
      long bias = std::lround((lowest + highest) / 2 + 0.5);
      // Never past 255 and a fraction: the word would wrap to black.
      bias = std::min(bias, 65535 - rise * 65535 / 65536);
      if (rise < 0 || rise > 65535 || bias < 0) return false;
      const int entry = octave * 4 + quarter;
      out.encodeStart[entry] = uint16_t(bias);
      out.encodeRise[entry] = uint16_t(rise);
    }
  return true;
}

#ifdef TESSELLO_WIDE_KERNEL

bool WideMatrixKernelAvailable() {
  // TESSELLO_PLAIN_KERNELS=1 keeps to the plain kernel, to try and time it on this processor too.
  static const bool available =
      qEnvironmentVariableIntValue("TESSELLO_PLAIN_KERNELS") == 0 &&
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
      __builtin_cpu_supports("avx512vnni");
  return available;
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

// 64 pixels, one register of levels per channel in the order Pick makes, to sRGB at out; the
// alpha bytes of out come from alpha[q] for the q-th 16 pixels, or are 255 without alpha.
TESSELLO_WIDE inline void ConvertBlock(const WideMatrixTables& t, const Constants& c, __m512i red,
                                       __m512i green, __m512i blue, const __m512i* alpha,
                                       Color32* out) {
  __m512i r0, r1, g0, g1, b0, b1;
  Linearize(t.linear[0], red, r0, r1);
  Linearize(t.linear[1], green, g0, g1);
  Linearize(t.linear[2], blue, b0, b1);
  // Red and green paired in each 32-bit lane, blue with the bias's partner.
  const __m512i partner = _mm512_set1_epi16(kBiasPartner);
  const __m512i redGreen[4] = {_mm512_unpacklo_epi16(r0, g0), _mm512_unpackhi_epi16(r0, g0),
                               _mm512_unpacklo_epi16(r1, g1), _mm512_unpackhi_epi16(r1, g1)};
  const __m512i blues[4] = {_mm512_unpacklo_epi16(b0, partner), _mm512_unpackhi_epi16(b0, partner),
                            _mm512_unpacklo_epi16(b1, partner), _mm512_unpackhi_epi16(b1, partner)};
  for (int p = 0; p < 2; ++p) {
    // Each channel's levels for pixels 32p to 32p + 31, in the high bytes of words ordered as the
    // pack leaves them: word 8l + 4h + k of pixel 32p + 16h + 4l + k (l the 128-bit lane).
    __m512i level[3];
    for (int o = 0; o < 3; ++o)
      level[o] =
          Encode(_mm512_packus_epi32(OctaveWords(Sum(c, redGreen[2 * p], blues[2 * p], o)),
                                     OctaveWords(Sum(c, redGreen[2 * p + 1], blues[2 * p + 1], o))),
                 c.starts, c.rises);
    // Blue and green make each pixel's low word, red and alpha its high one; unpacking the words
    // by four puts the pixels in order, 16 to a register.
    const __m512i blueGreen =
        _mm512_mask_blend_epi8(kOddBytes, _mm512_srli_epi16(level[2], 8), level[1]);
    __m512i redAlpha = _mm512_srli_epi16(level[0], 8);
    if (!alpha) redAlpha = _mm512_or_si512(redAlpha, _mm512_set1_epi16(int16_t(0xFF00)));
    __m512i px[2] = {_mm512_unpacklo_epi16(blueGreen, redAlpha),
                     _mm512_unpackhi_epi16(blueGreen, redAlpha)};
    for (int h = 0; h < 2; ++h) {
      if (alpha) px[h] = _mm512_mask_blend_epi8(kAlphaBytes, px[h], alpha[2 * p + h]);
      _mm512_storeu_si512(out + 16 * (2 * p + h), px[h]);
    }
  }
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

}  // namespace

TESSELLO_WIDE int WideMatrixRow(const WideMatrixTables& t, Color32* row, int width) {
  const int done = width & ~63;
  const __m512i pickRedGreen = _mm512_loadu_si512(kPickRedGreen.data());
  const __m512i pickBlue = _mm512_loadu_si512(kPickBlue.data());
  const Constants c = LoadConstants(t);
  for (int x = 0; x < done; x += 64) {
    Color32* p = row + x;
    __m512i px[4];
    for (int q = 0; q < 4; ++q) px[q] = _mm512_loadu_si512(p + 16 * q);
    const __m512i rg01 = _mm512_permutex2var_epi8(px[0], pickRedGreen, px[1]);
    const __m512i rg23 = _mm512_permutex2var_epi8(px[2], pickRedGreen, px[3]);
    const __m512i b01 = _mm512_permutex2var_epi8(px[0], pickBlue, px[1]);
    const __m512i b23 = _mm512_permutex2var_epi8(px[2], pickBlue, px[3]);
    ConvertBlock(t, c, _mm512_unpacklo_epi64(rg01, rg23), _mm512_unpackhi_epi64(rg01, rg23),
                 _mm512_unpacklo_epi64(b01, b23), px, p);
  }
  return done;
}

TESSELLO_WIDE int WideYccMatrixRow(const WideMatrixTables& t, const uint8_t* ys, const uint8_t* cbs,
                                   const uint8_t* crs, Color32* out, int width) {
  const int done = width & ~63;
  const Constants c = LoadConstants(t);
  const __m512i zero = _mm512_setzero_si512(), centre = _mm512_set1_epi16(128);
  const __m512i pick = _mm512_loadu_si512(kPickPlanar.data());
  for (int x = 0; x < done; x += 64) {
    const __m512i y = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(ys + x));
    const __m512i cb = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(cbs + x));
    const __m512i cr = _mm512_permutexvar_epi8(pick, _mm512_loadu_si512(crs + x));
    // Unpacked to words in two halves, which the saturating packs put back in order.
    __m512i rgb[2][3];
    YccToRgbWords(
        _mm512_unpacklo_epi8(y, zero), _mm512_sub_epi16(_mm512_unpacklo_epi8(cb, zero), centre),
        _mm512_sub_epi16(_mm512_unpacklo_epi8(cr, zero), centre), rgb[0][0], rgb[0][1], rgb[0][2]);
    YccToRgbWords(
        _mm512_unpackhi_epi8(y, zero), _mm512_sub_epi16(_mm512_unpackhi_epi8(cb, zero), centre),
        _mm512_sub_epi16(_mm512_unpackhi_epi8(cr, zero), centre), rgb[1][0], rgb[1][1], rgb[1][2]);
    ConvertBlock(t, c, _mm512_packus_epi16(rgb[0][0], rgb[1][0]),
                 _mm512_packus_epi16(rgb[0][1], rgb[1][1]),
                 _mm512_packus_epi16(rgb[0][2], rgb[1][2]), nullptr, out + x);
  }
  return done;
}

#else

bool WideMatrixKernelAvailable() { return false; }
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
