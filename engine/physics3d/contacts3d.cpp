// Contact tracking: touching pairs are read from Bullet's manifolds after every
// solver step, compared with the previous fixed step's pairs, and turned into
// enter, stay and exit events that are delivered once the step is over.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics3d/world3d.h"

namespace engine {

Object* Collision::object() const {
  return collider ? &collider->object() : nullptr;
}
Transform* Collision::transform() const {
  return collider ? &collider->transform() : nullptr;
}

namespace detail {

namespace {
// Points closer than this count as touching (Bullet keeps points a little
// beyond contact so that resting contacts persist).
constexpr btScalar contact_offset = 0.01f;
}  // namespace

// The cache key is the component count plus the last component's slot. Replacing the last of three
// components keeps the count at 3 but changes the slot, so the list is rebuilt. The initial count
// of -1 matches no real size, which forces a scan on first use, even for an object without
// components.
bool ContactListeners3D::refresh(const Object& o) {
  const auto& comps = o.components();
  const SlotId last_now = comps.empty() ? SlotId{} : comps.back()->slot();
  if (comps.size() == component_count && last_now == last) return !entries.empty();
  component_count = comps.size();
  last = last_now;
  entries.clear();
  // The listener is a separate base class, so it is found by a cross-cast. Each entry keeps both
  // views: the handle tells whether the behaviour still lives, the raw pointer makes the call.
  for (const auto& c : comps)
    if (auto* l = dynamic_cast<ContactListener3D*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) entries.push_back({Handle<Behaviour>(b), l});
  return !entries.empty();
}

// An object with one collider names it directly. For a body with several, Bullet's child index
// selects from solids, so that list must stay in the order of the compound's children. A negative
// or too large index gives null, and the scan then ignores the manifold.
Collider* World3D::collider_of(const btCollisionObject* o, int child_index) const {
  auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->single) return tag->single;
  if (tag->body && child_index >= 0 && size_t(child_index) < tag->body->solids.size())
    return tag->body->solids[size_t(child_index)];
  return nullptr;
}

// Stamps each touching pair with the current step and substep, adding pairs not yet known. It
// queues nothing itself; build_events() later compares the stamps to choose the phase.
void World3D::scan_manifolds() {
  const int count = dispatcher_.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->isActive() && !o1->isActive()) continue;  // Bullet left it as it was: so do we
    // Finds the first point that really touches. With an offset of 0.01, a point at 0.005 counts
    // and one at 0.02 does not; a manifold holding only the latter kind leaves the pair unstamped.
    int k = 0;
    while (k < n && m->getContactPoint(k).getDistance() > contact_offset) ++k;
    if (k == n) continue;
    const btManifoldPoint& pt = m->getContactPoint(k);
    Collider* c0 = collider_of(o0, pt.m_index0);
    Collider* c1 = collider_of(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const uint32_t id0 = c0->native_->id, id1 = c1->native_->id;
    // Ordering the ids gives one key per pair whichever way round Bullet reports it. For ids 7 and
    // 3, a is 3 and b is 7, and a_is_body0 is false when body 0 is collider 7.
    const uint32_t a = std::min(id0, id1), b = std::max(id0, id1);
    const uint64_t key = pair_key(a, b);
    uint32_t index = pair_index_.find(key);
    if (index == PairTable3D::npos) {
      index = uint32_t(pairs_.size());
      PairState3D p;
      p.a = a;
      p.b = b;
      // Born is set once. A pair first seen in step 10 has born and seen both 10 and enters; in
      // step 11 seen moves on and it stays. Further substeps of step 10 find the existing entry,
      // so they cause no second enter.
      p.born = step_;
      pairs_.push_back(p);
      pair_index_.insert(key, index);
      ++c0->pair_count_;
      ++c1->pair_count_;
    }
    // The reference is taken only after the push_back above, which may reallocate pairs_.
    PairState3D& p = pairs_[index];
    p.seen = step_;
    p.seen_sub = substep_;
    p.manifold = m;
    p.a_is_body0 = id0 == a;
    auto* t0 = static_cast<const ObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<const ObjectTag*>(o1->getUserPointer());
    p.trigger = t0->trigger || t1->trigger;
  }
}

