/*
 * Turns circles, boxes, capsules, outlines and edge chains into Box2D fixtures on one body. The
 * add_ methods map local points through the placement into the body's space and end in create,
 * which makes the fixture and appends it to the caller's list. A convex outline with few enough
 * corners becomes one polygon; otherwise triangulate cuts it up and each triangle goes through
 * add_convex_body_space. Pieces that are too small or too thin are left out, so the list may stay
 * empty.
 */
#include "engine/physics2d/shape_builder2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::detail {

namespace {

// Box2D welds points closer than this and rejects what is left if too thin.
constexpr float weld_distance = 0.5f * b2_linearSlop;
// In square metres: a square with sides of one millimetre has just this area.
constexpr float min_area = 1e-6f;

// Twice the signed area of the triangle o, a, b; positive when b lies to the left of the line from
// o to a. For (0, 0), (1, 0), (0, 1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The shoelace formula: positive for counter-clockwise outlines, negative for clockwise ones.
float signed_area(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % n];
    a += u.x * v.y - v.x * u.y;
  }
  return 0.5f * a;
}

// True when the outline turns the same way at every corner.
bool is_convex(std::span<const Vec2> p) {
  const size_t n = p.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const float c = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
    // Nearly straight corners have no clear turn, so they do not count against the outline.
    if (std::abs(c) < 1e-9f) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  // Still zero when all corners were straight, which means the points enclose nothing.
  return sign != 0;
}

// Works for either winding. A point on an edge gives a zero, which sets neither flag, so it counts
// as inside.
bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace

// A circle stays a circle under uneven scale and takes the larger factor: radius 1 scaled by 2 and
// 3 gets radius 3.
float Affine2D::radius_scale() const { return std::max(glm::length(col0), glm::length(col1)); }

