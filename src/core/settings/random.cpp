#include "core/settings/random.h"

#include <chrono>

namespace tessello {

void Random::Seed(uint64_t seed) { state_ = seed; }

void Random::Randomize() {
  if (pinned_) {
    Seed(pinnedSeed_);
    return;
  }
  Seed(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
       uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

// SplitMix64: small state, good spread even from neighbouring seeds (clock ticks).
uint64_t Random::NextRaw() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::Next(int m) {
  if (m <= 0) return 0;
  // The high 32 bits times m, shifted down: uniform to within 2^-32, no division.
  return int(((NextRaw() >> 32) * uint64_t(m)) >> 32);
}

Random& ProgramRandom() {
  static Random random(0x5EED);
  return random;
}

}  // namespace tessello