// Removes by moving the last pair into the gap. Removing index 1 of 5 puts pair 4 at index 1, and
// its table entry must be reassigned to 1 or later lookups would hit the wrong slot. The pair is
// copied first since its slot gets overwritten.
void World3D::remove_pair(size_t index) {
  const PairState3D p = pairs_[index];
  pair_index_.erase(pair_key(p.a, p.b));
  if (Collider* c = colliders_[p.a]) --c->pair_count_;
  if (Collider* c = colliders_[p.b]) --c->pair_count_;
  if (index + 1 != pairs_.size()) {
    pairs_[index] = pairs_.back();
    pair_index_.assign(pair_key(pairs_[index].a, pairs_[index].b), uint32_t(index));
  }
  pairs_.pop_back();
}

// Turns the stamps into events. A pair seen in any substep of this step enters or stays, even if
// it parted before the last one; its exit then waits for a later step that no longer sees it.
void World3D::build_events() {
  points_.clear();
  auto active = [](const Collider* c) {
    const ColliderNative3D& n = *c->native_;
    if (n.object) return n.object->isActive();
    return n.host && n.host->native_ && n.host->native_->body->isActive();
  };
  // Backwards, so that removing a pair (the last one moves into its place) skips nothing.
  for (size_t i = pairs_.size(); i-- > 0;) {
    const PairState3D& p = pairs_[i];
    if (p.seen == step_) {
      queue_event(p, p.born == step_ ? phase_enter : phase_stay, true);
      continue;
    }
    // Both sides asleep or static: Bullet did not look at the pair, which stands as it was.
    if (!active(colliders_[p.a]) && !active(colliders_[p.b])) continue;
    queue_event(p, phase_exit, false);
    remove_pair(i);
  }
}

// Must run while the collider still has its native part and its place in colliders_, because
// queue_event() reads both. The pair count lets a collider that touches nothing skip the walk over
// all pairs.
void World3D::end_pairs(Collider& c) {
  if (c.pair_count_ == 0 || !c.native_) return;
  const uint32_t id = c.native_->id;
  for (size_t i = pairs_.size(); i-- > 0;) {
    if (pairs_[i].a != id && pairs_[i].b != id) continue;
    queue_event(pairs_[i], phase_exit, false);
    remove_pair(i);
  }
}

bool World3D::has_listeners(Collider& c) {
  bool any = c.listeners_.refresh(c.object());
  Rigidbody* host = c.native_ ? c.native_->host : nullptr;
  // The body's object is asked only when it differs from the collider's own, as deliver_side()
  // does. Refresh stands left of the || so that it runs even when a listener was already found.
  if (host && &host->object() != &c.object()) any = host->listeners_.refresh(host->object()) || any;
  return any;
}

