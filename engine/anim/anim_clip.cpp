/*
 * Stores keyframed curves and timed events, and samples a curve at a given time. Keys are kept
 * sorted by time as they are added, which the binary search in evaluate() relies on. The clip's
 * vector, colour and active helpers split their values into one float curve per channel, found or
 * created by path and property name.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>

namespace engine {

AnimCurve& AnimCurve::key(float time, float value, Interpolation interpolation) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
  Keyframe k{time, value, interpolation, 0, 0};
  // A key at exactly the same time is replaced, so no two keys share a time.
  if (it != keys_.end() && it->time == time)
    *it = k;
  else
    keys_.insert(it, k);
  return *this;
}

// Gives each key the slope between its two neighbours; an end key stands in for its own missing
// neighbour. For keys (0, 0), (1, 2) and (3, 3) the slopes are 2, 1 and 0.5. Call it after the
// last key(), which stores new keys with flat tangents.
AnimCurve& AnimCurve::smooth() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
    const Keyframe& b = keys_[i + 1 < n ? i + 1 : n - 1];
    const float span = b.time - a.time;
    const float slope = span > 0 ? (b.value - a.value) / span : 0.0f;
    keys_[i].in_tangent = keys_[i].out_tangent = slope;
    keys_[i].interpolation = Interpolation::cubic;
  }
  return *this;
}

float AnimCurve::evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two checks above leave a time strictly inside the curve, so there is a key on both sides.
  // The left one decides the interpolation: linear keys (1, 10) and (3, 20) at time 1.5 give u =
  // 0.25 and 12.5.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float u = (time - a.time) / span;
  switch (a.interpolation) {
    case Interpolation::constant:
      return a.value;
    case Interpolation::linear:
      return a.value + (b.value - a.value) * u;
    case Interpolation::cubic: {
      const float u2 = u * u, u3 = u2 * u;
      const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
      // Tangents are slopes per unit of time, while u runs from 0 to 1, hence the factor span.
      return h00 * a.value + h10 * span * a.out_tangent + h01 * b.value + h11 * span * b.in_tangent;
    }
  }
  return a.value;
}

float AnimClip::length() const {
  // A negative length_ means none was set, and the latest curve end or event decides.
  if (length_ >= 0) return length_;
  float end = 0;
  for (const AnimCurve& c : curves_) end = std::max(end, c.end_time());
  for (const AnimEvent& e : events_) end = std::max(end, e.time);
  return end;
}

AnimCurve& AnimClip::curve(const std::string& path, const std::string& property) {
  for (AnimCurve& c : curves_)
    if (c.path() == path && c.property() == property) return c;
  return curves_.emplace_back(path, property);
}

void AnimClip::vec3(const std::string& path, const std::string& property,
                    const std::vector<std::pair<float, Vec3>>& keys, Interpolation interpolation) {
  static const char* const axes[] = {".x", ".y", ".z"};
  for (int i = 0; i < 3; ++i) {
    AnimCurve& c = curve(path, property + axes[i]);
    for (const auto& [t, v] : keys) c.key(t, v[i], interpolation);
  }
}

void AnimClip::color(const std::string& path, const std::string& property,
                     const std::vector<std::pair<float, Color>>& keys, Interpolation interpolation) {
  static const char* const channels[] = {".r", ".g", ".b", ".a"};
  for (int i = 0; i < 4; ++i) {
    AnimCurve& c = curve(path, property + channels[i]);
    for (const auto& [t, v] : keys) c.key(t, v[i], interpolation);
  }
}

void AnimClip::active(const std::string& path, const std::vector<std::pair<float, bool>>& keys) {
  AnimCurve& c = curve(path, "active");
  // Constant keys make the value jump between 0 and 1 with nothing in between.
  for (const auto& [t, on] : keys) c.key(t, on ? 1.0f : 0.0f, Interpolation::constant);
}

AnimEvent& AnimClip::event(float time, std::string operation) {
  // upper_bound places an event after those with the same time, so they stay in the order they
  // were added.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimEvent& e) { return t < e.time; });
  AnimEvent e;
  e.time = time;
  e.operation = std::move(operation);
  return *events_.insert(it, std::move(e));
}

}  // namespace engine
