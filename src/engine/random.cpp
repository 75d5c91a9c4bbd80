/*
 * Gives a repeatable sequence for a seed: the ranges and value() draw from Next, so one more draw
 * shifts the numbers that follow.
 */
#include "engine/random.h"

namespace engine {

// PCG32 (permuted congruential generator): small, fast, the same on every platform.
void Random::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

uint64_t Random::Next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // Masking makes the left shift 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int first, int second) {
  if (first == second) return first;
  const bool up = first < second;
  // Widened to 64 bits, since the distance from INT_MIN to INT_MAX overflows an int.
  const auto span =
      static_cast<uint64_t>(up ? static_cast<int64_t>(second) - first : static_cast<int64_t>(first) - second);
  const auto pick = static_cast<int64_t>(Next() % span);
  // Up: first .. second-1. Down: first, first-1, .. second+1.
  return static_cast<int>(up ? first + pick : first - pick);
}

float Random::value() { return static_cast<float>(Next() & 0xffffff) / static_cast<float>(0xffffff); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