void World3D::queue_event(const PairState3D& p, uint8_t phase, bool with_points) {
  Collider* a = colliders_[p.a];
  Collider* b = colliders_[p.b];
  if (!a || !b) return;
  // With no listener on either side the event is dropped here, before velocities and points are
  // gathered.
  if (!has_listeners(*a) && !has_listeners(*b)) return;
  ContactEvent3D ev;
  ev.a = a;
  ev.b = b;
  Rigidbody* ra = a->native_->host;
  Rigidbody* rb = b->native_->host;
  ev.body_a = ra;
  ev.body_b = rb;
  ev.phase = phase;
  ev.trigger = p.trigger;
  if (phase != phase_exit) {
    auto velocity = [](Rigidbody* r) {
      if (!r) return Vec3(0.0f);
      // A dynamic body uses the velocity stored before the step, since the solver has already
      // changed the current one by the time contacts are read.
      return r->s_.kinematic ? to_vec(r->native_->body->getLinearVelocity()) : r->native_->pre_velocity;
    };
    ev.relative_velocity = velocity(rb) - velocity(ra);
  }
  // The manifold is only sure to live if it was seen at the last solver step.
  if (with_points && !p.trigger && p.manifold && p.seen_sub == substep_) {
    // Points are kept as an offset and a count rather than a pointer, because points_ may
    // reallocate as later events append to it.
    ev.begin = uint32_t(points_.size());
    const btPersistentManifold& m = *p.manifold;
    for (int k = 0; k < m.getNumContacts(); ++k) {
      const btManifoldPoint& pt = m.getContactPoint(k);
      if (pt.getDistance() > contact_offset) continue;
      ContactPoint cp;
      // Bullet's normal points from body 1 toward body 0. Stored normals must point toward a, so
      // the sign flips when a is body 1.
      cp.normal = to_vec(p.a_is_body0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
      cp.point = to_vec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.separation = pt.getDistance();
      cp.normal_impulse = pt.getAppliedImpulse();
      ev.impulse += cp.normal * cp.normal_impulse;
      points_.push_back(cp);
    }
    ev.count = uint32_t(points_.size()) - ev.begin;
  }
  events_.push_back(ev);
}

// A nested call from a callback returns at once and leaves its events to the outer loop. The swap
// keeps the list being walked apart from events_, which callbacks may grow.
void World3D::deliver() {
  if (delivering_ || in_step_ || events_.empty()) return;
  delivering_ = true;
  // Events raised while delivering (exits of removed colliders) join the next round.
  while (!events_.empty()) {
    delivering_events_.swap(events_);
    for (const ContactEvent3D& ev : delivering_events_) deliver_one(ev);
    delivering_events_.clear();
  }
  delivering_ = false;
}

void World3D::deliver_one(const ContactEvent3D& ev) {
  Collider* a = ev.a.get();
  Collider* b = ev.b.get();
  if (!a || !b) return;
  Collision seen_by_a;
  if (!ev.trigger) {
    seen_by_a.collider = b;
    seen_by_a.own_collider = a;
    seen_by_a.rigidbody = ev.body_b.get();
    seen_by_a.own_rigidbody = ev.body_a.get();
    seen_by_a.relative_velocity = ev.relative_velocity;
    seen_by_a.impulse = ev.impulse;
    seen_by_a.contacts = std::span<const ContactPoint>(points_.data() + ev.begin, ev.count);
  }
  deliver_side(*a, *b, ev.body_a.get(), ev.phase, ev.trigger, seen_by_a);
  // A callback may have destroyed either side.
  a = ev.a.get();
  b = ev.b.get();
  if (!a || !b) return;
  Collision seen_by_b;
  if (!ev.trigger) {
    // Side b sees the same contact mirrored. A normal of (0, 1, 0) becomes (0, -1, 0), and the
    // impulse and relative velocity change sign with it. The points are copied so that points_
    // keeps a's view.
    flipped_.assign(points_.begin() + ev.begin, points_.begin() + ev.begin + ev.count);
    for (ContactPoint& cp : flipped_) cp.normal = -cp.normal;
    seen_by_b.collider = a;
    seen_by_b.own_collider = b;
    seen_by_b.rigidbody = ev.body_a.get();
    seen_by_b.own_rigidbody = ev.body_b.get();
    seen_by_b.relative_velocity = -ev.relative_velocity;
    seen_by_b.impulse = -ev.impulse;
    seen_by_b.contacts = flipped_;
  }
  deliver_side(*b, *a, ev.body_b.get(), ev.phase, ev.trigger, seen_by_b);
}

void World3D::deliver_side(Collider& self, Collider& other, Rigidbody* self_body, uint8_t phase, bool trigger,
                           const Collision& collision) {
  listener_scratch_.clear();
  if (self.listeners_.refresh(self.object()))
    listener_scratch_.insert(listener_scratch_.end(), self.listeners_.entries.begin(), self.listeners_.entries.end());
  if (self_body && &self_body->object() != &self.object() && self_body->listeners_.refresh(self_body->object()))
    listener_scratch_.insert(listener_scratch_.end(), self_body->listeners_.entries.begin(),
                             self_body->listeners_.entries.end());
  if (listener_scratch_.empty()) return;
  const Handle<Collider> hs(&self), ho(&other);
  // Copied: a callback may add components, which refreshes the caches.
  const size_t n = listener_scratch_.size();
  for (size_t i = 0; i < n; ++i) {
    const auto entry = listener_scratch_[i];
    // Resolved anew for each entry, since an earlier callback may have destroyed or disabled this
    // behaviour.
    Behaviour* beh = entry.behaviour.get();
    if (!beh || !beh->is_active_and_enabled()) continue;
    Collider* o = ho.get();
    // Once either collider is gone the remaining listeners are skipped, because the collision data
    // holds raw pointers to both.
    if (!hs || !o) return;
    ContactListener3D& l = *entry.listener;
    if (trigger) {
      if (phase == phase_enter)
        l.on_trigger_enter(*o);
      else if (phase == phase_stay)
        l.on_trigger_stay(*o);
      else
        l.on_trigger_exit(*o);
    } else {
      if (phase == phase_enter)
        l.on_collision_enter(collision);
      else if (phase == phase_stay)
        l.on_collision_stay(collision);
      else
        l.on_collision_exit(collision);
    }
  }
}

}  // namespace detail
}  // namespace engine
