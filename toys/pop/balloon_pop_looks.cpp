/*
 * Animates a balloon and its confetti by working out the transform afresh from the clock each
 * frame, so no error builds up. A balloon records its home, phase and birth time once in start(),
 * then moves about that home until its BalloonClick reports a burst. The confetti restarts its
 * clock whenever it is enabled.
 */
#include "toys/pop/balloon_pop_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "toys/pop/balloon_pop.h"

namespace toys {

namespace {

constexpr float kArriveSeconds = 0.35f;
constexpr float kBob = 0.12f, kSwayDegrees = 4;

// Overshoots a little past 1 before it settles.
float out_back(float t) {
  // The curve gives 0 at t = 0, peaks near 1.1 at about t = 0.58 and ends on 1, so an arriving
  // balloon swells to about 1.08 before it settles.
  constexpr float c = 1.70158f;
  const float u = t - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

void BalloonFloat::start() {
  home_ = transform().local_position();
  phase_ = engine::Random::range(0.0f, 6.2832f);
  born_ = float(engine().time().time());
  transform().set_local_scale(engine::Vec3(0.2f));
}

void BalloonFloat::update() {
  const BalloonClick* balloon = get_component<BalloonClick>();
  if (balloon && balloon->burst()) return;
  const float now = float(engine().time().time());
  const float grown = std::clamp((now - born_) / kArriveSeconds, 0.0f, 1.0f);
  transform().set_local_scale(engine::Vec3(0.2f + 0.8f * out_back(grown)));
  transform().set_local_position(home_ + engine::Vec3(0, kBob * std::sin(1.6f * now + phase_), 0));
  transform().set_local_euler_angles(engine::Vec3(0, 0, kSwayDegrees * std::sin(1.1f * now + phase_ * 1.3f)));
}

void ConfettiBloom::on_enable() {
  shown_at_ = float(engine().time().time());
  transform().set_local_scale(engine::Vec3(0.5f));
}

void ConfettiBloom::update() {
  const float t = std::clamp((float(engine().time().time()) - shown_at_) / kSeconds, 0.0f, 1.0f);
  // Quick at first, then slow: halfway through, eased is 0.875, so the scale is already 1.2 of its
  // final 1.3 while alpha is still 0.75.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  transform().set_local_scale(engine::Vec3(0.5f + 0.8f * eased));
  if (auto* r = get_component<engine::SpriteRenderer>()) r->color.a = 1 - t * t;
}

}  // namespace toys
