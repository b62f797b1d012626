#include "core/imageio/color_profile.h"

#include <lcms2.h>

#include <QCryptographicHash>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/imageio/wide_matrix_kernel.h"
#include "core/raster/parallel.h"

namespace tessello::imageio {
namespace {

// Profiles larger than this are no photo's; the largest real ones are a few hundred kilobytes.
constexpr qsizetype kMaxProfileBytes = 16 << 20;
// Distinct profiles kept; photos bring very few, so the cache is simply emptied when full.
constexpr size_t kMaxCached = 64;

void SilentLog(cmsContext, cmsUInt32Number, const char*) {}

// One context for the whole program, so a broken profile never prints anything.
cmsContext Context() {
  static const cmsContext context = [] {
    cmsContext c = cmsCreateContext(nullptr, nullptr);
    cmsSetLogErrorHandlerTHR(c, SilentLog);
    return c;
  }();
  return context;
}

struct ProfileCloser {
  void operator()(void* p) const {
    if (p) cmsCloseProfile(p);
  }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
  void operator()(void* t) const {
    if (t) cmsDeleteTransform(t);
  }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

Profile OpenProfile(const QByteArray& icc) {
  if (icc.size() < 128 || icc.size() > kMaxProfileBytes) return nullptr;
  return Profile(cmsOpenProfileFromMemTHR(Context(), icc.constData(), cmsUInt32Number(icc.size())));
}

Profile SrgbProfile() { return Profile(cmsCreate_sRGBProfileTHR(Context())); }

// Linear light in 14 bits: fine enough that the darkest step is a fifth of a level after
// encoding, and coarse enough that the encoding table stays small.
constexpr int kLinearMax = 16383;
// A matrix row whose positive (or negative) coefficients add up to more than this could carry a
// sum past the packed fields below; such profiles (far wider than ProPhoto) go through Little CMS.
constexpr double kMaxRowWeight = 4.0;
// A pixel's three linear sums travel in one 64-bit word, a 21-bit field each (red highest). Every
// share is stored with this bias so no field ever goes negative and borrows from its neighbour; a
// sum then lies in [kShareBias - 4 * kLinearMax, kShareBias + 4 * kLinearMax], inside the field.
constexpr int kFieldBits = 21;
constexpr uint64_t kFieldMask = (uint64_t(1) << kFieldBits) - 1;
constexpr int64_t kShareBias = 65536;
static_assert(kMaxRowWeight * kLinearMax < kShareBias, "a share must stay inside its bias");
static_assert(3 * 2 * kShareBias < (int64_t(1) << kFieldBits), "three biased shares fit a field");
// Three channels' entries carry the bias three times; taking two away leaves each field at its
// sum plus one bias, which the encoding table is indexed by.
constexpr uint64_t PackFields(uint64_t r, uint64_t g, uint64_t b) {
  return (r << (2 * kFieldBits)) | (g << kFieldBits) | b;
}
constexpr uint64_t kTwoBiases = PackFields(2 * kShareBias, 2 * kShareBias, 2 * kShareBias);

// Grey read from the blue byte of each BGRA pixel, the other three bytes passed over; written back
// as BGR with alpha untouched, so the conversion can run in place.
constexpr cmsUInt32Number kGrayInBgra =
    COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3);

}  // namespace

// The conversion for one colour description, built once and then only read (by any thread).
struct Conversion {
  ColorPath path = ColorPath::None;
  // Gray: the sRGB level for each grey level.
  std::array<uint8_t, 256> gray{};
  // Matrix: for each input channel and level, its shares of linear R, G and B (0..kLinearMax
  // scale), biased and packed into one word, so one load fetches all three.
  std::array<std::array<uint64_t, 256>, 3> packed{};
  // Matrix: the sRGB level for each biased linear sum; sums outside 0..kLinearMax clamp here.
  std::vector<uint8_t> encode;
  // Matrix, where the processor has the wide kernel: its tables.
  std::unique_ptr<WideMatrixTables> wide;
  // Lcms (and the reference path): the library's transform; without its one-pixel cache, so
  // threads can share it.
  Transform transform;
  Transform grayTransform;
};

namespace {

// A profile's class and colour space come from its header as any 32-bit value, not only the
// signatures the library's enums name, so they are held and compared as plain numbers.
uint32_t ClassOf(cmsHPROFILE p) { return uint32_t(cmsGetDeviceClass(p)); }
uint32_t SpaceOf(cmsHPROFILE p) { return uint32_t(cmsGetColorSpace(p)); }

bool IsPictureProfile(cmsHPROFILE p) {
  const uint32_t c = ClassOf(p);
  return c == cmsSigInputClass || c == cmsSigDisplayClass || c == cmsSigColorSpaceClass ||
         c == cmsSigOutputClass;
}

// The 3 × 3 inverse, or false for a singular matrix.
bool Invert(const double m[3][3], double out[3][3]) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      out[r][c] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
    }
  return true;
}

