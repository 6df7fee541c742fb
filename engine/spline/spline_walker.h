#pragma once
// Carries its object along a spline at a steady speed in world units per
// second. Its normalised position t can be read and set at any time; in the
// once mode the path-completed callbacks run a single time when t reaches 1,
// and setting t below 1 or another spline arms them again.
//
// The walk is the behaviour's update; a class that walks only at times of its
// own overrides update() and calls walk() itself.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/spline/spline.h"

namespace engine {

enum class TravelMode { once, loop };
enum class LookMode { none, tangent };

class SplineWalker : public Cloneable<SplineWalker> {
 public:
  float speed = 1;  // world units per second along the curve
  TravelMode travel = TravelMode::once;
  LookMode look = LookMode::none;
  // Run in order when a once walk reaches the end; a callback may set a new spline or t.
  std::vector<std::function<void()>> OnPathCompleted;

  [[nodiscard]] Spline* spline() const { return spline_.get(); }
  void set_spline(Spline* s);
  [[nodiscard]] float t() const { return t_; }
  void set_t(float t);

  // One step of dt seconds: moves t on and the object to the curve.
  void walk(float dt);

 protected:
  void update() override;

 private:
  void place();
  Handle<Spline> spline_;
  float t_ = 0;
  bool completed_ = false;
};

}  // namespace engine
