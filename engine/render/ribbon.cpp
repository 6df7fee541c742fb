/*
 * Builds a strip that turns to face the viewer, with two vertices for each row and six indices for
 * each segment, written straight into space reserved in the frame builder. A first pass works out
 * directions, side vectors and vertices; a second joins neighbouring rows into triangles. Fewer
 * than two points draw nothing.
 */
#include "engine/render/ribbon.h"

#include <algorithm>

namespace engine {

namespace {
Vec3 safe_normalize(const Vec3& v, const Vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-8f ? v / len : fallback;
}
}  // namespace

void emit_ribbon(FrameBuilder& out, const std::vector<RibbonPoint>& pts, bool loop, const TexturePtr& texture,
                 BlendMode blend) {
  const size_t n = pts.size();
  if (n < 2) return;
  const ViewInfo& view = out.view();
  const size_t rows = loop ? n + 1 : n;  // a closed strip repeats its first point
  const uint32_t segs = uint32_t(rows - 1);
  FrameBuilder::Span s = out.reserve(texture, blend, false, uint32_t(rows * 2), segs * 6);
  Vec3 last_side = view.up;
  for (size_t r = 0; r < rows; ++r) {
    const size_t i = r % n;
    const RibbonPoint& p = pts[i];
    const bool has_prev = loop || r > 0;
    const bool has_next = loop || r + 1 < rows;
    const Vec3 prev = has_prev ? pts[(i + n - 1) % n].position : p.position;
    const Vec3 next = has_next ? pts[(i + 1) % n].position : p.position;
    const Vec3 facing = view.towards_viewer(p.position);
    // Side vectors of the segments on either side; the join uses their average,
    // lengthened so the strip keeps its width around the corner.
    const Vec3 t_in = safe_normalize(p.position - prev, safe_normalize(next - p.position, view.right));
    const Vec3 t_out = safe_normalize(next - p.position, t_in);
    // A segment pointing along the view gives a zero cross product, so the last usable side is
    // carried on.
    const Vec3 side_in = safe_normalize(glm::cross(facing, t_in), last_side);
    const Vec3 side_out = safe_normalize(glm::cross(facing, t_out), side_in);
    const Vec3 mitre = safe_normalize(side_in + side_out, side_out);
    // A square corner has a dot product of about 0.71 and lengthens the mitre about 1.41 times;
    // the floor of 0.35 caps sharp corners at about 2.86 times.
    const float scale = 1.0f / std::max(glm::dot(mitre, side_out), 0.35f);
    last_side = side_out;
    const Vec3 half = mitre * (p.width * 0.5f * scale);
    // The closing row continues u by the last step instead of jumping back: points at 0, 1, 2
    // close at 3.
    const float u = loop && r == n ? pts.back().u + (pts.back().u - pts[n - 2].u) : p.u;
    s.vertices[r * 2] = {p.position - half, Vec2(u, 0), p.color};
    s.vertices[r * 2 + 1] = {p.position + half, Vec2(u, 1), p.color};
  }
  uint32_t* idx = s.indices;
  for (uint32_t k = 0; k < segs; ++k) {
    const uint32_t a = s.base + k * 2;
    const uint32_t q[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
    idx = std::copy(q, q + 6, idx);
  }
}

}  // namespace engine