// Red, green and blue colorants (PCS XYZ) as the columns of a matrix, and the three curves.
bool ReadMatrixShaper(cmsHPROFILE p, double m[3][3], const cmsToneCurve* curves[3]) {
  const cmsTagSignature colorants[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                        cmsSigBlueColorantTag};
  const cmsTagSignature trcs[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
  for (int c = 0; c < 3; ++c) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(p, colorants[c]));
    curves[c] = static_cast<const cmsToneCurve*>(cmsReadTag(p, trcs[c]));
    if (!xyz || !curves[c]) return false;
    m[0][c] = xyz->X, m[1][c] = xyz->Y, m[2][c] = xyz->Z;
  }
  return true;
}

// Little CMS reads a matrix-and-curves profile through its matrix unless a lookup table for the
// perceptual intent is present; only then are our tables the same conversion.
bool UsesMatrixForPerceptual(cmsHPROFILE p) {
  return SpaceOf(p) == cmsSigRgbData && cmsIsMatrixShaper(p) && !cmsIsTag(p, cmsSigAToB0Tag) &&
         !cmsIsTag(p, cmsSigDToB0Tag);
}

// Linear sRGB to the sRGB profile's encoded value, the end of every conversion: the reverse of its
// curve, made once a process. Null only if Little CMS cannot make it.
const cmsToneCurve* SrgbEncodingCurve() {
  static const std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve = [] {
    double m[3][3];
    const cmsToneCurve* curves[3];
    const Profile srgb = SrgbProfile();
    cmsToneCurve* reverse =
        srgb && ReadMatrixShaper(srgb.get(), m, curves) ? cmsReverseToneCurve(curves[1]) : nullptr;
    return std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)>(reverse, &cmsFreeToneCurve);
  }();
  return curve.get();
}

// An sRGB level (0..255, not rounded) for linear sRGB x (0..1).
double SrgbLevel(const cmsToneCurve* encoding, double x) {
  return 255.0 * std::clamp(cmsEvalToneCurveFloat(encoding, float(x)), 0.f, 1.f);
}

// The wide kernel's encoding tables, fitted once a process (they depend on no profile).
const WideEncoding& SrgbWideEncoding() {
  static const WideEncoding encoding =
      BuildWideEncoding([](double x) { return SrgbLevel(SrgbEncodingCurve(), x); });
  return encoding;
}

