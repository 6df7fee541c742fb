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

// The collider must not be null, since its body is looked up here.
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

// A collider may own several fixtures, each reported on its own; this lists it once, at the place
// where it was first found.
void add_unique(std::vector<Collider2D*>& out, Collider2D* c) {
  if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

// Fixtures whose boxes meet the box, passed to fn while it returns true.
template <class Fn>
void query_box(const b2World& w, const b2AABB& box, Fn&& fn) {
  // Box2D wants a callback object, so this one passes each fixture on to fn. The broad phase works
  // with enlarged boxes, so a fixture may arrive that does not really meet the box; callers make
  // the exact test themselves.
  struct Cb : b2QueryCallback {
    Fn* fn;
    bool ReportFixture(b2Fixture* f) override { return (*fn)(f); }
  } cb;
  cb.fn = &fn;
  w.QueryAABB(&cb, box);
}

// The shape must already be in world coordinates, because it is tested with an identity transform.
// With `first`, the result is whichever collider the tree reports first, not the nearest.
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
    // Returning false ends the box query, so a `first` search stops as soon as one collider is in
    // the list.
    return !(first && !out.empty());
  });
  return out;
}

// The colliders under a point, into out (emptied first).
void point_hits(const detail::World2D& w, Vec2 point, uint32_t mask, bool first, std::vector<Collider2D*>& out) {
  out.clear();
  const b2Vec2 p = to_b2(point);
  b2AABB box;
  // The tiny box only picks candidates; TestPoint decides. Box2D's edge and chain shapes contain
  // no point, so they are not found this way.
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  query_box(w.world(), box, [&](b2Fixture* f) {
    if (w.query_takes(*f, mask) && f->TestPoint(p)) add_unique(out, collider_of(f));
    return !(first && !out.empty());
  });
}

std::vector<Collider2D*> point_hits(const detail::World2D& w, Vec2 point, uint32_t mask, bool first) {
  std::vector<Collider2D*> out;
  point_hits(w, point, mask, first, out);
  return out;
}

