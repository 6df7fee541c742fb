/*
 * Maps linear progress to eased progress with one closed formula per curve. The ends are settled
 * before the switch, so the formulas only see values strictly between 0 and 1. Nothing is stored
 * between calls.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of the same steepness, each shifted to meet 1 where it joins the next: at t = 1 /
// 2.75 the first gives 7.5625 / 7.5625 = 1. The later ones dip to 0.75, 0.9375 and 0.984375 at
// their middles.
float out_bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float t) {
  if (t <= 0) return 0;
  // Needed for exactness as well as range: the OutElastic formula gives about 1.0005 at t = 1.
  if (t >= 1) return 1;
  constexpr float s = kBackOvershoot;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      constexpr float s2 = s * 1.525f;
      // u runs from 0 to 2, so each half of the curve gets a full unit of its own.
      const float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
      const float v = u - 2;
      return 0.5f * (v * v * ((s2 + 1) * v + s2) + 2);
    }
    case Ease::OutElastic: {
      constexpr float period = 0.3f;
      return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * (2 * kPi) / period) + 1;
    }
    case Ease::OutBounce: return out_bounce(t);
  }
  return t;
}

}  // namespace engine