bool BuildMatrixTables(cmsHPROFILE in, cmsHPROFILE srgb, Conversion& c) {
  double src[3][3], dst[3][3], dstInv[3][3];
  const cmsToneCurve* inCurves[3];
  const cmsToneCurve* outCurves[3];
  if (!ReadMatrixShaper(in, src, inCurves) || !ReadMatrixShaper(srgb, dst, outCurves) ||
      !Invert(dst, dstInv))
    return false;
  double m[3][3];  // source linear RGB to sRGB linear RGB
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      m[r][k] = dstInv[r][0] * src[0][k] + dstInv[r][1] * src[1][k] + dstInv[r][2] * src[2][k];
  for (int r = 0; r < 3; ++r) {
    double positive = 0, negative = 0;
    for (int k = 0; k < 3; ++k) (m[r][k] > 0 ? positive : negative) += m[r][k];
    if (!(positive <= kMaxRowWeight && negative >= -kMaxRowWeight)) return false;
  }
  double linear[3][256];
  for (int ch = 0; ch < 3; ++ch)
    for (int v = 0; v < 256; ++v) {
      linear[ch][v] = std::clamp<double>(cmsEvalToneCurveFloat(inCurves[ch], v / 255.f), 0, 1);
      uint64_t field[3];
      for (int out = 0; out < 3; ++out)
        field[out] = uint64_t(std::lround(m[out][ch] * linear[ch][v] * kLinearMax) + kShareBias);
      c.packed[size_t(ch)][size_t(v)] = PackFields(field[0], field[1], field[2]);
    }
  const cmsToneCurve* encoding = SrgbEncodingCurve();
  if (!encoding) return false;
  // Built even while the plain kernels are forced, so that lifting the switch finds them.
  if (ProcessorHasWideMatrixKernel()) {
    auto tables = std::make_unique<WideMatrixTables>();
    if (BuildWideMatrixTables(m, linear, SrgbWideEncoding(), *tables)) c.wide = std::move(tables);
  }
  std::vector<uint8_t> levels(kLinearMax + 1);
  for (int i = 0; i <= kLinearMax; ++i) {
    const float e = cmsEvalToneCurveFloat(encoding, float(i) / kLinearMax);
    levels[size_t(i)] = uint8_t(std::lround(std::clamp(e, 0.f, 1.f) * 255.f));
  }
  c.encode.resize(size_t(2 * kShareBias));
  for (int64_t i = 0; i < 2 * kShareBias; ++i)
    c.encode[size_t(i)] = levels[size_t(std::clamp<int64_t>(i - kShareBias, 0, kLinearMax))];
  c.path = ColorPath::Matrix;
  return true;
}

bool BuildGrayTable(cmsHPROFILE in, cmsHPROFILE srgb, Conversion& c) {
  Transform t(cmsCreateTransformTHR(Context(), in, TYPE_GRAY_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL,
                                    cmsFLAGS_NOCACHE));
  if (!t) return false;
  uint8_t levels[256], rgb[256 * 3];
  for (int v = 0; v < 256; ++v) levels[v] = uint8_t(v);
  cmsDoTransform(t.get(), levels, rgb, 256);
  for (int v = 0; v < 256; ++v) c.gray[size_t(v)] = rgb[v * 3 + 1];
  c.path = ColorPath::Gray;
  return true;
}

// One row, in place. A pixel costs nine loads and three additions or subtractions: its levels are
// read and written as bytes (alpha untouched), the three entries added give all three sums at once,
// and the encoding table clamps as it looks up. Kernels built on vector gathers lose to it (they
// fetch about one element a cycle where scalar loads fetch two or three); the wide kernel instead
// holds its tables in registers.
void PlainMatrixRow(const Conversion& c, Color32* row, int width) {
  constexpr bool kLittle = std::endian::native == std::endian::little;
  constexpr int kRed = kLittle ? 2 : 1, kGreen = kLittle ? 1 : 2, kBlue = kLittle ? 0 : 3;
  const uint64_t* red = c.packed[0].data();
  const uint64_t* green = c.packed[1].data();
  const uint64_t* blue = c.packed[2].data();
  const uint8_t* enc = c.encode.data();
  auto* px = reinterpret_cast<uint8_t*>(row);
  for (int x = 0; x < width; ++x, px += 4) {
    const uint64_t sums = red[px[kRed]] + green[px[kGreen]] + blue[px[kBlue]] - kTwoBiases;
    px[kRed] = enc[sums >> (2 * kFieldBits)];
    px[kGreen] = enc[(sums >> kFieldBits) & kFieldMask];
    px[kBlue] = enc[sums & kFieldMask];
  }
}

