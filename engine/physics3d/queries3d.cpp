// Ray casts and overlap tests against the Bullet world.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics3d/world3d.h"

namespace engine::detail {

namespace {

// First filter, run by Bullet before any exact shape test. It sees a whole collision object, whose
// group stands for one layer, so the collectors check each collider's own layer again. Objects
// without a tag are skipped.
bool takes(const btBroadphaseProxy* proxy, uint32_t mask, bool hit_triggers) {
  if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
  auto* tag =
      static_cast<const ObjectTag*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  return tag && (hit_triggers || !tag->trigger);
}

// A compound body carries colliders of several objects; each has its own layer.
bool layer_in(const Collider& c, uint32_t mask) {
  // The & 31 keeps the shift within the mask's 32 bits: layer 33 would test bit 1.
  return (mask >> (c.object().layer() & 31)) & 1u;
}

// Gathers ray hits in one of two modes. The fraction returned to Bullet is how far along the ray
// it still has to look, so the nearest-hit mode shortens the ray as it goes, while the all mode
// leaves it at full length.
struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    Collider* collider;
    btScalar fraction;
    btVector3 normal;
  };
  RayCollector(const World3D& w, uint32_t m, bool t, bool a) : world(w), mask(m), triggers(t), all(a) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return takes(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // For a compound, Bullet passes the child's index in the triangle field. A plain convex shape
    // has no shape info, hence -1.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = world.collider_of(r.m_collisionObject, child);
    // Returning the fraction unchanged lets the ray pass through a collider on an unwanted layer
    // and find what lies behind it.
    if (!c || !layer_in(*c, mask)) return m_closestHitFraction;
    // Some shapes report the normal in the object's own frame; it is turned to world axes here.
    const btVector3 n =
        normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back({c, r.m_hitFraction, n});
      return m_closestHitFraction;
    }
    if (r.m_hitFraction <= m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {c, r.m_hitFraction, n};
    }
    return m_closestHitFraction;
  }
  const World3D& world;
  uint32_t mask;
  bool triggers;
  bool all;
  std::vector<Hit> hits;  // every hit, when all
  Hit best{};             // the nearest, otherwise (kept apart: a pointer's hit test each frame allocates nothing)
};

// Collects the distinct colliders that touch a query object.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  OverlapCollector(const btCollisionObject& q, uint32_t m, bool t) : query(q), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return takes(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are near but still apart; a positive distance is a gap, not
    // an overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the pair in either order.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &query ? w1 : w0;
    auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c)
      if (auto* tag = static_cast<const ObjectTag*>(other->getCollisionObject()->getUserPointer())) c = tag->single;
    // One pair can give several contact points, so a collider already found is not added again.
    if (c && layer_in(*c, mask) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject& query;
  uint32_t mask;
  bool triggers;
  std::vector<Collider*> found;
};

}  // namespace

// Shared front half of both ray casts. It writes the unit direction and the length actually used,
// which the callers need to turn hit fractions back into distances. False means that no ray was
// cast.
bool World3D::trace_ray(const Vec3& origin, const Vec3& direction, float max_distance,
                        btCollisionWorld::RayResultCallback& cb, Vec3& dir, float& length) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too.
  if (!(len > 1e-12f) || !(max_distance > 0)) return false;
  prepare_query();
  dir = direction / len;
  length = max_distance;
  if (!std::isfinite(length)) {
    // An endless ray reaches just past everything there is, which keeps hit distances precise.
    btVector3 lo, hi;
    broadphase_.getBroadphaseAabb(lo, hi);
    if (world_.getNumCollisionObjects() == 0) return false;
    // The farthest corner of the world's bounds sets the length: with corners at (0,0,0) and
    // (3,4,0) and the origin at zero, the farthest is 5 away and the ray is 6 long.
    length = 1.0f;
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z());
      length = std::max(length, glm::length(corner - origin) + 1.0f);
    }
  }
  world_.rayTest(to_bt(origin), to_bt(origin + dir * length), cb);
  return true;
}

namespace {

RaycastHit raycast_hit(const RayCollector::Hit& h, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit r;
  r.collider = h.collider;
  r.rigidbody = h.collider->attached_rigidbody();
  // The fraction is relative to the cast length: 0.25 of a ray 8 long is a distance of 2.
  r.distance = h.fraction * length;
  r.point = origin + dir * r.distance;
  r.normal = glm::normalize(to_vec(h.normal));
  return r;
}

}  // namespace

std::vector<RaycastHit> World3D::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                             uint32_t mask, bool hit_triggers) {
  std::vector<RaycastHit> out;
  RayCollector cb(*this, mask, hit_triggers, true);
  Vec3 dir(0.0f);
  float length = 0;
  if (!trace_ray(origin, direction, max_distance, cb, dir, length)) return out;
  // One hit per collider (a triangle mesh can report several), nearest first.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    // The hits are sorted, so the first one seen for a collider is its nearest.
    if (std::any_of(out.begin(), out.end(), [&h](const RaycastHit& r) { return r.collider == h.collider; })) continue;
    out.push_back(raycast_hit(h, origin, dir, length));
  }
  return out;
}

std::optional<RaycastHit> World3D::raycast(const Vec3& origin, const Vec3& direction, float max_distance, uint32_t mask,
                                           bool hit_triggers) {
  RayCollector cb(*this, mask, hit_triggers, false);
  Vec3 dir(0.0f);
  float length = 0;
  // The collider stays null when the ray ran but met nothing.
  if (!trace_ray(origin, direction, max_distance, cb, dir, length) || !cb.best.collider) return std::nullopt;
  return raycast_hit(cb.best, origin, dir, length);
}

// Tests a temporary object that is never added to the world. The shape is only borrowed, so the
// caller must keep it alive during the call.
std::vector<Collider*> World3D::overlap(btCollisionShape& shape, const btTransform& where, uint32_t mask,
                                        bool hit_triggers) {
  prepare_query();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(where);
  OverlapCollector cb(query, mask, hit_triggers);
  world_.contactTest(&query, cb);
  // A member of a local is not moved on return by itself; without the move the vector would be
  // copied.
  return std::move(cb.found);
}

}  // namespace engine::detail
