/*
 * Turns a list of points into ribbon points with a width, colour and texture coordinate, then
 * leaves the geometry to emit_ribbon(). Points are taken as world positions or moved by the
 * object's transform, in bounds() and draw() alike.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/default_textures.h"
#include "engine/render/ribbon.h"

namespace engine {

void LineRenderer::set_position(int i, const Vec3& p) {
  if (i < 0 || size_t(i) >= positions.size()) {
    Log::warning("render", "line position index out of range");
    return;
  }
  positions[size_t(i)] = p;
}

Vec3 LineRenderer::get_position(int i) const {
  return i >= 0 && size_t(i) < positions.size() ? positions[size_t(i)] : Vec3(0.0f);
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return {transform().position(), Vec3(0.0f)};
  // Starts from the first point, so the box does not take in the origin by accident.
  Bounds b{positions.front(), Vec3(0.0f)};
  for (const Vec3& p : positions) b.encapsulate(p);
  const float w = std::max(start_width, end_width) * width_multiplier * 0.5f;
  b.extents += Vec3(w);
  return use_world_space ? b : b.transformed(transform().local_to_world());
}

void LineRenderer::draw(FrameBuilder& out) const {
  const size_t n = positions.size();
  if (n < 2) return;
  const Mat4& m = transform().local_to_world();
  scratch_.resize(n);
  // Distance along the line, for widths, colours and the texture.
  float total = 0;
  // This pass stores the running distance in u, because fractions need the total, which is known
  // only at the end.
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = use_world_space ? positions[i] : Vec3(m * Vec4(positions[i], 1));
    if (i > 0) total += glm::length(p - scratch_[i - 1].position);
    scratch_[i].position = p;
    scratch_[i].u = total;
  }
  for (size_t i = 0; i < n; ++i) {
    RibbonPoint& r = scratch_[i];
    // Points at distances 0, 1 and 4 get t 0, 0.25 and 1. If all points coincide the total is 0,
    // and the index spreads them evenly; n is at least 2 here, so n - 1 cannot be zero.
    const float t = total > 0 ? r.u / total : float(i) / float(n - 1);
    const float w = width_curve.keys.empty() ? start_width + (end_width - start_width) * t : width_curve.evaluate(t);
    r.width = w * width_multiplier;
    r.color = pack_rgba8(color_gradient.color_keys.empty() && color_gradient.alpha_keys.empty()
                             ? start_color + (end_color - start_color) * t
                             : color_gradient.evaluate(t));
    r.u = t;
  }
  emit_ribbon(out, scratch_, loop, texture ? texture : soft_edge_texture(), blend);
}

}  // namespace engine
