#pragma once
// Internal: the matrix-and-curves conversion to sRGB for processors with AVX-512 (byte permutes
// and 16-bit dot products), 64 pixels at a time with every table held in registers or the first
// cache level. The plain kernel in color_profile.cpp serves every other processor and the last
// pixels of a row; the two agree within a level.

#include <cstdint>
#include <functional>

#include "core/raster/bitmap32.h"

namespace tessello::imageio {

// The tables' layout, which their builder (wide_matrix_kernel.cpp) and the kernel
// (wide_matrix_kernel_avx512.cpp) share.
namespace wide_layout {
// The linear values are 15-bit (white 32768, kept one below) and the weights 4096ths, so an output
// channel's sum has white at 2^27. The kernel encodes y = (x * 255 + 1) / 256 rather than x
// itself: y runs over exactly eight octaves from 2^-8 to 1, a quarter octave per table entry
// (32 entries, a register of words each for the starts and the rises), and x = 0 sits at the
// bottom of the table rather than below it. The sum's single-precision float has the octave in its
// exponent and the quarter and the step within it in its fraction, so those bits, counted from
// 2^-8, are a 16-bit word: octave (3 bits), quarter (2), step (11), which the saturating pack to
// words clamps.
inline constexpr double kWhite = 32768;
inline constexpr double kWeightScale = 4096;
inline constexpr int kSumBias = 1 << 19;         // 2^27 / 256
inline constexpr int kFirstExponent = 127 + 19;  // the float exponent of 2^-8 at the sum's scale
inline constexpr int kStepBits = 11;
}  // namespace wide_layout

// Built once per conversion; read only afterwards.
struct WideMatrixTables {
  // For each input channel (red, green, blue) and level: the low and the high byte of its linear
  // value, 15-bit, 32768 standing for white.
  alignas(64) uint8_t linear[3][2][256];
  // For each quarter octave of the output's biased linear value: the encoding curve's start and
  // its rise across the quarter, both in 256ths of a level, half a level added to the start.
  alignas(64) uint16_t encodeStart[32];
  alignas(64) uint16_t encodeRise[32];
  // For each output channel: its weights of red (low half) and green (high half), and of blue
  // (low half), in 4096ths.
  int32_t redGreen[3];
  int32_t blue[3];
};

// Whether the wide kernel runs: the processor has AVX-512 VBMI and VNNI and the plain kernels are
// not forced (core/support/cpu_features.h).
bool WideMatrixKernelRuns();

// Whether the processor has the wide kernel, forced or not: conversions build its tables then.
bool ProcessorHasWideMatrixKernel();

// The tables' encoding part: linear sRGB to levels. It depends on no profile, so it is fitted
// once. encode: linear sRGB (0..1) to an sRGB level (0..255, not rounded).
struct WideEncoding {
  uint16_t start[32];
  uint16_t rise[32];
};
WideEncoding BuildWideEncoding(const std::function<double(double)>& encode);

// matrix[out][in]: linear source red, green, blue to linear sRGB; linear[in][level]: the source's
// decoding curves; encoding: BuildWideEncoding's. False when the weights are too large for their
// 16-bit fields.
bool BuildWideMatrixTables(const double matrix[3][3], const double linear[3][256],
                           const WideEncoding& encoding, WideMatrixTables& out);

// Converts the row's first pixels in place, 64 at a time, alpha untouched; returns how many it
// did (the width rounded down to a multiple of 64). Only where WideMatrixKernelRuns.
int WideMatrixRow(const WideMatrixTables& tables, Color32* row, int width);

// A JPEG's YCbCr levels to RGB with libjpeg's own fixed-point arithmetic and clamping, so that
// folding this step into the conversion gives the very levels libjpeg's RGB output would.
struct JpegYcc {
  static constexpr int kHalf = 1 << 15;
  static constexpr int Red(int y, int cr) {
    return Clamp(y + ((91881 * (cr - 128) + kHalf) >> 16));
  }
  static constexpr int Green(int y, int cb, int cr) {
    return Clamp(y + ((-22554 * (cb - 128) - 46802 * (cr - 128) + kHalf) >> 16));
  }
  static constexpr int Blue(int y, int cb) {
    return Clamp(y + ((116130 * (cb - 128) + kHalf) >> 16));
  }
  static constexpr int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
};

// Opaque BGRA pixels from a row of libjpeg's Y, Cb and Cr samples, for the pixels the wide kernel
// leaves at the end of a row.
void JpegYccToBgra(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, Color32* out, int width);

// Converts the first pixels of a row of Y, Cb and Cr samples to sRGB, opaque, into out, 64 at a
// time: libjpeg's RGB step (exactly) and then WideMatrixRow's, in one pass. Returns how many it
// did. Only where WideMatrixKernelRuns.
int WideYccMatrixRow(const WideMatrixTables& tables, const uint8_t* y, const uint8_t* cb,
                     const uint8_t* cr, Color32* out, int width);

}  // namespace tessello::imageio