// The wide tables where the kernel asked for is the best and the wide kernel runs; none for the
// plain kernel or where they are missing.
const WideMatrixTables* WideTablesFor(const Conversion& c, MatrixKernel kernel) {
  return kernel == MatrixKernel::Best && WideMatrixKernelRuns() ? c.wide.get() : nullptr;
}

void MatrixRow(const Conversion& c, Color32* row, int width, MatrixKernel kernel) {
  const WideMatrixTables* wide = WideTablesFor(c, kernel);
  const int done = wide ? WideMatrixRow(*wide, row, width) : 0;
  PlainMatrixRow(c, row + done, width - done);
}

void ApplyMatrix(const Conversion& c, Bitmap32& b, MatrixKernel kernel) {
  ForEachBand(b.Height(), double(b.Width()) * b.Height(), [&](int from, int to) {
    for (int y = from; y < to; ++y) MatrixRow(c, b.ScanLine(y), b.Width(), kernel);
  });
}

void ApplyGray(const Conversion& c, Bitmap32& b) {
  const auto& t = c.gray;
  Color32* px = b.Bits();
  for (size_t i = 0, n = size_t(b.Width()) * size_t(b.Height()); i < n; ++i) {
    const uint8_t v = t[BlueOf(px[i])];
    px[i] = (px[i] & 0xFF000000u) | (Color32(v) << 16) | (Color32(v) << 8) | v;
  }
}

void ApplyTransform(void* transform, Bitmap32& b) {
  ForEachBand(b.Height(), double(b.Width()) * b.Height(), [&](int from, int to) {
    for (int y = from; y < to; ++y)
      cmsDoTransform(transform, b.ScanLine(y), b.ScanLine(y), cmsUInt32Number(b.Width()));
  });
}

// A grey profile describes grey pixels only; colour pixels under one are a broken file.
bool AllNeutral(const Bitmap32& b) {
  const Color32* px = b.Bits();
  for (size_t i = 0, n = size_t(b.Width()) * size_t(b.Height()); i < n; ++i) {
    const Color32 p = px[i];
    if (RedOf(p) != BlueOf(p) || GreenOf(p) != BlueOf(p)) return false;
  }
  return true;
}

// True when the conversion leaves every level where it is (within one), on a grid through the
// colour cube: such a profile is sRGB in all but name and costs nothing from then on.
bool IsIdentity(const Conversion& c) {
  if (c.path == ColorPath::Gray) {
    for (int v = 0; v < 256; ++v)
      if (std::abs(int(c.gray[size_t(v)]) - v) > 1) return false;
    return true;
  }
  Bitmap32 grid(18 * 18, 18);
  for (int r = 0; r < 18; ++r)
    for (int g = 0; g < 18; ++g)
      for (int b = 0; b < 18; ++b)
        grid.SetPixel(r * 18 + g, b, Argb(255, uint8_t(r * 15), uint8_t(g * 15), uint8_t(b * 15)));
  const Bitmap32 before = grid;
  if (c.path == ColorPath::Matrix)
    ApplyMatrix(c, grid, MatrixKernel::Plain);
  else
    ApplyTransform(c.transform.get(), grid);
  for (int y = 0; y < grid.Height(); ++y)
    for (int x = 0; x < grid.Width(); ++x) {
      const Color32 p = grid.Pixel(x, y), q = before.Pixel(x, y);
      if (std::abs(RedOf(p) - RedOf(q)) > 1 || std::abs(GreenOf(p) - GreenOf(q)) > 1 ||
          std::abs(BlueOf(p) - BlueOf(q)) > 1)
        return false;
    }
  return true;
}

