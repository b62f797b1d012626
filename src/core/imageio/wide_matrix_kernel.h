#pragma once
// Internal: the matrix-and-curves conversion to sRGB for processors with AVX-512 (byte permutes
// and 16-bit dot products), 64 pixels at a time with every table held in registers or the first
// cache level. The plain kernel in color_profile.cpp serves every other processor and the last
// pixels of a row; the two agree within a level.

#include <cstdint>
#include <functional>

#include "core/raster/bitmap32.h"

namespace tessello::imageio {

// The wide kernel's two forms, which differ in how they encode the sums: through single-precision
// floats, or through half-precision ones where the processor has them (AVX-512 FP16), which take
// fewer steps. The forms' tables differ.
enum class WideKernel { None, Integer, Half };

// Built once per conversion and form; read only afterwards.
struct WideMatrixTables {
  WideKernel kind = WideKernel::None;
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

// The best form this processor runs: None without AVX-512 VBMI and VNNI (or where
// TESSELLO_PLAIN_KERNELS is set), Half where it also has FP16 and VBMI2.
WideKernel BestWideKernel();

// The tables' encoding part for one form: linear sRGB to levels. It depends on no profile, so it
// is fitted once. encode: linear sRGB (0..1) to an sRGB level (0..255, not rounded).
struct WideEncoding {
  uint16_t start[32];
  uint16_t rise[32];
};
WideEncoding BuildWideEncoding(const std::function<double(double)>& encode, WideKernel kind);

// matrix[out][in]: linear source red, green, blue to linear sRGB; linear[in][level]: the source's
// decoding curves; encoding: BuildWideEncoding's for the same form. False when the weights are too
// large for their 16-bit fields.
bool BuildWideMatrixTables(const double matrix[3][3], const double linear[3][256],
                           const WideEncoding& encoding, WideKernel kind, WideMatrixTables& out);

// Gives tables the encoding of a form (BuildWideEncoding's for it): the forms share the rest.
void SetWideEncoding(const WideEncoding& encoding, WideKernel kind, WideMatrixTables& out);

// Converts the row's first pixels in place, 64 at a time, alpha untouched; returns how many it
// did (the width rounded down to a multiple of 64). Only for tables of a form the processor runs.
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
// did. Only for tables of a form the processor runs.
int WideYccMatrixRow(const WideMatrixTables& tables, const uint8_t* y, const uint8_t* cb,
                     const uint8_t* cr, Color32* out, int width);

}  // namespace tessello::imageio
