/*
 * Evaluates curves and gradients by linear interpolation between neighbouring keys. A gradient
 * looks up colour and alpha separately, so their keys need not share times.
 */
#include "engine/render/curves.h"

namespace engine {

namespace {
// Keys must be in rising time order, since the scan stops at the first key not before t. Of two
// keys at one time, the earlier is read at exactly that time.
template <class K, class V, class Get>
V sample_keys(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    const K& b = keys[i];
    if (t <= b.time) {
      const K& a = keys[i - 1];
      const float span = b.time - a.time;
      // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
      const float f = span > 0 ? (t - a.time) / span : 1.0f;
      return get(a) + (get(b) - get(a)) * f;
    }
  }
  return get(keys.back());
}
}  // namespace

float Curve::evaluate(float t) const {
  return sample_keys(keys, t, 1.0f, [](const Key& k) { return k.value; });
}

Gradient Gradient::between(Color from, Color to) {
  Gradient g;
  g.color_keys = {{0, from}, {1, to}};
  g.alpha_keys = {{0, from.a}, {1, to.a}};
  return g;
}

Color Gradient::evaluate(float t) const {
  const glm::vec3 rgb = sample_keys(color_keys, t, glm::vec3(1.0f), [](const ColorKey& k) { return glm::vec3(k.color); });
  const float a = sample_keys(alpha_keys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

}  // namespace engine