// Sorts a short list stably in place (std::stable_sort takes a buffer from the heap).
template <class T, class Less>
void sort_short(std::vector<T>& v, Less less) {
  // Insertion sort: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3. An element stops behind its equals,
  // which keeps the sort stable as long as `less` is strict. The cost grows with the square of the
  // length.
  for (size_t i = 1; i < v.size(); ++i) {
    T x = v[i];
    size_t j = i;
    for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

// Nearest first (by `key`), one hit per collider; only the nearest when `first`.
template <class Key>
void keep_nearest_per_collider(std::vector<RaycastHit2D>& hits, bool first, Key key) {
  sort_short(hits, [&](const RaycastHit2D& a, const RaycastHit2D& b) { return key(a) < key(b); });
  size_t kept = 0;
  // The first `kept` entries are the result so far. As `kept` never passes i, writing there loses
  // no unread hit. With A at 0.2, B at 0.5 and A again at 0.7, the result is A at 0.2 and B at
  // 0.5.
  for (size_t i = 0; i < hits.size() && !(first && kept == 1); ++i) {
    const auto begin = hits.begin(), end = hits.begin() + std::ptrdiff_t(kept);
    if (std::none_of(begin, end, [&](const RaycastHit2D& u) { return u.collider == hits[i].collider; }))
      hits[kept++] = hits[i];
  }
  hits.resize(kept);
}

// The hits of a cast, into hits (emptied first); `under` is room for the
// colliders under the origin. Scratch lists passed in let a query each frame
// allocate nothing once they have grown.
void cast(const detail::World2D& w, Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool first,
          std::vector<RaycastHit2D>& hits, std::vector<Collider2D*>& under) {
  hits.clear();
  const float len = glm::length(direction);
  // Written as a negation so that a NaN length also lands here. This branch comes before the
  // distance and start-in-collider checks, so neither affects a point query.
  if (!(len > 1e-12f)) {
    // No direction: what lies under the origin.
    point_hits(w, origin, mask, first, under);
    for (Collider2D* c : under) hits.push_back(make_hit(c, origin, Vec2(0.0f), 0, 0));
    return;
  }
  const Vec2 dir = direction / len;
  // Fractions are of this capped reach: a hit 50 m along an endless ray has fraction 50 / 100000 =
  // 0.0005.
  const float reach = std::min(distance, longest_cast);
  // Rejects a negative distance and also NaN, which std::min passes through in this argument
  // order.
  if (!(reach >= 0)) return;

  // Box2D's ray cast does not report a circle or polygon that holds the start of the ray, so these
  // are found by a point test. Having no surface point to take a normal from, they get one facing
  // back along the ray.
  if (w.service().queries_start_in_colliders()) {
    point_hits(w, origin, mask, false, under);
    for (Collider2D* c : under) hits.push_back(make_hit(c, origin, -dir, 0, 0));
  }

  // A ray of zero length is not valid for Box2D's RayCast, so a reach of 0 leaves only the hits at
  // the origin.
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
        // Returning the fraction clips the ray there, so that farther fixtures drop out; returning
        // 1 keeps its full length. Fixtures come in no order of distance, hence the sort below.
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
  // Hits at the origin have fraction 0 and were added first, so the stable sort puts them in
  // front. A collider found both there and by the ray keeps only its origin hit.
  keep_nearest_per_collider(hits, first, [](const RaycastHit2D& h) { return h.fraction; });
}

// What a 3D ray meets of the 2D world, nearest first, into hits (emptied first).
void intersections(const detail::World2D& w, const Ray& ray, float distance, uint32_t layer_mask,
                   std::vector<RaycastHit2D>& hits, std::vector<Collider2D*>& under) {
  hits.clear();
  const Vec3 d = ray.direction;
  const float len = glm::length(d);
  if (!(len > 1e-12f)) return;
  // With a unit direction, every t below is a distance in world units and can be compared with
  // `distance`.
  const Vec3 dir = d / len;
  const Vec2 flat(dir.x, dir.y);
  if (glm::length(flat) < 1e-6f) {
    // Straight along z, as from an orthographic camera: the colliders under the
    // origin, ordered by how far along the ray their z lies.
    const Vec2 at(ray.origin.x, ray.origin.y);
    point_hits(w, at, layer_mask, false, under);
    for (Collider2D* c : under) {
      // A ray from z = -10 along +z meets a collider at z = -2 at t = 8 and one at z = 5 at t =
      // 15. A negative t lies behind the start and is dropped.
      const float t = (c->transform().position().z - ray.origin.z) / dir.z;
      if (t < 0 || t > distance) continue;
      // An endless ray has no meaningful fraction, so it reports 0; the order therefore goes by
      // distance, not by fraction.
      hits.push_back(make_hit(c, at, Vec2(0.0f), t, distance > 0 && std::isfinite(distance) ? t / distance : 0));
    }
    sort_short(hits, [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return;
  }
  if (std::abs(dir.z) > 1e-6f) {
    // Slanted: what lies where the ray crosses the z = 0 plane.
    const float t = -ray.origin.z / dir.z;
    // From z = 10 with direction z = -0.5, t is -10 / -0.5 = 20. A negative t means the plane lies
    // behind the start.
    if (t < 0 || t > distance) return;
    const Vec3 p = ray.origin + dir * t;
    point_hits(w, Vec2(p.x, p.y), layer_mask, false, under);
    // The colliders' own z plays no part here: they all share the same t and stay in the order the
    // point query found them.
    for (Collider2D* c : under)
      hits.push_back(make_hit(c, Vec2(p.x, p.y), Vec2(0.0f), t, std::isfinite(distance) && distance > 0 ? t / distance : 0));
    return;
  }
  // In the plane: an ordinary 2D cast.
  cast(w, Vec2(ray.origin.x, ray.origin.y), flat, distance, layer_mask, false, hits, under);
}

}  // namespace

// The single-hit queries reuse the scratch lists even though they are const, so they must not run
// at the same time on several threads. The hit is returned by value and stays intact when the next
// query empties the list.
std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask) const {
  cast(*world_, origin, direction, distance, layer_mask, true, scratch_hits_, scratch_colliders_);
  if (scratch_hits_.empty()) return std::nullopt;
  return scratch_hits_.front();
}

std::vector<RaycastHit2D> Physics2D::raycast_all(Vec2 origin, Vec2 direction, float distance,
                                                 uint32_t layer_mask) const {
  std::vector<RaycastHit2D> hits;
  // The hits go into a fresh list for the caller, but the colliders under the origin still use the
  // shared scratch list.
  cast(*world_, origin, direction, distance, layer_mask, false, hits, scratch_colliders_);
  return hits;
}

std::vector<RaycastHit2D> Physics2D::ray_intersection_all(const Ray& ray, float distance, uint32_t layer_mask) const {
  std::vector<RaycastHit2D> hits;
  intersections(*world_, ray, distance, layer_mask, hits, scratch_colliders_);
  return hits;
}

// Collects all hits, since the nearest is known only after sorting, and returns the front one.
std::optional<RaycastHit2D> Physics2D::ray_intersection(const Ray& ray, float distance, uint32_t layer_mask) const {
  intersections(*world_, ray, distance, layer_mask, scratch_hits_, scratch_colliders_);
  if (scratch_hits_.empty()) return std::nullopt;
  return scratch_hits_.front();
}

// Where colliders overlap, this gives the first one the tree reports, whatever their z.
Collider2D* Physics2D::overlap_point(Vec2 point, uint32_t layer_mask) const {
  point_hits(*world_, point, layer_mask, true, scratch_colliders_);
  return scratch_colliders_.empty() ? nullptr : scratch_colliders_.front();
}

std::vector<Collider2D*> Physics2D::overlap_point_all(Vec2 point, uint32_t layer_mask) const {
  return point_hits(*world_, point, layer_mask, false);
}

Collider2D* Physics2D::overlap_circle(Vec2 center, float radius, uint32_t layer_mask) const {
  b2CircleShape s;
  s.m_p = to_b2(center);
  // A negative radius counts as 0.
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
  // The sign of the size does not matter: (-2, 4) gives half sizes 1 and 2.
  const Vec2 h = glm::abs(size) * 0.5f;
  // A box this thin on either axis makes no usable Box2D polygon, so only its centre point is
  // tested, however long the other side is.
  if (h.x < b2_linearSlop || h.y < b2_linearSlop) return point_hits(*world_, center, layer_mask, false);
  b2PolygonShape s;
  // The centre and turn are baked into the polygon, as overlap_shape needs world coordinates.
  // SetAsBox takes half sizes and radians, so 90 degrees goes in as about 1.571.
  s.SetAsBox(h.x, h.y, to_b2(center), angle * detail::deg_to_rad);
  return overlap_shape(*world_, s, layer_mask, false);
}

Collider2D* Physics2D::overlap_box(Vec2 center, Vec2 size, float angle, uint32_t layer_mask) const {
  const Vec2 h = glm::abs(size) * 0.5f;
  // The same limit as in overlap_box_all, so both treat a given box as a point or as a polygon
  // alike.
  if (h.x < b2_linearSlop || h.y < b2_linearSlop) return overlap_point(center, layer_mask);
  b2PolygonShape s;
  s.SetAsBox(h.x, h.y, to_b2(center), angle * detail::deg_to_rad);
  auto hits = overlap_shape(*world_, s, layer_mask, true);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