std::shared_ptr<const Conversion> Build(const QByteArray& icc) {
  auto c = std::make_shared<Conversion>();
  c->path = ColorPath::Ignored;
  const Profile in = OpenProfile(icc);
  const Profile srgb = SrgbProfile();
  if (!in || !srgb || !IsPictureProfile(in.get())) return c;
  const uint32_t space = SpaceOf(in.get());
  if (space == cmsSigGrayData) {
    c->grayTransform.reset(cmsCreateTransformTHR(Context(), in.get(), kGrayInBgra, srgb.get(),
                                                 TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!c->grayTransform || !BuildGrayTable(in.get(), srgb.get(), *c))
      c->path = ColorPath::Ignored;
  } else if (space == cmsSigCmykData) {
    c->transform.reset(cmsCreateTransformTHR(Context(), in.get(), TYPE_CMYK_8, srgb.get(),
                                             TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                             cmsFLAGS_NOCACHE | cmsFLAGS_HIGHRESPRECALC));
    if (c->transform) c->path = ColorPath::Cmyk;
    return c;
  } else if (space == cmsSigRgbData) {
    c->transform.reset(cmsCreateTransformTHR(Context(), in.get(), TYPE_BGRA_8, srgb.get(),
                                             TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!c->transform) return c;
    c->path = ColorPath::Lcms;
    if (UsesMatrixForPerceptual(in.get()) && !BuildMatrixTables(in.get(), srgb.get(), *c))
      c->path = ColorPath::Lcms;
  }
  if ((c->path == ColorPath::Gray || c->path == ColorPath::Matrix || c->path == ColorPath::Lcms) &&
      IsIdentity(*c))
    c->path = ColorPath::None;
  return c;
}

QByteArray CacheKey(const EmbeddedColor& color) {
  if (!color.icc.isEmpty()) return QCryptographicHash::hash(color.icc, QCryptographicHash::Sha256);
  return QByteArrayLiteral("cicp:") + QByteArray::number(color.cicpPrimaries) + '/' +
         QByteArray::number(color.cicpTransfer);
}

// The conversion for a description, from the cache or built (outside the lock: building takes
// a millisecond or two, and two threads building the same one at once is harmless).
std::shared_ptr<const Conversion> ConversionFor(const EmbeddedColor& color) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const Conversion>> cache;
  const QByteArray key = CacheKey(color);
  const std::string k(key.constData(), size_t(key.size()));
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto it = cache.find(k);
    if (it != cache.end()) return it->second;
  }
  QByteArray icc = color.icc;
  if (icc.isEmpty()) icc = IccFromCicp(color.cicpPrimaries, color.cicpTransfer);
  std::shared_ptr<const Conversion> built;
  if (icc.isEmpty()) {
    auto none = std::make_shared<Conversion>();
    none->path = ColorPath::None;
    built = none;
  } else {
    built = Build(icc);
  }
  std::lock_guard<std::mutex> lock(mutex);
  if (cache.size() >= kMaxCached) cache.clear();
  return cache.try_emplace(k, built).first->second;
}

struct Chromaticities {
  int code;
  double white[2];
  double red[2], green[2], blue[2];
};

// H.273 colour primaries we can describe; 1 is sRGB's own.
constexpr Chromaticities kPrimaries[] = {
    {4, {0.310, 0.316}, {0.67, 0.33}, {0.21, 0.71}, {0.14, 0.08}},           // BT.470 M
    {5, {0.3127, 0.3290}, {0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}},         // BT.601 625
    {6, {0.3127, 0.3290}, {0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}},   // BT.601 525
    {7, {0.3127, 0.3290}, {0.630, 0.340}, {0.310, 0.595}, {0.155, 0.070}},   // SMPTE 240M
    {9, {0.3127, 0.3290}, {0.708, 0.292}, {0.170, 0.797}, {0.131, 0.046}},   // BT.2020
    {11, {0.314, 0.351}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},    // DCI-P3
    {12, {0.3127, 0.3290}, {0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}},  // Display P3
    {22, {0.3127, 0.3290}, {0.630, 0.340}, {0.295, 0.605}, {0.155, 0.077}},  // EBU 3213
};

// Transfer characteristics other than sRGB's that we reproduce.
bool IsOtherSdrTransfer(int transfer) {
  for (int t : {1, 4, 5, 6, 8, 14, 15})
    if (t == transfer) return true;
  return false;
}

