// Ray casts and overlap tests of Physics2D.
#include <algorithm>
#include <cmath>

#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/world2d.h"

namespace engine {

namespace {

using detail::collider_of;
using detail::to_b2;
using detail::to_vec2;

constexpr float longest_cast = 1e5f;  // an endless ray is cast this far

RaycastHit2D make_hit(Collider2D* c, Vec2 point, Vec2 normal, float distance, float fraction) {
  RaycastHit2D h;
  h.collider = c;
  h.rigidbody = c->attached_rigidbody();
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = fraction;
  return h;
}

void add_unique(std::vector<Collider2D*>& out, Collider2D* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Fixtures whose boxes meet the box, passed to fn while it returns true.
template <class Fn>
void query_box(const b2World& w, const b2AABB& box, Fn&& fn) {
  struct Cb : b2QueryCallback {
    Fn* fn;
    bool ReportFixture(b2Fixture* f) override { return (*fn)(f); }
  } cb;
  cb.fn = &fn;
  w.QueryAABB(&cb, box);
}

std::vector<Collider2D*> overlap_shape(const detail::World2D& w, const b2Shape& shape, uint32_t mask, bool first) {
  std::vector<Collider2D*> out;
  b2AABB box;
  b2Transform identity;
  identity.SetIdentity();
  shape.ComputeAABB(&box, identity, 0);
  query_box(w.world(), box, [&](b2Fixture* f) {
    if (!w.query_takes(*f, mask)) return true;
    if (b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
      add_unique(out, collider_of(f));
    return !(first && !out.empty());
  });
  return out;
}

std::vector<Collider2D*> point_hits(const detail::World2D& w, Vec2 point, uint32_t mask, bool first) {
  std::vector<Collider2D*> out;
  const b2Vec2 p = to_b2(point);
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  query_box(w.world(), box, [&](b2Fixture* f) {
    if (w.query_takes(*f, mask) && f->TestPoint(p)) add_unique(out, collider_of(f));
    return !(first && !out.empty());
  });
  return out;
}

std::vector<RaycastHit2D> cast(const detail::World2D& w, Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                               bool first) {
  std::vector<RaycastHit2D> hits;
  const float len = glm::length(direction);
  if (!(len > 1e-12f)) {
    // No direction: what lies under the origin.
    for (Collider2D* c : point_hits(w, origin, mask, first)) hits.push_back(make_hit(c, origin, Vec2(0.0f), 0, 0));
    return hits;
  }
  const Vec2 dir = direction / len;
  const float reach = std::min(distance, longest_cast);
  if (!(reach >= 0)) return hits;

  if (w.service().queries_start_in_colliders())
    for (Collider2D* c : point_hits(w, origin, mask, false)) hits.push_back(make_hit(c, origin, -dir, 0, 0));

  if (reach > 0) {
    struct Cb : b2RayCastCallback {
      const detail::World2D* w;
      uint32_t mask;
      bool first;
      float reach;
      std::vector<RaycastHit2D>* hits;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        if (!w->query_takes(*f, mask)) return -1;  // skip this one, go on
        hits->push_back(make_hit(collider_of(f), to_vec2(p), to_vec2(n), fraction * reach, fraction));
        return first ? fraction : 1;
      }
    } cb;
    cb.w = &w;
    cb.mask = mask;
    cb.first = first;
    cb.reach = reach;
    cb.hits = &hits;
    w.world().RayCast(&cb, to_b2(origin), to_b2(origin + dir * reach));
  }
  // Nearest first, one hit per collider.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit2D> unique;
  for (const RaycastHit2D& h : hits) {
    if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == h.collider; }))
      unique.push_back(h);
    if (first) break;
  }
  return unique;
}

}  // namespace

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask) const {
  auto hits = cast(*world_, origin, direction, distance, layer_mask, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit2D> Physics2D::raycast_all(Vec2 origin, Vec2 direction, float distance,
                                                 uint32_t layer_mask) const {
  return cast(*world_, origin, direction, distance, layer_mask, false);
}

std::vector<RaycastHit2D> Physics2D::ray_intersection_all(const Ray& ray, float distance, uint32_t layer_mask) const {
  const Vec3 d = ray.direction;
  const float len = glm::length(d);
  if (!(len > 1e-12f)) return {};
  const Vec3 dir = d / len;
  const Vec2 flat(dir.x, dir.y);
  std::vector<RaycastHit2D> hits;
  if (glm::length(flat) < 1e-6f) {
    // Straight along z, as from an orthographic camera: the colliders under the
    // origin, ordered by how far along the ray their z lies.
    const Vec2 at(ray.origin.x, ray.origin.y);
    for (Collider2D* c : point_hits(*world_, at, layer_mask, false)) {
      const float t = (c->transform().position().z - ray.origin.z) / dir.z;
      if (t < 0 || t > distance) continue;
      hits.push_back(make_hit(c, at, Vec2(0.0f), t, distance > 0 && std::isfinite(distance) ? t / distance : 0));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
  }
  if (std::abs(dir.z) > 1e-6f) {
    // Slanted: what lies where the ray crosses the z = 0 plane.
    const float t = -ray.origin.z / dir.z;
    if (t < 0 || t > distance) return hits;
    const Vec3 p = ray.origin + dir * t;
    for (Collider2D* c : point_hits(*world_, Vec2(p.x, p.y), layer_mask, false))
      hits.push_back(make_hit(c, Vec2(p.x, p.y), Vec2(0.0f), t, std::isfinite(distance) && distance > 0 ? t / distance : 0));
    return hits;
  }
  // In the plane: an ordinary 2D cast.
  return raycast_all(Vec2(ray.origin.x, ray.origin.y), flat, distance, layer_mask);
}

std::optional<RaycastHit2D> Physics2D::ray_intersection(const Ray& ray, float distance, uint32_t layer_mask) const {
  auto hits = ray_intersection_all(ray, distance, layer_mask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

Collider2D* Physics2D::overlap_point(Vec2 point, uint32_t layer_mask) const {
  auto hits = point_hits(*world_, point, layer_mask, true);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::overlap_point_all(Vec2 point, uint32_t layer_mask) const {
  return point_hits(*world_, point, layer_mask, false);
}

Collider2D* Physics2D::overlap_circle(Vec2 center, float radius, uint32_t layer_mask) const {
  b2CircleShape s;
  s.m_p = to_b2(center);
  s.m_radius = std::max(radius, 0.0f);
  auto hits = overlap_shape(*world_, s, layer_mask, true);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::overlap_circle_all(Vec2 center, float radius, uint32_t layer_mask) const {
  b2CircleShape s;
  s.m_p = to_b2(center);
  s.m_radius = std::max(radius, 0.0f);
  return overlap_shape(*world_, s, layer_mask, false);
}

std::vector<Collider2D*> Physics2D::overlap_box_all(Vec2 center, Vec2 size, float angle, uint32_t layer_mask) const {
  const Vec2 h = glm::abs(size) * 0.5f;
  if (h.x < b2_linearSlop || h.y < b2_linearSlop) return point_hits(*world_, center, layer_mask, false);
  b2PolygonShape s;
  s.SetAsBox(h.x, h.y, to_b2(center), angle * detail::deg_to_rad);
  return overlap_shape(*world_, s, layer_mask, false);
}

Collider2D* Physics2D::overlap_box(Vec2 center, Vec2 size, float angle, uint32_t layer_mask) const {
  const Vec2 h = glm::abs(size) * 0.5f;
  if (h.x < b2_linearSlop || h.y < b2_linearSlop) return overlap_point(center, layer_mask);
  b2PolygonShape s;
  s.SetAsBox(h.x, h.y, to_b2(center), angle * detail::deg_to_rad);
  auto hits = overlap_shape(*world_, s, layer_mask, true);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
