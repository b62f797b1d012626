#include "core/imageio/wide_matrix_kernel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/support/cpu_features.h"

namespace tessello::imageio {

namespace {

using namespace wide_layout;

// The linear values and the weights. False when a weight is too large for its 16-bit field.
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

// The encoding: the float of the sum, counted from 2^-8 (see kStepBits).
void FillEncoding(const std::function<double(double)>& encode, WideEncoding& out) {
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

}  // namespace

WideEncoding BuildWideEncoding(const std::function<double(double)>& encode) {
  WideEncoding e{};
  FillEncoding(encode, e);
  return e;
}

bool BuildWideMatrixTables(const double matrix[3][3], const double linear[3][256],
                           const WideEncoding& encoding, WideMatrixTables& out) {
  if (!FillSums(matrix, linear, out)) return false;
  std::copy(std::begin(encoding.start), std::end(encoding.start), out.encodeStart);
  std::copy(std::begin(encoding.rise), std::end(encoding.rise), out.encodeRise);
  return true;
}

bool WideMatrixKernelRuns() { return KernelsRun(InstructionSet::Avx512Vbmi); }

bool ProcessorHasWideMatrixKernel() { return ProcessorRuns(InstructionSet::Avx512Vbmi); }

void JpegYccToBgra(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, Color32* out,
                   int width) {
  for (int x = 0; x < width; ++x)
    out[x] = Argb(255, uint8_t(JpegYcc::Red(y[x], cr[x])),
                  uint8_t(JpegYcc::Green(y[x], cb[x], cr[x])), uint8_t(JpegYcc::Blue(y[x], cb[x])));
}

}  // namespace tessello::imageio
