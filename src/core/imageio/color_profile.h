#pragma once
// Internal: turning decoded pixels from the colour space their file names into sRGB, the space the
// engine and every output assume. Little CMS reads the profiles; the common matrix-and-curves
// profiles (Display P3, Adobe RGB, ...) then run through our own tables, which are several times
// faster than the library's general 8-bit path and agree with it within a level. Conversions are
// built once per distinct profile and shared by all threads.

#include <cstdint>
#include <memory>

#include "core/imageio/picture_reader.h"

namespace tessello::imageio {

// How a colour description is carried out.
enum class ColorPath {
  None,     // sRGB already, or nothing to convert: the pixels stay as they are
  Ignored,  // a profile that cannot be read or does not suit picture pixels: treated as sRGB
  Gray,     // a grey profile: one table per level
  Matrix,   // red, green and blue curves and a matrix: our own tables
  Lcms,     // anything else (lookup-table profiles): Little CMS for every pixel
  Cmyk,     // a CMYK profile: only CMYK pixels (CmykConversion) are converted through it
};

ColorPath ColorPathOf(const EmbeddedColor& color);

// Which body converts the Matrix path's pixels: the fastest that runs (the wide one where the
// processor has AVX-512 VBMI and VNNI and the plain kernels are not forced, the plain one for the
// last pixels of each row), or the plain one alone, for checking and measuring the other against.
// They agree within a level.
enum class MatrixKernel { Best, Plain };

// Whether the Best kernel is the wide one here and now.
bool HasWideMatrixKernel();

// Converts the pixels to sRGB with perceptual intent; alpha is kept. Returns false when the pixels
// stay as they were (sRGB already, no description, or one that was ignored).
bool ConvertToSrgb(Bitmap32& bitmap, const EmbeddedColor& color,
                   MatrixKernel kernel = MatrixKernel::Best);

struct Conversion;

// A conversion looked up once for a picture and applied a row at a time by its decoder, while the
// rows it has just written are still in the cache. Only the paths that need no look at the whole
// picture (Matrix, Lcms) run by rows; for the others Active() is false and the picture is
// converted whole afterwards by ConvertToSrgb.
class RowConversion {
 public:
  explicit RowConversion(const EmbeddedColor& color, MatrixKernel kernel = MatrixKernel::Best);
  ~RowConversion();
  bool Active() const { return active_; }
  void Apply(Color32* row, int width) const;
  // Whether a JPEG's rows should come as its Y, Cb and Cr samples instead (ApplyJpegYcc), libjpeg's
  // own RGB step folded into the conversion: where the wide kernel converts the Matrix path. With
  // the plain kernel the fold costs more than it saves.
  bool TakesJpegYcc() const;
  // A row of libjpeg's Y, Cb and Cr samples to opaque sRGB pixels in out: the same levels as
  // libjpeg's RGB output put through Apply. For any conversion on the Matrix path, whichever kernel
  // runs it.
  void ApplyJpegYcc(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, Color32* out,
                    int width) const;

 private:
  std::shared_ptr<const Conversion> conversion_;
  MatrixKernel kernel_;
  bool active_ = false;
};

// CMYK rows (cyan, magenta, yellow, black bytes) to sRGB through a CMYK profile, perceptual
// intent. Active() is false when the description is no usable CMYK profile; the decoder then
// falls back to its plain ink arithmetic.
class CmykConversion {
 public:
  explicit CmykConversion(const EmbeddedColor& color);
  ~CmykConversion();
  bool Active() const { return active_; }
  // inverted: the bytes store 255 - ink, as Adobe's applications write them; the row is
  // scratch space and is changed.
  void Apply(uint8_t* cmyk, Color32* out, int width, bool inverted) const;

 private:
  std::shared_ptr<const Conversion> conversion_;
  bool active_ = false;
};

// The same conversion by Little CMS alone, for checking the fast paths against.
bool ConvertToSrgbWithLcms(Bitmap32& bitmap, const EmbeddedColor& color);

// An ICC profile for H.273 colour primaries and transfer characteristics; empty for sRGB (also
// when unspecified) and for primaries we do not know. Transfer functions beyond the SDR ones
// (PQ, HLG) are taken as sRGB's: they need tone mapping, which is not done here.
QByteArray IccFromCicp(int primaries, int transfer);

// The sRGB profile every picture we write carries, saying what its pixels already are: ICC v4,
// the standard primaries and curve, the same bytes on every run (a fixed date, no ID).
const QByteArray& SrgbIccProfile();

}  // namespace tessello::imageio
