/*
 * Generates solids as vertex lists with normals and uvs, then colours them or gives them blend
 * shapes. Sphere, cylinder, capsule and lathe describe a profile as rings that revolve sweeps
 * about y, while the boxes are built face by face from one table of axes. Vertices are repeated
 * along uv seams and hard edges, and welded_normals groups them again by place when normals must
 * follow a deformation. Blend shapes store offsets in vertex order, so vertices must not be added
 * or reordered after one is made.
 */
#include "art/meshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace art {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A ring of a surface of revolution: its radius and height, the profile's
// outward normal (radial, up) there, and its v coordinate.
struct Ring {
  float r, y;
  Vec2f normal;
  float v;
};

void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The limit is absolute, on the squared length of the cross product: a right triangle with legs
  // of 0.0003 gives 8.1e-15 and is dropped as well.
  if (glm::dot(n, n) < 1e-14f) return;  // collapsed at a pole
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The surface swept by turning rings about y; triangles face outward.
void revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
  segments = std::max(segments, 3);
  const uint32_t base = uint32_t(m.positions.size());
  // The column at angle 0 is repeated at the end with u = 1; sharing it would make the last
  // strip's u run backwards from nearly 1 to 0.
  const uint32_t stride = uint32_t(segments + 1);
  for (const Ring& ring : rings)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * pi * float(s) / float(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.positions.emplace_back(ring.r * c, ring.y, ring.r * sn);
      m.normals.push_back(glm::normalize(Vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * sn)));
      m.uvs.emplace_back(float(s) / float(segments), ring.v);
    }
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      const uint32_t a = base + i * stride + s, b = a + 1, c = a + stride, d = c + 1;
      // This order faces outward only if the rings run bottom to top: at angle 0, up cross +z is
      // +x. A reversed list would turn the surface inside out.
      add_triangle(m, a, c, b);
      add_triangle(m, b, c, d);
    }
}

// A flat disc at height y facing up or down.
void disc(MeshData& m, float radius, float y, bool up, int segments) {
  const uint32_t center = uint32_t(m.positions.size());
  const Vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.positions.emplace_back(0, y, 0);
  m.normals.push_back(n);
  m.uvs.emplace_back(0.5f, 0.5f);
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * pi * float(s) / float(segments);
    m.positions.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    m.normals.push_back(n);
    m.uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  for (uint32_t s = 0; s < uint32_t(segments); ++s) {
    const uint32_t p0 = center + 1 + s, p1 = p0 + 1;
    // Rising angles go from +x towards +z, which is clockwise seen from above, so the upward disc
    // takes its rim points in reverse.
    if (up)
      add_triangle(m, center, p1, p0);
    else
      add_triangle(m, center, p0, p1);
  }
}

// The six faces of a box: outward normal n and in-face axes u, v with u x v = n.
struct Face {
  Vec3 n, u, v;
};
const Face faces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Picks the half size along the axis v points along, whatever its sign: (0, 0, -1) with half (1,
// 2, 3) gives 3.
float axis_of(const Vec3& v, const Vec3& half) {
  return std::abs(glm::dot(glm::abs(v), half));
}

// Grid coordinates along one side: a flat middle and `segments` steps into each
// rounded band, spaced by equal angles of the rounding.
std::vector<float> rounded_coords(float half, float radius, int segments) {
  std::vector<float> out;
  const float flat = half - radius;
  for (int k = segments; k >= 0; --k) out.push_back(-flat - radius * std::tan(pi / 4 * float(k) / float(segments)));
  for (int k = 0; k <= segments; ++k) {
    const float x = flat + radius * std::tan(pi / 4 * float(k) / float(segments));
    // When the radius equals half the side there is no flat middle, and the repeated 0 is skipped
    // so that no empty strip arises.
    if (out.empty() || x > out.back() + 1e-6f) out.push_back(x);
  }
  return out;
}

}  // namespace

