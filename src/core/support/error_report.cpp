/*
 * Builds the failure report's lines from the gathered facts, and turns a compiler type name into
 * readable text. The picture-size line multiplies the settings canvas size by the picture
 * fractions and rounds with RoundEven.
 */
#include "core/support/error_report.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

namespace tessello {

namespace {
// Nearest integer with halves to even, independent of the thread's rounding mode.
long long RoundEven(double v) {
  // Non-finite input gives 0 before any cast to an integer can overflow.
  if (!std::isfinite(v)) return 0;
  const double fl = std::floor(v);
  const double d = v - fl;
  if (d > 0.5) return static_cast<long long>(fl) + 1;
  if (d < 0.5) return static_cast<long long>(fl);
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. For -2.5 the floor is -3,
  // which is odd, so the result is -2.
  return std::fmod(fl, 2.0) == 0.0 ? static_cast<long long>(fl) : static_cast<long long>(fl) + 1;
}
}  // namespace

QStringList ErrorReportLines(const ErrorReportFacts& f) {
  // SizePic example: W=5 and picW=0.5 give 2.5, which rounds to 2.
  return {
      f.programTitle + " " + kProgramVersion,
      "ClassName: " + f.className,
      "Message: " + f.message,
      "TypeCollage: " + QString::number(f.collageType),
      "LayersCount: " + QString::number(f.layersCount),
      "SizeCanvas: " + QString::number(f.canvasWidth) + "x" + QString::number(f.canvasHeight),
      "SizePic: " + QString::number(RoundEven(double(f.W) * f.picW)) + "x" +
          QString::number(RoundEven(double(f.H) * f.picH)),
  };
}

QString ReadableTypeName(const char* mangled) {
  if (!mangled) return QString();
  int status = 0;
  // The result is allocated with malloc, hence std::free. A non-zero status keeps the input as
  // given.
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  QString out = (status == 0 && d) ? QString::fromLatin1(d) : QString::fromLatin1(mangled);
  std::free(d);
  return out;
}

}  // namespace tessello
