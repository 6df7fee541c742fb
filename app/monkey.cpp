/*
 * Turns a seeded generator into pointer events for five finger slots. Each advance call first
 * moves or releases the fingers already down, then may start a new gesture, so its timing depends
 * on the times passed in as well as the seed.
 */
#include "app/monkey.h"

#include <algorithm>

namespace app {

MonkeyStorm::MonkeyStorm(uint64_t seed, glm::vec2 space) : rng_(seed), space_(space) {}

glm::vec2 MonkeyStorm::random_point() {
  std::uniform_real_distribution<float> x(0, space_.x), y(0, space_.y);
  return {x(rng_), y(rng_)};
}

int MonkeyStorm::fingers_down() const {
  int n = 0;
  for (const Finger& f : fingers_) n += f.down;
  return n;
}

void MonkeyStorm::start_gesture(double now, std::vector<PointerEvent>& out) {
  std::uniform_real_distribution<double> u(0, 1);
  const double roll = u(rng_);
  // Mostly taps and drags, sometimes two or three fingers at once.
  const int fingers = roll < 0.75 ? 1 : (roll < 0.92 ? 2 : 3);
  const bool drag = u(rng_) < 0.45;
  int started = 0;
  // Only free slots are used, so a three-finger gesture starts just one finger when four are
  // already held.
  for (int id = 0; id < 5 && started < fingers; ++id) {
    Finger& f = fingers_[id];
    if (f.down) continue;
    f.down = true;
    f.pos = random_point();
    // Each component lies within 2000 units a second either way; at 2000, a 0.016 s step moves the
    // finger 32 units.
    f.vel = drag ? glm::vec2(float(u(rng_) - 0.5), float(u(rng_) - 0.5)) * 4000.0f : glm::vec2(0.0f);
    f.release_at = now + (drag ? 0.15 + u(rng_) * 0.8 : 0.03 + u(rng_) * 0.12);
    out.push_back({id, PointerPhase::down, f.pos});
    ++started;
  }
  next_gesture_ = now + 0.02 + u(rng_) * 0.25;
}

void MonkeyStorm::advance(double now, std::vector<PointerEvent>& out) {
  // A clock that steps back gives a zero step, not reversed motion.
  const float dt = float(std::max(0.0, now - last_));
  last_ = now;
  for (int id = 0; id < 5; ++id) {
    Finger& f = fingers_[id];
    if (!f.down) continue;
    if (now >= f.release_at) {
      f.down = false;
      out.push_back({id, PointerPhase::up, f.pos});
      continue;
    }
    if (f.vel != glm::vec2(0.0f)) {
      f.pos = glm::clamp(f.pos + f.vel * dt, glm::vec2(0.0f), space_);
      out.push_back({id, PointerPhase::move, f.pos});
    }
  }
  if (now >= next_gesture_) start_gesture(now, out);
}

}  // namespace app
