#pragma once
// Values that change over a normalised time 0..1 (a particle's life, a line's
// length) and values drawn at random between two bounds.
#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

// Piecewise-linear curve through (time, value) keys; flat before the first
// key and after the last. No keys reads 1.
struct Curve {
  struct Key {
    float time;
    float value;
  };
  std::vector<Key> keys;

  Curve() = default;
  Curve(std::initializer_list<Key> k) : keys(k) {}
  static Curve constant(float v) { return Curve{{0, v}}; }
  static Curve linear(float from, float to) { return Curve{{0, from}, {1, to}}; }
  [[nodiscard]] float evaluate(float t) const;
};

// Colour keys and alpha keys, interpolated separately (as such engines do).
struct Gradient {
  struct ColorKey {
    float time;
    Color color;  // alpha ignored
  };
  struct AlphaKey {
    float time;
    float alpha;
  };
  std::vector<ColorKey> color_keys;
  std::vector<AlphaKey> alpha_keys;

  Gradient() = default;
  // Two colours, alphas included, from start to end.
  static Gradient between(Color from, Color to);
  static Gradient constant(Color c) { return between(c, c); }
  [[nodiscard]] Color evaluate(float t) const;
};

// A float that is either a constant or drawn between two bounds each time it is read.
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  [[nodiscard]] float sample(float u) const { return min + (max - min) * u; }  // u in 0..1
  [[nodiscard]] bool is_constant() const { return min == max; }
};

// A colour that is either constant or drawn between two colours (per channel, one draw).
struct MinMaxColor {
  Color min{1.0f};
  Color max{1.0f};
  MinMaxColor() = default;
  MinMaxColor(Color c) : min(c), max(c) {}  // NOLINT: a constant reads naturally
  MinMaxColor(Color a, Color b) : min(a), max(b) {}
  [[nodiscard]] Color sample(float u) const { return min + (max - min) * u; }
};

}  // namespace engine
