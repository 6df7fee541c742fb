/*
 * Makes the slime ball's meshes, materials, pictures and sound in code. Everything rests on one
 * layout of 32 directions on a unit ball: each direction owns the patch of surface nearest to it,
 * which becomes a goo cell, and the net follows the borders between patches. The flat pictures use
 * the same directions, turned a little, and find the owning cell for each pixel. Meshes, colours
 * and the clip are built on first use and then shared by all callers, so a change to one shows
 * everywhere.
 */
#include "toys/slime/slime_toy_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/canvas.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "kit/rotate_blend.h"
#include "toys/common/scene_objects.h"
#include "toys/slime/slime_toy.h"

namespace toys::slime_art {

namespace {

using engine::MeshData;
using Vec2 = glm::vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// A cell's mesh: rings from its middle out to its edge, and points round each ring.
constexpr int kCellRings = 6;
// The cells and the net both step round a centre with this count, so the net's points lie in the
// same directions as the cells' edge points.
constexpr int kCellSegments = 30;
// Radii, of the ball's: a cell's edge sinks under the net; its middle stands a little proud.
constexpr float kCellEdge = 0.955f;
// At rest the goo stands at 0.955 + 0.07 = 1.025 in the middle of a cell and at 0.955 on its
// border.
constexpr float kCellRise = 0.07f;
// With its thickness the cord spans radii from 0.941 to 1.009, which takes in the goo's edge at
// 0.955 and hides where neighbouring cells meet.
constexpr float kNetRadius = 0.975f;  // the net cord's centre line
constexpr float kNetThickness = 0.034f;
constexpr int kNetSides = 6;
// Lies just above the goo's edge radius and inside the cord, so core and goo cross under the cord,
// at about t = 0.95.
constexpr float kCoreRadius = 0.962f;
// Grey of the goo at a cell's middle and at its edge: thin goo lets the light through.
constexpr float kMiddleShade = 1.0f, kEdgeShade = 0.74f, kCoreShade = 0.66f;

// The centres of a football's faces: the 12 corners of an icosahedron and
// the middles of its 20 faces.
std::vector<Vec3> cell_centres() {
  // The golden ratio, about 1.618. The corners are (0, ±1, ±g) with the coordinates rotated
  // through the three axes: three for each of four sign pairs, 12 in all.
  const float g = (1 + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> corners;
  for (float a : {-1.0f, 1.0f})
    for (float b : {-g, g}) {
      corners.push_back(glm::normalize(Vec3(0, a, b)));
      corners.push_back(glm::normalize(Vec3(a, b, 0)));
      corners.push_back(glm::normalize(Vec3(b, 0, a)));
    }
  // The shortest distance between two corners is the icosahedron's edge, about 1.05 here. The
  // starting 10 is larger than any distance on a unit ball, which is at most 2.
  float edge = 10;
  for (size_t i = 0; i < corners.size(); ++i)
    for (size_t j = i + 1; j < corners.size(); ++j) edge = std::min(edge, glm::distance(corners[i], corners[j]));
  std::vector<Vec3> out = corners;
  auto near_edge = [edge](Vec3 a, Vec3 b) { return std::abs(glm::distance(a, b) - edge) < 1e-3f; };
  // Three corners that are all one edge apart form a face, and i < j < k finds each face once. The
  // next distance between corners is about 1.70, so the small tolerance cannot mix them up. The
  // result holds the 12 corners first and then the 20 faces.
  for (size_t i = 0; i < corners.size(); ++i)
    for (size_t j = i + 1; j < corners.size(); ++j)
      for (size_t k = j + 1; k < corners.size(); ++k)
        if (near_edge(corners[i], corners[j]) && near_edge(corners[j], corners[k]) && near_edge(corners[i], corners[k]))
          out.push_back(glm::normalize(corners[i] + corners[j] + corners[k]));
  return out;
}

// Two directions across the cell at `c`.
void tangents(Vec3 c, Vec3& u, Vec3& v) {
  // The helper axis must not be parallel to `c`, or the cross product would be zero and could not
  // be normalized. Near the poles the x axis takes over from the y axis.
  const Vec3 a = std::abs(c.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  u = glm::normalize(glm::cross(a, c));
  v = glm::cross(c, u);
}

// How far (an angle on the ball) the cell at `c` reaches in direction `d`
// before another centre is nearer.
float reach(const std::vector<Vec3>& centres, Vec3 c, Vec3 d) {
  // A point at angle x towards `d` is equally near to `c` and `s` when tan x = (1 - c·s) / (d·s).
  // For a neighbour 60 degrees away straight along `d` that is 0.5 / 0.866, so x is 30 degrees,
  // halfway. The smallest such angle is the border. `d` must be a unit vector perpendicular to
  // `c`.
  float best = kPi * 0.5f;
  for (const Vec3& s : centres) {
    const float across = glm::dot(d, s);
    // Centres behind or square to `d` can't limit the reach in that direction, and `c` itself is
    // in the list and must not count as its own neighbour.
    if (across <= 1e-5f || glm::dot(c, s) > 0.9999f) continue;
    best = std::min(best, std::atan2(1 - glm::dot(c, s), across));
  }
  return best;
}

// The point at angle `alpha` from `c` towards `d`, on the unit ball.
Vec3 along(Vec3 c, Vec3 d, float alpha) {
  // The result has unit length only while `c` and `d` are perpendicular unit vectors, as the pairs
  // built from tangents() are.
  return std::cos(alpha) * c + std::sin(alpha) * d;
}

// A triangle facing away from `outward`'s side of the mesh is turned round.
void add_facing(MeshData& m, uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
  const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // Callers may name the corners in either order around the triangle. The positions must already
  // be in the mesh, because the winding is judged from them.
  if (glm::dot(n, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The positions are passed apart from the mesh so that the same triangles can serve both the
// resting and the swollen shape.
std::vector<Vec3> smooth_normals(const MeshData& m, const std::vector<Vec3>& positions) {
  std::vector<Vec3> n(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    // The cross product is left at its full length, which is twice the triangle's area, so larger
    // triangles weigh more in a point's normal.
    const Vec3 f = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    n[a] += f;
    n[b] += f;
    n[c] += f;
  }
  for (size_t i = 0; i < n.size(); ++i) {
    const float len = glm::length(n[i]);
    // A point whose normals cancel out, or that no triangle uses, takes its direction from the
    // origin, which is the ball's middle.
    n[i] = len > 1e-12f ? n[i] / len : glm::normalize(positions[i]);
  }
  return n;
}

// The goo's height over the ball at `t` (0 at the middle, 1 at the edge), at rest and swollen.
float rest_radius(float t) {
  return kCellEdge + kCellRise * (1 - t * t);
}
// A swollen cell balloons out of its hole: steep at the cord, round on top.
float swollen_radius(float t) {
  // At t = 1 the added height is zero, so a swelling cell stays tied down at the cord. At t = 0.5
  // it already has about 91% of the full height. The max keeps a rounding error from putting a
  // negative number under the root.
  return rest_radius(t) + kSwellHeight * std::sqrt(std::max(0.0f, 1 - std::pow(t, 2.6f)));
}

Cell build_cell(const std::vector<Vec3>& centres, Vec3 c) {
  Vec3 u, v;
  tangents(c, u, v);
  auto m = std::make_shared<MeshData>();
  std::vector<Vec3> swollen;
  // Adds the resting and the swollen point together, so both lists share one index and their
  // difference gives the blend shape. The colour is a plain grey, 0.935 at t = 0.5 for example,
  // and leaves the hue to the material.
  auto add_point = [&](Vec3 dir, float t) {
    m->positions.push_back(dir * (rest_radius(t) * kBallRadius));
    swollen.push_back(dir * (swollen_radius(t) * kBallRadius));
    const float shade = kEdgeShade + (kMiddleShade - kEdgeShade) * (1 - t * t);
    m->colors.emplace_back(shade, shade, shade, 1.0f);
    m->uvs.emplace_back(0.5f, t);
  };
  add_point(c, 0);
  // The border is measured once per direction; every ring then takes its share of that angle, so
  // the last ring lands exactly on the border.
  std::vector<float> reaches(kCellSegments);
  for (int k = 0; k < kCellSegments; ++k) {
    const float a = 2 * kPi * float(k) / kCellSegments;
    reaches[size_t(k)] = reach(centres, c, std::cos(a) * u + std::sin(a) * v);
  }
  for (int r = 1; r <= kCellRings; ++r) {
    const float t = float(r) / kCellRings;
    for (int k = 0; k < kCellSegments; ++k) {
      const float a = 2 * kPi * float(k) / kCellSegments;
      add_point(along(c, std::cos(a) * u + std::sin(a) * v, reaches[size_t(k)] * t), t);
    }
  }
  // Point 0 is the middle and the rings follow, 30 points each, counted from ring 1. The remainder
  // closes the ring: at(2, 30) is 31, the same as at(2, 0).
  auto at = [](int ring, int k) { return uint32_t(1 + (ring - 1) * kCellSegments + (k % kCellSegments)); };
  for (int k = 0; k < kCellSegments; ++k) add_facing(*m, 0, at(1, k), at(1, k + 1), c);
  for (int r = 1; r < kCellRings; ++r)
    for (int k = 0; k < kCellSegments; ++k) {
      add_facing(*m, at(r, k), at(r + 1, k), at(r + 1, k + 1), c);
      add_facing(*m, at(r, k), at(r + 1, k + 1), at(r, k + 1), c);
    }
  m->normals = smooth_normals(*m, m->positions);
  // What a full swell shows is the shape's weight kMaxWeight, not 100.
  const float shown = kit::Rotate_Blend::kMaxWeight / 100;
  const std::vector<Vec3> swollen_normals = smooth_normals(*m, swollen);
  engine::BlendShape swell{"swell", {}, {}};
  for (size_t i = 0; i < swollen.size(); ++i) {
    // Dividing by `shown` makes the stored change larger to match: were kMaxWeight 50, the deltas
    // would be doubled and half their weight would show the exact swollen shape. kMaxWeight must
    // therefore not be zero.
    swell.delta_positions.push_back((swollen[i] - m->positions[i]) / shown);
    swell.delta_normals.push_back((swollen_normals[i] - m->normals[i]) / shown);
  }
  m->blend_shapes.push_back(std::move(swell));

  Cell cell{c, m};
  return cell;
}

// --- Painting: the ball seen from the front, its cells worked out per pixel ---

// The ball as painted: turned so that a hexagon faces the viewer a little off the middle.
std::vector<Vec3> painted_centres() {
  const engine::Quat turn = engine::quat_from_euler({18, 24, 0});
  std::vector<Vec3> out;
  // The centres are read from cells(), so the first picture painted also builds the cell meshes.
  // The meshes themselves are not turned.
  for (const Cell& c : cells()) out.push_back(turn * c.centre);
  return out;
}

// Body and shine can be painted apart, so that a picture of the goo can be tinted while the net
// and highlights over it stay white. The tint has no effect without the body.
struct BallLook {
  bool body = true;   // the goo's shaded colour
  bool shine = true;  // the net and the highlights, in white
  Color tint{1.0f};
  float swell = 0;  // 0: at rest, 1: squeezed
};

struct Near {
  Vec3 centre;
  float t;     // 0 at the cell's middle, 1 at its edge
  float edge;  // angle to the nearest edge
};

// Keeps the two smallest angles from `p` to a centre, as the border lies where they are equal.
// With 0.2 and 0.4 the half sum is 0.3, so t is 0.67 and the edge is 0.1 away; on the border t is
// 1 and edge is 0.
Near nearest(const std::vector<Vec3>& centres, Vec3 p) {
  float d1 = 10, d2 = 10;
  Vec3 c1(0.0f);
  for (const Vec3& c : centres) {
    // Rounding can push the dot product just past 1, where acos gives no number, hence the clamp.
    const float d = std::acos(std::clamp(glm::dot(p, c), -1.0f, 1.0f));
    if (d < d1) {
      d2 = d1;
      d1 = d;
      c1 = c;
    } else if (d < d2) {
      d2 = d;
    }
  }
  const float half = (d1 + d2) * 0.5f;
  return {c1, std::clamp(d1 / std::max(half, 1e-4f), 0.0f, 1.0f), (d2 - d1) * 0.5f};
}

// Treats each pixel as a point on the front half of a unit ball, finds its cell, and shades it
// from a normal bent by that cell. The goo is laid down first, then highlights, then the cord on
// top.
void paint_ball(engine::Image& img, Vec2 centre, float radius, const BallLook& look) {
  const std::vector<Vec3> centres = painted_centres();
  const Vec3 light = glm::normalize(Vec3(-0.55f, 0.65f, 0.75f));
  const Vec3 view(0, 0, 1);
  const Vec3 half_vector = glm::normalize(light + view);
  const float bump = 0.28f + 0.5f * look.swell;
  // The rim bulges where a cell's middle meets it.
  const float outer = radius * (1 + 0.05f * look.swell);
  const art::Shape ball(
      [centre, radius, outer, look](Vec2 p) {
        const Vec2 d = p - centre;
        const float a = std::atan2(d.y, d.x);
        return glm::length(d) - (outer + radius * 0.025f * look.swell * std::cos(a * 7));
      },
      {centre - Vec2(outer * 1.1f), centre + Vec2(outer * 1.1f)});
  const Color base = look.body ? look.tint : Color(1.0f);
  art::fill(img, ball, [&](Vec2 px) {
    const Vec2 q = (px - centre) / outer;
    // The bumps reach past the unit circle, so the square is capped to keep the root below from
    // going negative.
    const float r2 = std::min(glm::dot(q, q), 0.999f);
    const Vec3 p(q.x, q.y, std::sqrt(1 - r2));
    const Near cell = nearest(centres, p);
    // A pillow over every cell: its slope tilts the normal away from its middle.
    const Vec3 n = glm::normalize(p + (p - cell.centre) * (bump * (1 - cell.t * 0.3f)));
    // The added 0.2 carries the light a little past the ball's shadow line: a surface square to
    // the light still gets about 0.17 instead of 0.
    const float diffuse = std::clamp((glm::dot(n, light) + 0.2f) / 1.2f, 0.0f, 1.0f);
    const float specular = std::pow(std::max(glm::dot(n, half_vector), 0.0f), 60.0f);
    const float sheen = std::pow(std::max(glm::dot(n, half_vector), 0.0f), 8.0f) * 0.18f;
    const float depth = kEdgeShade + (kMiddleShade - kEdgeShade) * (1 - cell.t * cell.t);
    // The cord is solid up to 0.022 from a border and fades out by 0.038, which gives it a soft
    // edge.
    const float net = std::clamp(1 - (cell.edge - 0.022f) / 0.016f, 0.0f, 1.0f);
    Color out(0, 0, 0, 0);
    if (look.body) {
      const float lit = (0.58f + 0.5f * diffuse) * depth;
      // The flat 0.18 is not dimmed by light or depth, so the goo keeps its colour in the dark: an
      // unlit cell edge gets 0.58 * 0.74 + 0.18, about 0.61 of the base.
      out = Color(base.r * lit + base.r * 0.18f, base.g * lit + base.g * 0.18f, base.b * lit + base.b * 0.18f, 1);
      out = art::mix(out, art::darken(base, 0.35f), std::pow(r2, 3.0f) * 0.35f);
    }
    if (look.shine) {
      // Every pillow of goo catches a little glint of its own, toward the light.
      const Vec3 glint_at = glm::normalize(cell.centre + Vec3(-0.1f, 0.12f, 0.04f));
      const float near_glint = std::clamp(1 - glm::length(p - glint_at) / 0.1f, 0.0f, 1.0f);
      // Glints fade as the surface turns away from the viewer: full where p.z is 0.625 or more,
      // gone at the rim.
      const float glint = near_glint * near_glint * std::clamp(p.z * 1.6f, 0.0f, 1.0f) * 0.85f;
      const float white = std::clamp(std::max(specular * 1.2f + sheen, glint), 0.0f, 1.0f) * (1 - net);
      const Color cord = art::mix(art::ink::silver, art::ink::white, diffuse);
      if (look.body) {
        out = art::mix(art::mix(out, art::ink::white, white), cord, net);
      } else {
        // Without the body the pixel takes the stronger of cord and highlight, with its strength
        // as alpha, and stays clear where both are zero, so the picture can lie over a tinted one.
        out = net >= white ? art::with_alpha(cord, net) : art::with_alpha(art::ink::white, white);
      }
    }
    return out;
  });
}

// Both layers use the same size, centre and radius, so they line up when one is laid over the
// other. The shadow goes into the body layer only, or it would be drawn twice.
engine::Image swatch_image(bool body) {
  constexpr int size = 128;
  engine::Image img(size, size);
  const Vec2 centre(size * 0.5f, size * 0.52f);
  if (body) art::soft_shadow(img, art::circle(centre, 50), {{0, -5}, 8, 0.3f, art::ink::shadow});
  paint_ball(img, centre, 50, {.body = body, .shine = !body, .tint = Color(1.0f)});
  return img;
}

}  // namespace

const std::vector<SlimeColor>& slime_colors() {
  static const std::vector<SlimeColor> colors = {
      {"Bubblegum", engine::rgb(0xFF6FAE), 0.22f}, {"Ocean", engine::rgb(0x3DB8FF), 0.2f},
      {"Lime", engine::rgb(0x84E04C), 0.18f},      {"Grape", engine::rgb(0x9A6BFF), 0.24f},
      {"Tangerine", engine::rgb(0xFF9838), 0.2f},  {"Lemon", engine::rgb(0xFFDD3D), 0.14f},
      {"Mint", engine::rgb(0x3FE0C0), 0.18f},      {"Cherry", engine::rgb(0xFF4660), 0.22f},
  };
  return colors;
}

// Looks for an exact match in the list, so a colour that differs even slightly from a listed one
// gets the default glow of 0.2.
Color inner_glow(Color c) {
  float glow = 0.2f;
  for (const SlimeColor& s : slime_colors())
    if (s.color == c) glow = s.glow;
  return Color(c.r * glow, c.g * glow, c.b * glow, 1);
}

const std::vector<Cell>& cells() {
  static const std::vector<Cell> all = [] {
    // Each cell is built against the whole list, because its outline depends on where its
    // neighbours are. The cells keep the list's order: 12 with five sides, then 20 with six.
    const std::vector<Vec3> centres = cell_centres();
    std::vector<Cell> out;
    for (const Vec3& c : centres) out.push_back(build_cell(centres, c));
    return out;
  }();
  return all;
}

std::shared_ptr<engine::MeshData> core_mesh() {
  static const auto mesh = [] {
    MeshData m = art::sphere(kCoreRadius * kBallRadius, 40, 20);
    art::paint(m, Color(kCoreShade, kCoreShade, kCoreShade, 1));
    return std::make_shared<MeshData>(std::move(m));
  }();
  return mesh;
}

// Lays a closed tube round every cell, so a border shared by two cells carries a cord from each.
// All loops go into one mesh: 32 cells of 30 steps with 6 points each, 5760 points.
std::shared_ptr<engine::MeshData> net_mesh() {
  static const auto mesh = [] {
    auto m = std::make_shared<MeshData>();
    const std::vector<Vec3> centres = cell_centres();
    for (const Vec3& c : centres) {
      Vec3 u, v;
      tangents(c, u, v);
      std::vector<Vec3> loop;
      for (int k = 0; k < kCellSegments; ++k) {
        const float a = 2 * kPi * float(k) / kCellSegments;
        const Vec3 d = std::cos(a) * u + std::sin(a) * v;
        loop.push_back(along(c, d, reach(centres, c, d)) * (kNetRadius * kBallRadius));
      }
      // Where this cell's points begin in the shared mesh; the triangle indices below count from
      // here.
      const uint32_t base = uint32_t(m->positions.size());
      const size_t n = loop.size();
      for (size_t k = 0; k < n; ++k) {
        // The cord's direction comes from the points on both sides, which softens the corners.
        // Adding n before taking 1 away keeps the unsigned index from wrapping below zero at k =
        // 0.
        const Vec3 tangent = glm::normalize(loop[(k + 1) % n] - loop[(k + n - 1) % n]);
        const Vec3 out = glm::normalize(loop[k]);
        const Vec3 side = glm::normalize(glm::cross(tangent, out));
        for (int s = 0; s < kNetSides; ++s) {
          const float a = 2 * kPi * float(s) / kNetSides;
          const Vec3 normal = std::cos(a) * out + std::sin(a) * side;
          m->positions.push_back(loop[k] + normal * (kNetThickness * kBallRadius));
          m->normals.push_back(normal);
          m->uvs.emplace_back(float(k) / float(n), float(s) / kNetSides);
        }
      }
      for (size_t k = 0; k < n; ++k)
        for (int s = 0; s < kNetSides; ++s) {
          auto at = [&](size_t kk, int ss) { return base + uint32_t((kk % n) * kNetSides + size_t(ss % kNetSides)); };
          // Unlike a cell's surface, a tube faces a different way on each side, so the outward
          // direction comes from the two normals of this strip.
          const Vec3 outward = m->normals[at(k, s)] + m->normals[at(k, s + 1)];
          add_facing(*m, at(k, s), at(k + 1, s), at(k + 1, s + 1), outward);
          add_facing(*m, at(k, s), at(k + 1, s + 1), at(k, s + 1), outward);
        }
    }
    return m;
  }();
  return mesh;
}

engine::MaterialPtr slime_material(Color c) {
  engine::MaterialPtr m = scene::lit(c, 1.3f, 60);
  m->name = "Slime";
  m->emission = inner_glow(c);
  return m;
}

engine::MaterialPtr net_material() {
  engine::MaterialPtr m = scene::lit(engine::rgb(0xF6F2FF), 0.45f, 36);
  m->name = "Net";
  return m;
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  // The same figure sets the picture's size, about 428 by 680 pixels, and its scale in the world.
  // The sprite thus measures kSlimeBackdropWidth by kSlimeBackdropHeight at unit scale, which the
  // controller's start relies on.
  constexpr float ppu = 40;
  return scene::painted(
      e, "slime toy backdrop",
      [] {
        const int w = int(kSlimeBackdropWidth * ppu), h = int(kSlimeBackdropHeight * ppu);
        engine::Image img(w, h);
        art::fill_vertical_gradient(img, {engine::rgb(0xF4E9FF), engine::rgb(0xFFE4F0)});
        // A pool of light behind the ball, and a few soft bubbles drifting about.
        const Vec2 ball(float(w) * 0.5f, float(h) * 0.553f);
        art::fill(img, art::circle(ball, float(w) * 0.62f),
                  art::radial(ball, float(w) * 0.62f, art::with_alpha(art::ink::white, 0.75f),
                              art::with_alpha(art::ink::white, 0.0f)));
        // The fixed start makes the bubbles come from the same number sequence on every run. The
        // unsigned product wraps by design, and the top 24 bits, which a float holds exactly, give
        // a value from 0 up to but not including 1.
        uint32_t seed = 11;
        auto next = [&seed] {
          seed = seed * 1664525u + 1013904223u;
          return float(seed >> 8) / float(1 << 24);
        };
        for (int i = 0; i < 26; ++i) {
          const Vec2 at(next() * float(w), next() * float(h));
          const float r = 5 + next() * 16;
          art::outline(img, art::circle(at, r), 2.5f, art::with_alpha(art::ink::white, 0.5f));
          art::fill(img, art::circle(at + Vec2(-r * 0.35f, r * 0.35f), r * 0.22f),
                    art::with_alpha(art::ink::white, 0.6f));
        }
        return img;
      },
      ppu);
}

engine::SpritePtr ball_shadow_sprite(engine::Engine& e) {
  return scene::painted(
      e, "slime toy shadow", [] { return art::soft_shadow_image(200, 60, 0.34f); }, 40);
}

engine::SpritePtr swatch_sprite(engine::Engine& e) {
  return scene::painted(e, "slime swatch", [] { return swatch_image(true); });
}

engine::SpritePtr swatch_shine_sprite(engine::Engine& e) {
  return scene::painted(e, "slime swatch shine", [] { return swatch_image(false); });
}

engine::SpritePtr spin_button_sprite(engine::Engine& e) {
  return scene::painted(e, "slime spin button", [] {
    constexpr int size = 160;
    engine::Image img(size, size);
    art::draw_body(img, art::circle(Vec2(size * 0.5f, size * 0.52f), 62), art::tone(art::Candy::violet));
    return img;
  });
}

engine::SpritePtr spin_arrow_sprite(engine::Engine& e) {
  return scene::painted(e, "slime spin arrow", [] {
    constexpr int size = 96;
    engine::Image img(size, size);
    // The shape cut from the ring reaches 60 pixels out, well beyond the ring, so nothing of the
    // ring is left in the open quarter.
    const Vec2 c(size * 0.5f);
    // Three quarters of a ring and the arrow's head at its open end, turning clockwise.
    const art::Shape arc =
        art::subtract(art::ring(c, 30, 11), art::polygon({c, c + Vec2(60, 4), c + Vec2(60, 60), c + Vec2(4, 60)}));
    art::soft_shadow(img, arc, {{0, -3}, 4, 0.25f, art::ink::shadow});
    art::fill(img, arc, art::ink::white);
    const Vec2 tip = c + Vec2(30, 0);
    art::fill(img, art::polygon({tip + Vec2(-17, 4), tip + Vec2(17, 4), tip + Vec2(0, -18)}), art::ink::white);
    return img;
  });
}

engine::SpritePtr spin_glow_sprite(engine::Engine& e) {
  return scene::painted(e, "slime spin glow",
                        [] { return art::soft_dot_image(128, art::tone(art::Candy::yellow).base); });
}

const engine::ClipPtr& squelch_clip() {
  // The clip is the same each time; the small changes of pitch come from SoundFx when it plays.
  static const engine::ClipPtr clip =
      art::squish_sound({.seed = 31, .pitch = 0.82f, .volume = 0.75f, .name = "slime_squelch"});
  return clip;
}

void paint_thumbnail(engine::Image& img) {
  // Measured from the shorter side so that the ball fits a picture of any shape. In a 200 by 200
  // picture r is 68, and the swollen outline reaches about 73.
  const float size = float(std::min(img.width, img.height));
  art::fill_vertical_gradient(img, {engine::rgb(0xF4E9FF), engine::rgb(0xFFE4F0)});
  const Vec2 centre(float(img.width) * 0.5f, float(img.height) * 0.53f);
  const float r = size * 0.34f;
  art::soft_shadow(img, art::ellipse(centre - Vec2(0, r * 1.02f), Vec2(r * 0.85f, r * 0.16f)),
                   {{0, 0}, r * 0.16f, 0.32f, art::ink::shadow});
  paint_ball(img, centre, r, {.tint = slime_colors()[0].color, .swell = 1});
}

}  // namespace toys::slime_art
