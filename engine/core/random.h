#pragma once
// One seeded engine-wide random generator with range helpers.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void seed(uint64_t s);
  // Float in [lo, hi], inclusive like the engines players know.
  static float range(float lo, float hi);
  // Integer in [lo, hi) (upper bound exclusive); returns lo when the range is empty.
  static int range(int lo, int hi);
  static float value();  // [0, 1]
  static bool chance(float p);
  static std::mt19937_64& generator();
};

}  // namespace engine
