#pragma once
// The program-wide pseudo-random generator: uniform integers 0 .. m - 1. Only the wave and chaos
// layouts reseed it from the clock (Randomize); the command line's --seed and the tests pin a seed,
// which makes every later Randomize start again from that seed, so a build can be repeated.

#include <cstdint>

namespace tessello {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed);
  // Reseeds from the clock, or from the pinned seed when one is pinned.
  void Randomize();
  void Pin(uint64_t seed) {
    pinned_ = true;
    pinnedSeed_ = seed;
    Seed(seed);
  }
  void Unpin() { pinned_ = false; }
  bool Pinned() const { return pinned_; }

  // A uniform integer from 0 to m - 1; 0 when m is 0 or below.
  int Next(int m);

 private:
  uint64_t NextRaw();
  uint64_t state_ = 0;
  bool pinned_ = false;
  uint64_t pinnedSeed_ = 0;
};

// The one generator the layouts draw from.
Random& ProgramRandom();

}  // namespace tessello
