#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to an eased progress.
#include <cstdint>

namespace engine {

// The classic curves of the well-known tweening libraries (Penner's formulas).
// Back and Elastic overshoot past 1; InBack dips below 0 first.
enum class Ease : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutElastic,
  OutBounce,
};

// What a tween uses unless told otherwise, as such libraries do.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// How far the Back curves overshoot (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for t, which is clamped to [0, 1]; 0 maps to 0 and 1 to 1 for every curve.
[[nodiscard]] float ease(Ease e, float t);

}  // namespace engine
