/*
 * Builds the dome and the board as rings of vertices around the y axis, joined into triangles by
 * join_rings(). dome_mesh() samples two profiles at the same points, so the pressed pose can be
 * stored as differences from the standing one. board_mesh() finds its rings by searching the
 * outline along rays, sweeps the rim's cross-section round them, then fills the middle with
 * shrinking copies of the last ring. Winding is taken from the vertex normals, so those must be in
 * place before the rings are joined.
 */
#include "art/pop_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {

namespace {

using engine::MeshData;
using engine::Vec3;
using Vec2 = glm::vec2;

constexpr float pi = std::numbers::pi_v<float>;

// Adds the triangle turned so that it faces along `outward`; a collapsed one is skipped.
void add_facing(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The squared length is four times the squared area. Rings shrunk to a point give such
  // triangles, at the dome's top and the plate's middle.
  if (glm::dot(n, n) < 1e-14f) return;
  if (glm::dot(n, outward) >= 0)
    m.triangles.insert(m.triangles.end(), {a, b, c});
  else
    m.triangles.insert(m.triangles.end(), {a, c, b});
}

// Rings of `stride` vertices each, joined into quads facing along their vertex normals.
void join_rings(MeshData& m, uint32_t first, int rings, uint32_t stride) {
  for (uint32_t i = 0; i + 1 < uint32_t(rings); ++i)
    for (uint32_t s = 0; s + 1 < stride; ++s) {
      // a and c lie on one ring, b and d on the next. Nothing wraps round: a ring must repeat its
      // first vertex at its end to close.
      const uint32_t a = first + i * stride + s, b = a + stride, c = a + 1, d = b + 1;
      const Vec3 out = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
      add_facing(m, a, b, c, out);
      add_facing(m, c, b, d, out);
    }
}

// Slope-based normal of a surface of revolution: y = height * f(u), r = radius * u.
Vec3 profile_normal(float (*f)(float), float u, float radius, float height, float angle) {
  constexpr float eps = 1e-3f;
  // Clamping makes the difference one-sided at the middle and the foot, and u1 - u0 stays above
  // zero.
  const float u0 = std::max(0.0f, u - eps), u1 = std::min(1.0f, u + eps);
  // At the foot of the standing dome the profile falls about 0.036 over 0.001, so with height
  // equal to radius the slope is near -36 and the normal almost level.
  const float slope = (f(u1) - f(u0)) / (u1 - u0) * height / radius;  // dy / dr
  const Vec2 n2 = glm::normalize(Vec2(-slope, 1.0f));
  return glm::normalize(Vec3(n2.x * std::cos(angle), n2.y, n2.x * std::sin(angle)));
}

}  // namespace

float dome_profile_up(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  // The max keeps a rounding error from giving pow a negative base, which would be NaN.
  return std::pow(std::max(0.0f, 1 - std::pow(u, 2.4f)), 0.55f);
}

float dome_profile_pressed(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  // A cup: down to the plate in the middle, rising to a lip just inside the foot.
  constexpr float lip = 0.8f, lip_height = 0.55f;
  // Both branches meet at 0.55 when u is 0.8; halfway to the lip, u = 0.4 gives 0.02 + 0.53 * 0.25
  // = 0.1525.
  if (u <= lip) return 0.02f + (lip_height - 0.02f) * (u / lip) * (u / lip);
  const float t = (u - lip) / (1 - lip);
  return lip_height * std::sqrt(std::max(0.0f, 1 - t * t));
}

std::shared_ptr<MeshData> dome_mesh(float radius, float height, engine::Color color) {
  constexpr int rings = 15, segments = 28;
  auto m = std::make_shared<MeshData>();
  engine::BlendShape pressed{"pressed", {}, {}};
  for (int i = 0; i < rings; ++i) {
    // Ring 7 of 14 lies at 0.71 of the radius and ring 13 at 0.99, where the profiles drop
    // steeply.
    const float u = std::sin(pi * 0.5f * float(i) / float(rings - 1));  // closer together toward the foot
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * pi * float(s) / float(segments);
      const Vec3 flat(radius * u * std::cos(a), 0, radius * u * std::sin(a));
      const Vec3 up = flat + Vec3(0, height * dome_profile_up(u), 0);
      const Vec3 down = flat + Vec3(0, height * dome_profile_pressed(u), 0);
      const Vec3 n_up = profile_normal(dome_profile_up, u, radius, height, a);
      const Vec3 n_down = profile_normal(dome_profile_pressed, u, radius, height, a);
      m->positions.push_back(up);
      m->normals.push_back(n_up);
      m->uvs.emplace_back(0.5f + 0.5f * u * std::cos(a), 0.5f + 0.5f * u * std::sin(a));
      m->colors.push_back(color);
      // Entries follow the order of positions, and adding them in full gives the pressed pose. The
      // triangles are wound from the standing pose and serve both.
      pressed.delta_positions.push_back(down - up);
      pressed.delta_normals.push_back(n_down - n_up);
    }
  }
  join_rings(*m, 0, rings, segments + 1);
  m->blend_shapes.push_back(std::move(pressed));
  return m;
}