MeshData box(Vec3 size) {
  MeshData m;
  const Vec3 half = size * 0.5f;
  for (const Face& f : faces) {
    // Scaled to half sizes, c is the face's centre and u, v reach from it to the sides. Each face
    // has its own four vertices, which keeps the edges hard.
    const Vec3 c = f.n * axis_of(f.n, half), u = f.u * axis_of(f.u, half), v = f.v * axis_of(f.v, half);
    const uint32_t base = uint32_t(m.positions.size());
    const Vec3 corners[4] = {c - u - v, c + u - v, c - u + v, c + u + v};
    const Vec2f uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      m.positions.push_back(corners[i]);
      m.normals.push_back(f.n);
      m.uvs.push_back(uv[i]);
    }
    add_triangle(m, base, base + 1, base + 2);
    add_triangle(m, base + 1, base + 3, base + 2);
  }
  return m;
}

MeshData rounded_box(Vec3 size, float radius, int segments) {
  const Vec3 half = size * 0.5f;
  // No side of size may be negative, as std::clamp needs its upper limit to be at least the lower
  // one. A cube with the largest radius becomes a sphere.
  radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  // With no radius a point on the face would coincide with its core point, leaving no direction to
  // normalize.
  if (radius <= 1e-6f) return box(size);
  segments = std::max(segments, 1);
  const Vec3 inner = half - Vec3(radius);
  MeshData m;
  for (const Face& f : faces) {
    const std::vector<float> cu = rounded_coords(axis_of(f.u, half), radius, segments);
    const std::vector<float> cv = rounded_coords(axis_of(f.v, half), radius, segments);
    const uint32_t base = uint32_t(m.positions.size());
    const uint32_t nu = uint32_t(cu.size());
    for (size_t j = 0; j < cv.size(); ++j)
      for (size_t i = 0; i < cu.size(); ++i) {
        // A point on the box's face, pulled onto the rounded surface around the inner box.
        const Vec3 p = f.n * axis_of(f.n, half) + f.u * cu[i] + f.v * cv[j];
        // The nearest point of the inner box. p is at least radius away from it along the face
        // normal, so the difference has a direction. For size 2 and radius 0.5, the corner (1, 1,
        // 1) has its core at (0.5, 0.5, 0.5) and lands at about 0.789 on each axis; in the flat
        // middle the point stays where it was.
        const Vec3 core = glm::clamp(p, -inner, inner);
        const Vec3 n = glm::normalize(p - core);
        m.positions.push_back(core + n * radius);
        m.normals.push_back(n);
        m.uvs.emplace_back((cu[i] / axis_of(f.u, half) + 1) * 0.5f, (cv[j] / axis_of(f.v, half) + 1) * 0.5f);
      }
    for (uint32_t j = 0; j + 1 < cv.size(); ++j)
      for (uint32_t i = 0; i + 1 < nu; ++i) {
        const uint32_t a = base + j * nu + i, b = a + 1, c = a + nu, d = c + 1;
        add_triangle(m, a, b, c);
        add_triangle(m, b, d, c);
      }
  }
  return m;
}

MeshData sphere(float radius, int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<Ring> rs;
  for (int i = 0; i <= rings; ++i) {
    // Runs from the bottom pole to the top one, the order revolve needs to face outward.
    const float phi = -pi / 2 + pi * float(i) / float(rings);
    rs.push_back({radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i) / float(rings)});
  }
  // The cosine of a rounded pi / 2 is not quite zero. Exact zeros put a pole's vertices at one
  // point, so the triangles between them collapse and are dropped.
  rs.front().r = rs.back().r = 0;
  MeshData m;
  revolve(m, rs, segments);
  return m;
}

