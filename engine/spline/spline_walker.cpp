/*
 * Moves an object along a spline by distance travelled. Each update passes the frame's time step
 * to walk, which turns t into a distance, adds the step and turns the sum back into t. Then place
 * writes the transform, and completion callbacks come last, when the object already stands at the
 * end.
 */
#include "engine/spline/spline_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine {

void SplineWalker::set_spline(Spline* s) {
  // t_ is kept, so the walk goes on from the same fraction of the new curve.
  spline_ = s;
  completed_ = false;
}

void SplineWalker::set_t(float t) {
  t_ = std::clamp(t, 0.0f, 1.0f);
  if (t_ < 1) completed_ = false;
}

void SplineWalker::update() {
  walk(engine().time().delta_time());
}

void SplineWalker::walk(float dt) {
  Spline* s = spline_.get();
  if (!s || !s->valid()) return;
  const float length = s->length();
  if (length > 0) {
    float d = s->distance_at(t_) + speed * dt;
    if (travel == TravelMode::loop) {
      d = std::fmod(d, length);
      // fmod keeps the sign of d, so walking backwards needs this: on a length of 10, -1 becomes
      // 9, while 12 has already become 2.
      if (d < 0) d += length;
    }
    t_ = s->t_at_distance(d);
  } else {
    t_ = 1;  // a curve of no length is done at once
  }
  place();
  if (travel == TravelMode::once && t_ >= 1 && !completed_) {
    completed_ = true;
    // A copy: a callback may add to the list.
    const auto callbacks = OnPathCompleted;
    // A callback may destroy the walker; the handle then turns false and the remaining callbacks
    // are dropped.
    Handle<SplineWalker> self(this);
    for (const auto& fn : callbacks) {
      if (!self) return;
      if (fn) fn();
    }
  }
}

void SplineWalker::place() {
  const Spline* s = spline_.get();
  transform().set_position(s->point(t_));
  if (look == LookMode::tangent) transform().set_rotation(Spline::look_rotation(s->tangent(t_)));
}

}  // namespace engine