// The decoding curve for an H.273 transfer characteristic, as Little CMS parameters (type 4:
// Y = (aX + b)^g above d, cX below).
void TransferCurve(int transfer, int* type, double params[5]) {
  switch (transfer) {
    case 1:  // BT.709, and the BT.601 and BT.2020 ones that share its curve
    case 6:
    case 14:
    case 15: {
      const double p[5] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
      std::copy(p, p + 5, params);
      *type = 4;
      return;
    }
    case 4:  // gamma 2.2
    case 5:  // gamma 2.8
    case 8:  // linear
      params[0] = transfer == 4 ? 2.2 : transfer == 5 ? 2.8 : 1.0;
      *type = 1;
      return;
    default: {  // sRGB (13), unspecified, and the HDR curves we do not tone-map
      const double p[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
      std::copy(p, p + 5, params);
      *type = 4;
      return;
    }
  }
}

}  // namespace

QByteArray IccFromCicp(int primaries, int transfer) {
  const bool srgbPrimaries = primaries == 0 || primaries == 1 || primaries == 2;
  if (srgbPrimaries && !IsOtherSdrTransfer(transfer)) return QByteArray();
  Chromaticities chroma{1, {0.3127, 0.3290}, {0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
  if (!srgbPrimaries) {
    const auto* it = std::find_if(std::begin(kPrimaries), std::end(kPrimaries),
                                  [&](const Chromaticities& c) { return c.code == primaries; });
    if (it == std::end(kPrimaries)) return QByteArray();
    chroma = *it;
  }
  int type = 0;
  double params[5] = {};
  TransferCurve(transfer, &type, params);
  cmsToneCurve* curve = cmsBuildParametricToneCurve(Context(), type, params);
  if (!curve) return QByteArray();
  cmsToneCurve* curves[3] = {curve, curve, curve};
  const cmsCIExyY white{chroma.white[0], chroma.white[1], 1.0};
  const cmsCIExyYTRIPLE rgb{{chroma.red[0], chroma.red[1], 1.0},
                            {chroma.green[0], chroma.green[1], 1.0},
                            {chroma.blue[0], chroma.blue[1], 1.0}};
  const Profile p(cmsCreateRGBProfileTHR(Context(), &white, &rgb, curves));
  cmsFreeToneCurve(curve);
  QByteArray out;
  cmsUInt32Number size = 0;
  if (!p || !cmsSaveProfileToMem(p.get(), nullptr, &size) || size == 0) return QByteArray();
  out.resize(qsizetype(size));
  if (!cmsSaveProfileToMem(p.get(), out.data(), &size)) return QByteArray();
  return out;
}

ColorPath ColorPathOf(const EmbeddedColor& color) {
  if (color.Empty()) return ColorPath::None;
  return ConversionFor(color)->path;
}

bool HasWideMatrixKernel() { return WideMatrixKernelRuns(); }

bool ConvertToSrgb(Bitmap32& bitmap, const EmbeddedColor& color, MatrixKernel kernel) {
  if (color.Empty() || bitmap.Empty()) return false;
  const std::shared_ptr<const Conversion> c = ConversionFor(color);
  switch (c->path) {
    case ColorPath::Gray:
      if (!AllNeutral(bitmap)) return false;
      ApplyGray(*c, bitmap);
      return true;
    case ColorPath::Matrix:
      ApplyMatrix(*c, bitmap, kernel);
      return true;
    case ColorPath::Lcms:
      ApplyTransform(c->transform.get(), bitmap);
      return true;
    case ColorPath::None:
    case ColorPath::Ignored:
    case ColorPath::Cmyk:  // the bitmap's pixels are RGB already; the profile does not fit them
      break;
  }
  return false;
}

RowConversion::RowConversion(const EmbeddedColor& color, MatrixKernel kernel) : kernel_(kernel) {
  if (color.Empty()) return;
  conversion_ = ConversionFor(color);
  active_ = conversion_->path == ColorPath::Matrix || conversion_->path == ColorPath::Lcms;
}

RowConversion::~RowConversion() = default;

void RowConversion::Apply(Color32* row, int width) const {
  if (!active_ || width <= 0) return;
  if (conversion_->path == ColorPath::Matrix)
    MatrixRow(*conversion_, row, width, kernel_);
  else
    cmsDoTransform(conversion_->transform.get(), row, row, cmsUInt32Number(width));
}

bool RowConversion::TakesJpegYcc() const {
  return active_ && conversion_->path == ColorPath::Matrix && WideTablesFor(*conversion_, kernel_);
}

void RowConversion::ApplyJpegYcc(const uint8_t* y, const uint8_t* cb, const uint8_t* cr,
                                 Color32* out, int width) const {
  if (width <= 0) return;
  const WideMatrixTables* wide = WideTablesFor(*conversion_, kernel_);
  const int done = wide ? WideYccMatrixRow(*wide, y, cb, cr, out, width) : 0;
  JpegYccToBgra(y + done, cb + done, cr + done, out + done, width - done);
  PlainMatrixRow(*conversion_, out + done, width - done);
}

CmykConversion::CmykConversion(const EmbeddedColor& color) {
  if (color.icc.isEmpty()) return;
  conversion_ = ConversionFor(color);
  active_ = conversion_->path == ColorPath::Cmyk;
}

CmykConversion::~CmykConversion() = default;

void CmykConversion::Apply(uint8_t* cmyk, Color32* out, int width, bool inverted) const {
  if (!active_ || width <= 0) return;
  if (inverted)
    for (size_t i = 0, n = size_t(width) * 4; i < n; ++i) cmyk[i] = uint8_t(255 - cmyk[i]);
  cmsDoTransform(conversion_->transform.get(), cmyk, out, cmsUInt32Number(width));
  // The transform writes colour only; the alpha byte is whatever the row held.
  for (int x = 0; x < width; ++x) out[x] |= 0xFF000000u;
}

bool ConvertToSrgbWithLcms(Bitmap32& bitmap, const EmbeddedColor& color) {
  if (color.Empty() || bitmap.Empty()) return false;
  const std::shared_ptr<const Conversion> c = ConversionFor(color);
  if (c->path == ColorPath::Ignored) return false;
  if (c->grayTransform) {
    if (!AllNeutral(bitmap)) return false;
    ApplyTransform(c->grayTransform.get(), bitmap);
    return true;
  }
  if (!c->transform) return false;
  ApplyTransform(c->transform.get(), bitmap);
  return true;
}

const QByteArray& SrgbIccProfile() {
  static const QByteArray icc = [] {
    QByteArray bytes;
    const Profile p = SrgbProfile();
    if (!p) return bytes;
    // Version 4, whose parametric curve is the sRGB function itself in a few bytes; a version 2
    // profile could only hold it as a sampled table, tens of kilobytes in every file.
    cmsMLU* text = cmsMLUalloc(Context(), 1);
    if (text && cmsMLUsetASCII(text, "en", "US", "sRGB IEC61966-2.1")) {
      cmsWriteTag(p.get(), cmsSigProfileDescriptionTag, text);
      cmsMLUsetASCII(text, "en", "US", "No copyright, use freely");
      cmsWriteTag(p.get(), cmsSigCopyrightTag, text);
    }
    if (text) cmsMLUfree(text);
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(p.get(), nullptr, &size) || size < 128) return bytes;
    bytes.resize(qsizetype(size));
    if (!cmsSaveProfileToMem(p.get(), bytes.data(), &size)) return QByteArray();
    bytes.resize(qsizetype(size));
    // The header's creation date (bytes 24..35, the time of saving) and the profile ID over it
    // (84..99) would make every run's files differ: a fixed date, and no ID (zero is allowed).
    const uint16_t date[6] = {2024, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
      bytes[24 + 2 * i] = char(date[i] >> 8);
      bytes[25 + 2 * i] = char(date[i] & 0xFF);
    }
    std::fill(bytes.begin() + 84, bytes.begin() + 100, '\0');
    return bytes;
  }();
  return icc;
}

}  // namespace tessello::imageio
