/*
 * Draws numbers from one shared generator with a fixed starting seed, so runs repeat the same
 * sequence until seed() is called.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g(0x5eed);
  return g;
}
}  // namespace

void Random::seed(uint64_t s) { gen().seed(s); }
std::mt19937_64& Random::generator() { return gen(); }

float Random::range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  std::uniform_real_distribution<double> d(0.0, 1.0);
  return lo + float(d(gen())) * (hi - lo);
}

int Random::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1: range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(gen());
}

float Random::value() { return range(0.0f, 1.0f); }
bool Random::chance(float p) { return value() < p; }

}  // namespace engine
