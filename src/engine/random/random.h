#pragma once
// The world's source of randomness; seeded, so a run with the same seed repeats exactly.

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
  void reseed(std::uint32_t seed) { engine_.seed(seed); }

  // An integer in [min, max_exclusive); min when the range is empty.
  int range(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine_);
  }
  // A float in [min, max].
  float range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
  }
  // A float in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 engine_;
};

}  // namespace eng