std::shared_ptr<MeshData> board_mesh(const BoardShape& shape) {
  constexpr int around = 180;
  const art::Shape& outline = shape.outline;
  const float e = shape.texture_extent;

  // Where the level `depth` inside the outline crosses the ray at `angle` from the origin.
  auto radius_at = [&](float angle, float depth) {
    const Vec2 dir(std::cos(angle), std::sin(angle));
    // The search relies on one crossing per ray, hence the star shape, and on its lying within 1.5
    // times the texture extent. With the default extent, 28 halvings bring 330 units down to about
    // a millionth of a unit.
    float lo = 0, hi = e * 1.5f;
    // The outline is not that deep at the origin, so the ring collapses to a point.
    if (outline(Vec2(0)) > -depth) return 0.0f;
    for (int k = 0; k < 28; ++k) {
      const float mid = (lo + hi) * 0.5f;
      (outline(dir * mid) > -depth ? hi : lo) = mid;
    }
    return (lo + hi) * 0.5f;
  };
  auto gradient = [&](Vec2 p) {
    constexpr float h = 0.5f;
    // Only the direction is used, so the difference isn't divided by the step; where it vanishes,
    // the direction from the origin stands in.
    const Vec2 g(outline(p + Vec2(h, 0)) - outline(p - Vec2(h, 0)), outline(p + Vec2(0, h)) - outline(p - Vec2(0, h)));
    return glm::dot(g, g) > 1e-12f ? glm::normalize(g) : Vec2(std::cos(std::atan2(p.y, p.x)), std::sin(std::atan2(p.y, p.x)));
  };

  // The rim's cross-section: depth inside the outline, height, and normal (outward, up).
  struct Step {
    float depth, y;
    Vec2 normal;
  };
  const float rr = shape.rim_width * 0.5f, fillet = 3;
  // With the default sizes rr is 11: the wall rises to 19, the half circle peaks at height 30 and
  // depth 11 and is back at 19 at depth 22, then the fillet runs from 17 to the plate at 14, depth
  // 25.
  std::vector<Step> steps{{0, 0, {1, 0}}, {0, shape.rim_height - rr, {1, 0}}};
  for (int k = 1; k <= 8; ++k) {
    const float t = pi * float(k) / 8;
    steps.push_back({rr * (1 - std::cos(t)), shape.rim_height - rr + rr * std::sin(t), {std::cos(t), std::sin(t)}});
  }
  steps.push_back({2 * rr, shape.plate_height + fillet, {-1, 0}});
  steps.push_back({2 * rr + fillet, shape.plate_height, {0, 1}});

  auto m = std::make_shared<MeshData>();
  auto add_vertex = [&](Vec2 p, float y, Vec3 n) {
    m->positions.emplace_back(p.x * shape.unit, y * shape.unit, p.y * shape.unit);
    m->normals.push_back(glm::normalize(n));
    m->uvs.emplace_back((p.x + e) / (2 * e), (p.y + e) / (2 * e));
  };
  std::vector<Vec2> plate_edge;
  for (const Step& st : steps)
    for (int s = 0; s <= around; ++s) {
      // The modulo gives the last vertex the very angle of the first, so the seam closes exactly.
      const float a = 2 * pi * float(s % around) / float(around);
      const Vec2 p = Vec2(std::cos(a), std::sin(a)) * radius_at(a, st.depth);
      const Vec2 g = gradient(p);
      // The gradient points out of the board, so a step normal of -1 faces the middle.
      add_vertex(p, st.y, Vec3(st.normal.x * g.x, st.normal.y, st.normal.x * g.y));
      if (&st == &steps.back()) plate_edge.push_back(p);
    }
  // The plate: the inner edge drawn in toward the middle.
  const float shrink[] = {1.0f, 0.7f, 0.42f, 0.16f, 0.0f};
  // The plate's first copy lies on the rim's last ring, so the two parts meet without quads
  // between them.
  const uint32_t plate_first = uint32_t(m->positions.size());
  for (float k : shrink)
    for (const Vec2& p : plate_edge) add_vertex(p * k, shape.plate_height, Vec3(0, 1, 0));
  join_rings(*m, 0, int(steps.size()), around + 1);
  join_rings(*m, plate_first, int(std::size(shrink)), around + 1);
  return m;
}

}  // namespace art
