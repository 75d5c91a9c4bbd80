// Deterministic random numbers with the two ranges that scripts use.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  /// Whole number from `first` (included) towards `second` (excluded); also when first > second.
  /// Returns `first` when the bounds are equal.
  int Range(int first, int second);
  /// Real number between the bounds, both included.
  float Range(float a, float b);
  /// In [0, 1].
  float value();
  uint64_t Next();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace engine