MeshData cylinder(float radius, float height, int segments, bool caps) {
  MeshData m;
  const float h = height * 0.5f;
  revolve(m, {{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, segments);
  if (caps) {
    // The disc does not clamp its segments, so it is given the same minimum that revolve applies,
    // and the rims line up.
    disc(m, radius, -h, false, std::max(segments, 3));
    disc(m, radius, h, true, std::max(segments, 3));
  }
  return m;
}

MeshData capsule(float radius, float height, int segments, int cap_rings) {
  cap_rings = std::max(cap_rings, 2);
  // Half the length of the straight part; a height under 2 * radius gives 0 and so a sphere.
  const float straight = std::max(0.0f, height * 0.5f - radius);
  // The profile's length from pole to pole, so v advances evenly along the surface. With radius
  // 0.5 and height 2 it is about 2.571, and the straight part spans v from 0.306 to 0.694.
  const float total = 2 * straight + pi * radius;
  std::vector<Ring> rs;
  for (int i = 0; i <= cap_rings; ++i) {  // bottom cap, pole to equator
    const float phi = -pi / 2 + pi / 2 * float(i) / float(cap_rings);
    rs.push_back({radius * std::cos(phi), -straight + radius * std::sin(phi), {std::cos(phi), std::sin(phi)},
                  (phi + pi / 2) * radius / total});
  }
  // The equator appears in both loops, and the strip between its two rings is the straight side.
  // If that has no length, its triangles are dropped.
  for (int i = 0; i <= cap_rings; ++i) {  // top cap, equator to pole
    const float phi = pi / 2 * float(i) / float(cap_rings);
    rs.push_back({radius * std::cos(phi), straight + radius * std::sin(phi), {std::cos(phi), std::sin(phi)},
                  (2 * straight + (phi + pi / 2) * radius) / total});
  }
  rs.front().r = rs.back().r = 0;
  MeshData m;
  revolve(m, rs, segments);
  return m;
}

MeshData torus(float major, float minor, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  MeshData m;
  for (int i = 0; i <= segments; ++i) {
    const float t = 2 * pi * float(i) / float(segments);
    // Both directions repeat their first line of vertices at the end, so u and v each reach 1 at
    // their seam.
    for (int j = 0; j <= sides; ++j) {
      const float p = 2 * pi * float(j) / float(sides);
      const Vec3 n(std::cos(p) * std::cos(t), std::sin(p), std::cos(p) * std::sin(t));
      m.positions.emplace_back((major + minor * std::cos(p)) * std::cos(t), minor * std::sin(p),
                               (major + minor * std::cos(p)) * std::sin(t));
      m.normals.push_back(n);
      m.uvs.emplace_back(float(i) / float(segments), float(j) / float(sides));
    }
  }
  const uint32_t stride = uint32_t(sides + 1);
  for (uint32_t i = 0; i < uint32_t(segments); ++i)
    for (uint32_t j = 0; j < uint32_t(sides); ++j) {
      const uint32_t a = i * stride + j, b = a + stride, c = a + 1, d = b + 1;
      add_triangle(m, a, c, b);
      add_triangle(m, b, c, d);
    }
  return m;
}

MeshData lathe(const std::vector<Vec2f>& profile, int segments, bool smooth) {
  MeshData m;
  if (profile.size() < 2) return m;
  std::vector<float> along(profile.size(), 0.0f);
  for (size_t i = 1; i < profile.size(); ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
  const float total = std::max(along.back(), 1e-6f);
  auto segment_normal = [&](size_t i) {  // outward normal of profile segment i -> i + 1
    const Vec2f t = profile[i + 1] - profile[i];
    const float len = glm::length(t);
    // Turning the direction a quarter clockwise points outward for a profile that rises: (0, 1)
    // gives (1, 0). Repeated points have no direction and take (1, 0).
    return len > 1e-9f ? Vec2f(t.y, -t.x) / len : Vec2f(1, 0);
  };
  if (!smooth) {
    // Sweeping each segment on its own gives the ring between two segments two sets of vertices,
    // one per normal. Shading around the axis stays smooth.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
      const Vec2f n = segment_normal(i);
      revolve(m, {{profile[i].x, profile[i].y, n, along[i] / total}, {profile[i + 1].x, profile[i + 1].y, n, along[i + 1] / total}},
              segments);
    }
    return m;
  }
  std::vector<Ring> rs;
  for (size_t i = 0; i < profile.size(); ++i) {
    Vec2f n(0.0f);
    // Both neighbours count equally, whatever their lengths, since their normals are unit vectors.
    if (i > 0) n += segment_normal(i - 1);
    if (i + 1 < profile.size()) n += segment_normal(i);
    const bool on_axis = profile[i].x <= 1e-6f;
    // All columns of this ring meet in one point, so a slanted normal would differ from column to
    // column there; straight down or up is the same for all.
    if (on_axis && (i == 0 || i + 1 == profile.size())) n = Vec2f(0, i == 0 ? -1.0f : 1.0f);  // a closed end
    // A profile that folds straight back has opposite normals that cancel, hence the fallback.
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec2f(1, 0);
    rs.push_back({std::max(0.0f, profile[i].x), profile[i].y, n, along[i] / total});
  }
  revolve(m, rs, segments);
  return m;
}

void paint(MeshData& mesh, Color c) {
  mesh.colors.assign(mesh.positions.size(), c);
}

void paint_vertical(MeshData& mesh, Color bottom, Color top) {
  float lo = 1e30f, hi = -1e30f;
  for (const Vec3& p : mesh.positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  mesh.colors.resize(mesh.positions.size());
  // A mesh with no height takes the bottom colour throughout, which avoids dividing by zero.
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.colors[i] = mix(bottom, top, hi > lo ? (mesh.positions[i].y - lo) / (hi - lo) : 0.0f);
}

void add_squash(MeshData& mesh, float amount, std::string name) {
  float lo = 1e30f;
  for (const Vec3& p : mesh.positions) lo = std::min(lo, p.y);
  add_squash(mesh, amount, mesh.positions.empty() ? 0.0f : lo, std::move(name));
}

void add_squash(MeshData& mesh, float amount, float pivot_y, std::string name) {
  // The upper limit keeps sy at 0.1 or more, so the divisions by it and by its root stay finite.
  amount = std::clamp(amount, 0.0f, 0.9f);
  // Width and depth both grow by sxz, and sy * sxz * sxz = 1. An amount of 0.35 gives a height of
  // 0.65 and a width of about 1.24.
  const float sy = 1 - amount, sxz = 1 / std::sqrt(sy);  // the volume stays
  engine::BlendShape shape;
  shape.name = std::move(name);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    // Added to p, this gives pivot_y + (p.y - pivot_y) * sy, so points at the pivot's height keep
    // their height.
    shape.delta_positions.emplace_back(p.x * (sxz - 1), (p.y - pivot_y) * (sy - 1), p.z * (sxz - 1));
    if (i < mesh.normals.size()) {
      // Normals of a scaled surface scale by the inverse.
      const Vec3& n = mesh.normals[i];
      shape.delta_normals.push_back(glm::normalize(Vec3(n.x / sxz, n.y / sy, n.z / sxz)) - n);
    }
  }
  mesh.blend_shapes.push_back(std::move(shape));
}

void add_press(MeshData& mesh, float radius, float depth, std::string name) {
  if (mesh.positions.empty()) return;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  radius = std::max(radius, 1e-4f);
  // A negative depth asks for the default, 0.35 of the radius after its lower limit is applied.
  if (depth < 0) depth = radius * 0.35f;
  const Vec3 top((lo.x + hi.x) * 0.5f, hi.y, (lo.z + hi.z) * 0.5f);
  engine::BlendShape shape;
  shape.name = std::move(name);
  std::vector<Vec3> pressed = mesh.positions;
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const float d = glm::length(mesh.positions[i] - top) / radius;
    // The weight falls from 1 at the top centre to 0 at the radius with no slope at either end, so
    // the dent has no visible rim. Halfway out it is 0.75 * 0.75 = 0.5625.
    const float w = d < 1 ? (1 - d * d) * (1 - d * d) : 0.0f;
    shape.delta_positions.emplace_back(0, -depth * w, 0);
    pressed[i] += shape.delta_positions.back();
  }
  if (!mesh.normals.empty()) {
    // Both sets come from the same calculation, so the delta is zero wherever the surrounding
    // triangles do not move.
    const std::vector<Vec3> before = welded_normals(mesh, mesh.positions);
    const std::vector<Vec3> after = welded_normals(mesh, pressed);
    for (size_t i = 0; i < after.size(); ++i) shape.delta_normals.push_back(after[i] - before[i]);
  }
  mesh.blend_shapes.push_back(std::move(shape));
}

void apply_blend_shapes(const MeshData& mesh, const std::vector<float>& weights, std::vector<Vec3>& positions,
                        std::vector<Vec3>& normals) {
  positions = mesh.positions;
  normals = mesh.normals;
  // Shapes without a weight stay at rest, and surplus weights are ignored.
  for (size_t s = 0; s < mesh.blend_shapes.size() && s < weights.size(); ++s) {
    const float w = weights[s] / 100.0f;
    if (w == 0) continue;
    const engine::BlendShape& b = mesh.blend_shapes[s];
    for (size_t i = 0; i < positions.size() && i < b.delta_positions.size(); ++i) positions[i] += b.delta_positions[i] * w;
    for (size_t i = 0; i < normals.size() && i < b.delta_normals.size(); ++i) normals[i] += b.delta_normals[i] * w;
  }
  // Sums of weighted deltas are not unit length, so this waits until all shapes are in. A normal
  // that has cancelled to almost nothing is left alone.
  for (Vec3& n : normals)
    if (glm::dot(n, n) > 1e-12f) n = glm::normalize(n);
}

// positions must match mesh.positions in count and order, because the mesh's triangles index it
// and places are looked up by the same index.
std::vector<Vec3> welded_normals(const MeshData& mesh, const std::vector<Vec3>& positions) {
  const size_t n = positions.size();
  std::vector<Vec3> face_sum(n, Vec3(0.0f));
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
    const Vec3 fn = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);  // area-weighted
    face_sum[a] += fn, face_sum[b] += fn, face_sum[c] += fn;
  }
  // Group vertices at one place (in the undeformed mesh) whose own normals agree.
  float extent = 1e-6f;
  for (const Vec3& p : mesh.positions) extent = std::max(extent, glm::length(p));
  // Rounding to a ten-thousandth of the mesh's extent lets vertices that differ only by float
  // error, such as those along a seam, share a key.
  const float cell = extent * 1e-4f;
  std::map<std::tuple<long, long, long>, std::vector<uint32_t>> places;
  for (uint32_t i = 0; i < n; ++i) {
    const Vec3& p = mesh.positions[i];
    places[{std::lround(p.x / cell), std::lround(p.y / cell), std::lround(p.z / cell)}].push_back(i);
  }
  std::vector<Vec3> out(n, Vec3(0.0f));
  for (const auto& [key, ids] : places)
    for (uint32_t i : ids) {
      Vec3 sum(0.0f);
      // A dot product of 0.5 is 60 degrees between unit normals. A box corner's three normals are
      // 90 degrees apart, so its faces stay separate; without stored normals, everything at one
      // place is merged.
      for (uint32_t j : ids)
        if (mesh.normals.size() < n || glm::dot(mesh.normals[i], mesh.normals[j]) > 0.5f) sum += face_sum[j];
      // Vertices that no triangle uses, or whose faces cancel out, keep their given normal, or
      // point up if there is none.
      out[i] = glm::dot(sum, sum) > 1e-20f ? glm::normalize(sum) : (i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0));
    }
  return out;
}

}  // namespace art