// Sorts the points by x, then y, and walks them forwards for the lower side and backwards for the
// upper. Popping on a cross product of zero also drops points in the middle of a straight side.
std::vector<Vec2> convex_hull(std::span<const Vec2> input) {
  std::vector<Vec2> pts;
  for (Vec2 p : input) {
    bool near = false;
    // The first point of a close group is kept and later ones are dropped, before Box2D would weld
    // them.
    for (Vec2 q : pts) near = near || glm::dot(p - q, p - q) < weld_distance * weld_distance;
    if (!near) pts.push_back(p);
  }
  if (pts.size() < 3) return pts;
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The last point is already in the hull, so the walk back starts one before it. t keeps the
  // finished lower side from being popped.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  // The walk ends on its starting point again, so the last entry is a repeat: a square leaves k at
  // 5 and four corners remain.
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

std::vector<int> triangulate(std::span<const Vec2> points) {
  std::vector<int> out;
  const int n = int(points.size());
  if (n < 3) return out;
  std::vector<int> ring(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ring[size_t(i)] = i;
  // Ears are judged by a positive cross product, so the ring must run counter-clockwise. Only the
  // indices are turned round; they still refer to the caller's points.
  if (signed_area(points) < 0) std::reverse(ring.begin(), ring.end());
  int guard = 0;
  while (ring.size() > 3 && guard++ < 4 * n * n) {
    bool clipped = false;
    const size_t m = ring.size();
    for (size_t i = 0; i < m; ++i) {
      const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      const Vec2 a = points[size_t(ia)], b = points[size_t(ib)], c = points[size_t(ic)];
      if (cross(a, b, c) <= 0) continue;  // a reflex corner is no ear
      bool inside = false;
      for (size_t j = 0; j < m && !inside; ++j) {
        const int ip = ring[j];
        if (ip == ia || ip == ib || ip == ic) continue;
        inside = point_in_triangle(points[size_t(ip)], a, b, c);
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + std::ptrdiff_t(i));
      clipped = true;
      // The ring has shrunk, so m and i no longer fit it; the search starts over.
      break;
    }
    if (!clipped) break;  // not a simple polygon; keep what was found
  }
  // The last three corners are themselves a triangle. A convex quad gives one ear and this one,
  // six indices in all.
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

// Box2D clones the shape, so callers can pass one from the stack. The definition is copied because
// def_ is shared by all the fixtures.
void ShapeBuilder2D::create(const b2Shape& shape) {
  b2FixtureDef d = def_;
  d.shape = &shape;
  out_.push_back(body_.CreateFixture(&d));
}

void ShapeBuilder2D::add_circle(Vec2 center, float radius) {
  b2CircleShape s;
  s.m_p = to_b2(xf_.map(center));
  s.m_radius = std::abs(radius) * xf_.radius_scale();
  if (s.m_radius <= weld_distance) return;
  create(s);
}

void ShapeBuilder2D::add_box(Vec2 center, Vec2 size) {
  const Vec2 h = glm::abs(size) * 0.5f;
  // Turned and scaled along its own axes it stays a box: make it as Box2D makes boxes.
  const float l0 = glm::length(xf_.col0), l1 = glm::length(xf_.col1);
  // The columns stop being perpendicular when a turned child sits under an uneven scale. The box
  // is then a slanted shape, and its four corners are mapped one by one below.
  if (std::abs(glm::dot(xf_.col0, xf_.col1)) <= 1e-6f * l0 * l1 && h.x * l0 > weld_distance && h.y * l1 > weld_distance) {
    b2PolygonShape s;
    s.SetAsBox(h.x * l0, h.y * l1, to_b2(xf_.map(center)), std::atan2(xf_.col0.y, xf_.col0.x));
    create(s);
    return;
  }
  const Vec2 corners[4] = {center + Vec2(-h.x, -h.y), center + Vec2(h.x, -h.y), center + Vec2(h.x, h.y),
                           center + Vec2(-h.x, h.y)};
  b2Vec2 mapped[4];
  for (int i = 0; i < 4; ++i) mapped[i] = to_b2(xf_.map(corners[i]));
  add_convex_body_space(mapped);
}

// Taking the hull after mapping makes the input order irrelevant, which matters as a mirroring
// scale reverses it.
bool ShapeBuilder2D::add_convex_body_space(std::span<const b2Vec2> points) {
  std::vector<Vec2> v;
  v.reserve(points.size());
  for (const b2Vec2& p : points) v.push_back(to_vec2(p));
  const std::vector<Vec2> hull = convex_hull(v);
  // Box2D asserts on degenerate polygons, so these are turned away before Set sees them.
  if (hull.size() < 3 || hull.size() > size_t(b2_maxPolygonVertices) || std::abs(signed_area(hull)) < min_area)
    return false;
  b2Vec2 pts[b2_maxPolygonVertices];
  for (size_t i = 0; i < hull.size(); ++i) pts[i] = to_b2(hull[i]);
  b2PolygonShape s;
  s.Set(pts, int32(hull.size()));
  create(s);
  return true;
}

void ShapeBuilder2D::add_polygon(std::span<const Vec2> points) {
  if (points.size() < 3) {
    Log::warning("physics2d", "a polygon needs at least three points");
    return;
  }
  if (points.size() <= size_t(b2_maxPolygonVertices) && is_convex(points)) {
    std::vector<b2Vec2> mapped;
    for (Vec2 p : points) mapped.push_back(to_b2(xf_.map(p)));
    // An outline can be convex and yet be rejected once mapped; it then gets a second chance as
    // triangles.
    if (add_convex_body_space(mapped)) return;
  }
  const std::vector<int> tris = triangulate(points);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const b2Vec2 t[3] = {to_b2(xf_.map(points[size_t(tris[i])])), to_b2(xf_.map(points[size_t(tris[i + 1])])),
                         to_b2(xf_.map(points[size_t(tris[i + 2])]))};
    add_convex_body_space(t);
  }
}

void ShapeBuilder2D::add_capsule(Vec2 center, Vec2 size, CapsuleDirection2D direction) {
  const Vec2 s = glm::abs(size);
  const bool vertical = direction == CapsuleDirection2D::vertical;
  const float radius = 0.5f * (vertical ? s.x : s.y);
  // Distance from the middle to each cap's centre. A vertical capsule of 1 by 3 has radius 0.5 and
  // half 1: circles at +1 and -1 and a box of 1 by 2. If it is wider than long, half is 0 and one
  // circle remains.
  const float half = std::max(0.0f, 0.5f * (vertical ? s.y : s.x) - radius);
  const Vec2 axis = vertical ? Vec2(0, 1) : Vec2(1, 0);
  if (half <= weld_distance) {
    add_circle(center, radius);
    return;
  }
  add_circle(center + axis * half, radius);
  add_circle(center - axis * half, radius);
  add_box(center, vertical ? Vec2(s.x, 2 * half) : Vec2(2 * half, s.y));
}

void ShapeBuilder2D::add_edges(std::span<const Vec2> points, bool loop) {
  if (points.size() < 2) {
    Log::warning("physics2d", "an edge needs at least two points");
    return;
  }
  auto segment = [&](Vec2 p, Vec2 q) {
    const b2Vec2 a = to_b2(xf_.map(p)), b = to_b2(xf_.map(q));
    // Measured after mapping, so a small scale can make an edge vanish.
    if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape e;
    e.SetTwoSided(a, b);
    create(e);
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) segment(points[i], points[i + 1]);
  // With only two points the closing edge would lie on top of the first one.
  if (loop && points.size() > 2) segment(points.back(), points.front());
}

}  // namespace engine::detail
