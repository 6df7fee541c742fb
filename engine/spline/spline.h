#pragma once
// A smooth curve through control points in its object's space (a Catmull-Rom
// curve, open or closed), read at a normalised position t in 0..1: the world
// point, the world tangent, and the arc length, so that walkers can travel it
// at a steady speed in world units.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Spline : public Cloneable<Spline, Component> {
 public:
  // Replaces the control points (in the object's local space); two at least make a curve.
  void set_points(std::vector<Vec3> local_points, bool closed = false);
  [[nodiscard]] const std::vector<Vec3>& points() const { return points_; }
  [[nodiscard]] bool closed() const { return closed_; }
  [[nodiscard]] bool valid() const { return points_.size() >= 2; }

  // The curve at t (clamped to 0..1), in world space. An invalid curve reads
  // its object's position and the object's forward.
  [[nodiscard]] Vec3 point(float t) const;
  // Unit length, in the direction of travel.
  [[nodiscard]] Vec3 tangent(float t) const;

  // World length of the whole curve (the object's scale applied, taken as uniform).
  [[nodiscard]] float length() const;
  // Distance along the curve from its start to t, and back.
  [[nodiscard]] float distance_at(float t) const;
  [[nodiscard]] float t_at_distance(float distance) const;

  // The orientation whose forward (+z) runs along `forward`, with `up` kept as close as it can be.
  [[nodiscard]] static Quat look_rotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

 private:
  [[nodiscard]] int segments() const;
  [[nodiscard]] Vec3 local_point(float t) const;
  [[nodiscard]] Vec3 local_derivative(float t) const;
  // Control point i of the extended list (ends repeated, or wrapped when closed).
  [[nodiscard]] const Vec3& control(int i) const;
  void build_lengths();
  [[nodiscard]] float scale() const;

  std::vector<Vec3> points_;
  bool closed_ = false;
  // Local arc length at evenly spaced t, from 0 at t = 0.
  std::vector<float> lengths_;
};

}  // namespace engine
