/*
 * Evaluates a Catmull-Rom curve through control points and converts between curve position and
 * distance. set_points comes first: it stores the points and samples the curve into a table of
 * running lengths, which length, distance_at and t_at_distance read. Points and table stay in
 * local space and the transform is applied at each query, so moving or scaling the object needs no
 * rebuild.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
// Samples of the arc-length table per segment: enough for spirals to read
// their length within a fraction of a percent.
constexpr int kSamplesPerSegment = 24;
}  // namespace

void Spline::set_points(std::vector<Vec3> local_points, bool closed) {
  points_ = std::move(local_points);
  closed_ = closed;
  build_lengths();
}

int Spline::segments() const {
  const int n = int(points_.size());
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// Needs at least one point. Callers may ask for one index before the segment and two after its
// start.
const Vec3& Spline::control(int i) const {
  const int n = int(points_.size());
  // The double modulo brings negative indices into range: with 4 points, -1 becomes 3.
  if (closed_) return points_[size_t(((i % n) + n) % n)];
  return points_[size_t(std::clamp(i, 0, n - 1))];
}

// Segment k runs from control k to control k + 1; the end points of an open
// curve are repeated so the curve starts and ends on them.
Vec3 Spline::local_point(float t) const {
  const int segs = segments();
  const float u = std::clamp(t, 0.0f, 1.0f) * float(segs);
  // The min keeps t = 1 in the last segment: with 3 segments it gives u = 3, k = 2, s = 1, while t
  // = 0.5 gives k = 1, s = 0.5.
  const int k = std::min(int(u), segs - 1);
  const float s = u - float(k);
  const Vec3 &p0 = control(k - 1), &p1 = control(k), &p2 = control(k + 1), &p3 = control(k + 2);
  const float s2 = s * s, s3 = s2 * s;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s3);
}

// The slope by s within the segment, not by t, so it lacks the factor segments(); tangent needs
// its direction alone.
Vec3 Spline::local_derivative(float t) const {
  const int segs = segments();
  const float u = std::clamp(t, 0.0f, 1.0f) * float(segs);
  const int k = std::min(int(u), segs - 1);
  const float s = u - float(k);
  const Vec3 &p0 = control(k - 1), &p1 = control(k), &p2 = control(k + 1), &p3 = control(k + 2);
  return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s +
                 3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * s * s);
}

Vec3 Spline::point(float t) const {
  if (!valid()) return transform().position();
  return transform().transform_point(local_point(t));
}

Vec3 Spline::tangent(float t) const {
  if (!valid()) return transform().forward();
  Vec3 d = local_derivative(t);
  if (glm::dot(d, d) < 1e-12f) {
    // A repeated end point stops the curve's derivative dead: look a little inwards.
    const float e = 1e-3f;
    // Looks back in the second half and ahead in the first, so both samples stay within 0..1 and
    // the difference points along the travel.
    d = t >= 0.5f ? local_point(t) - local_point(t - e) : local_point(t + e) - local_point(t);
  }
  d = transform().transform_direction(d);
  const float len = glm::length(d);
  return len > 1e-9f ? d / len : transform().forward();
}

void Spline::build_lengths() {
  lengths_.clear();
  const int samples = segments() * kSamplesPerSegment;
  if (samples == 0) return;
  // One entry more than steps: 4 open points give 3 segments, 72 steps and 73 entries.
  lengths_.reserve(size_t(samples) + 1);
  lengths_.push_back(0);
  Vec3 prev = local_point(0);
  for (int i = 1; i <= samples; ++i) {
    const Vec3 p = local_point(float(i) / float(samples));
    lengths_.push_back(lengths_.back() + glm::length(p - prev));
    prev = p;
  }
}

float Spline::scale() const {
  return std::abs(transform().lossy_scale().x);
}

float Spline::length() const {
  return lengths_.empty() ? 0.0f : lengths_.back() * scale();
}

float Spline::distance_at(float t) const {
  if (lengths_.size() < 2) return 0;
  const float u = std::clamp(t, 0.0f, 1.0f) * float(lengths_.size() - 1);
  // Stops at the last entry but one so that i + 1 exists at t = 1, where f becomes 1.
  const size_t i = std::min(size_t(u), lengths_.size() - 2);
  const float f = u - float(i);
  return (lengths_[i] + (lengths_[i + 1] - lengths_[i]) * f) * scale();
}

float Spline::t_at_distance(float distance) const {
  if (lengths_.size() < 2) return 0;
  const float s = scale();
  // The table is local, so the world distance is scaled back first; a zero scale reads as the
  // start.
  const float d = s > 0 ? distance / s : 0;
  if (d <= 0) return 0;
  if (d >= lengths_.back()) return 1;
  // Here d lies strictly between 0 and the last entry, so a greater entry exists and is not the
  // first. With a table of 0, 2, 4 and d = 3, i is 1, f is 0.5 and the result 1.5 / 2 = 0.75.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
  const size_t i = size_t(it - lengths_.begin()) - 1;
  const float span = lengths_[i + 1] - lengths_[i];
  const float f = span > 0 ? (d - lengths_[i]) / span : 0;
  return (float(i) + f) / float(lengths_.size() - 1);
}

Quat Spline::look_rotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  // Too short to have a direction: returns the identity (w comes first) instead of dividing by
  // almost nothing.
  if (len < 1e-9f) return Quat(1, 0, 0, 0);
  const Vec3 f = forward / len;
  // Straight up or down: any up at right angles serves.
  const Vec3 u = std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f ? Vec3(0, 0, 1) : up;
  return glm::quatLookAtLH(f, u);
}

}  // namespace engine
