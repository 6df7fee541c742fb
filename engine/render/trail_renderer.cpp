/*
 * Records where a moving object has been and draws the path as a ribbon that starts at the object.
 * Each simulation step ages the points and may add one; drawing turns them into ribbon points with
 * width and colour set by distance along the strip. The object's current position is added only
 * while drawing, so the strip stays joined to it between recorded points.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/default_textures.h"
#include "engine/render/ribbon.h"

namespace engine {

// Settings are copied, but points and clock are not, so a copy starts without a trail.
TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Cloneable(o),
      time(o.time),
      min_vertex_distance(o.min_vertex_distance),
      emitting(o.emitting),
      start_width(o.start_width),
      end_width(o.end_width),
      width_curve(o.width_curve),
      width_multiplier(o.width_multiplier),
      start_color(o.start_color),
      end_color(o.end_color),
      color_gradient(o.color_gradient),
      texture(o.texture),
      blend(o.blend) {}

void TrailRenderer::clear() { points_.clear(); }

Vec3 TrailRenderer::get_position(int i) const {
  return i >= 0 && size_t(i) < points_.size() ? points_[size_t(i)].position : Vec3(0.0f);
}

void TrailRenderer::on_object_active_changed(bool active) {
  points_.clear();  // a re-shown object must not draw a streak from where it was
  Renderer::on_object_active_changed(active);
}

void TrailRenderer::step_simulation(float dt, float) {
  clock_ += dt;
  const double oldest = clock_ - double(time);
  // Points are stored in order of birth, so everything before the first live one has expired: with
  // time 5 and the clock at 12, points born before 7 go. This runs before the emitting check,
  // which lets a stopped trail still fade away.
  auto dead = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return p.born >= oldest; });
  points_.erase(points_.begin(), dead);
  if (!emitting) return;
  const Vec3 here = transform().position();
  if (points_.empty() || glm::length(here - points_.back().position) >= min_vertex_distance)
    points_.push_back({here, clock_});
}

Bounds TrailRenderer::bounds() const {
  Bounds b{transform().position(), Vec3(0.0f)};
  for (const Point& p : points_) b.encapsulate(p.position);
  b.extents += Vec3(std::max(start_width, end_width) * width_multiplier * 0.5f);
  return b;
}

void TrailRenderer::draw(FrameBuilder& out) const {
  // Newest first: the strip runs from the object to the tail.
  scratch_.clear();
  const Vec3 head = transform().position();
  scratch_.push_back({head, 0, 0, 0});
  // Points nearly on top of the previous one are skipped, because a segment without length has no
  // direction for the ribbon; the newest point often coincides with the object.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it)
    if (glm::length(it->position - scratch_.back().position) > 1e-5f) scratch_.push_back({it->position, 0, 0, 0});
  if (scratch_.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < scratch_.size(); ++i) {
    total += glm::length(scratch_[i].position - scratch_[i - 1].position);
    // Here u holds the distance from the object and the next loop divides it by the total:
    // segments of 3 and 1 give 0, 0.75 and 1. With the default widths the middle point is then
    // 0.25 wide.
    scratch_[i].u = total;
  }
  const bool gradient = !color_gradient.color_keys.empty() || !color_gradient.alpha_keys.empty();
  for (RibbonPoint& r : scratch_) {
    const float t = total > 0 ? r.u / total : 0.0f;
    const float w = width_curve.keys.empty() ? start_width + (end_width - start_width) * t : width_curve.evaluate(t);
    r.width = w * width_multiplier;
    r.color = pack_rgba8(gradient ? color_gradient.evaluate(t) : start_color + (end_color - start_color) * t);
    r.u = t;
  }
  emit_ribbon(out, scratch_, false, texture ? texture : soft_edge_texture(), blend);
}

}  // namespace engine
