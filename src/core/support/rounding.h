#pragma once
// The program's one rounding rule from float to integer: to the nearest integer, halves to the
// even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). It does not depend on the floating-point
// rounding mode of the thread.

#include <cmath>
#include <cstdint>
#include <limits>

namespace tessello {

// Rounds half to even; NaN gives 0 and values beyond the range of int64 saturate.
inline std::int64_t RoundHalfEven64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  const double fl = std::floor(v);
  const double diff = v - fl;
  double r = fl;
  if (diff > 0.5) {
    r = fl + 1.0;
  } else if (diff == 0.5) {
    // Keep the even neighbour.
    r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
  }
  return static_cast<std::int64_t>(r);
}

// Rounds half to even into a 32-bit integer; results beyond its range saturate.
inline int RoundHalfEven(double v) {
  const std::int64_t r = RoundHalfEven64(v);
  if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace tessello
