/*
 * Turns Box2D's begin and end calls, and overlaps found by hand, into one enter, stay or exit per
 * collider pair and step. During the step begin(), end() and mark_manual() merely update counters
 * in pairs_; deliver_step() afterwards compares them with what was last delivered, queues events
 * and then runs the callbacks. Callbacks may destroy objects or remove colliders, so queued events
 * carry handles and removal epochs instead of pointers, and deliver() looks them up again as it
 * goes. pairs_ is a dense array and index_ maps a pair's key to its position, so the two must
 * change together.
 */
#include "engine/physics2d/contact_tracker2d.h"

#include <utility>

#include "engine/core/object.h"

namespace engine {

Object* Collision2D::object() const { return collider ? &collider->object() : nullptr; }
Transform* Collision2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace detail {

// Fills the cache again when the component count or the last component's slot differs from the
// previous call. An object without components gives a default slot and no entries.
bool ContactListeners2D::refresh(const Object& o) {
  const auto& comps = o.components();
  const size_t n = comps.size();
  const SlotId back = n ? comps.back()->slot() : SlotId{};
  if (n == component_count && back == last) return !entries.empty();
  component_count = n;
  last = back;
  entries.clear();
  for (const auto& c : comps)
    if (auto* l = dynamic_cast<ContactListener2D*>(c.get()))
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) entries.push_back({Handle<Behaviour>(b), l});
  return !entries.empty();
}

namespace {

// The index fills the high half, so keys sort by index first: index 3 with generation 2 gives
// 0x0000000300000002.
uint64_t pack(SlotId s) { return (uint64_t(s.index) << 32) | s.gen; }

bool awake(const ColliderNative2D* n) { return n && n->body->IsAwake(); }

// Static colliders and rigidbodies without a body count as standing still.
Vec2 body_velocity(const Rigidbody2D* rb) {
  return rb && rb->has_body() ? rb->velocity() : Vec2(0.0f);
}

}  // namespace

// Sorting the two slots makes (x, y) and (y, x) the same key.
PairKey pair_key(const Collider2D& x, const Collider2D& y) {
  uint64_t a = pack(x.slot()), b = pack(y.slot());
  if (a > b) std::swap(a, b);
  return {a, b};
}

// Finds or creates the pair. The new index entry is the size of pairs_ before the push, which is
// where the pair lands. The returned reference holds until pairs_ next grows or shrinks.
ContactPair& ContactTracker2D::get(Collider2D& x, Collider2D& y) {
  const PairKey k = pair_key(x, y);
  auto [it, inserted] = index_.try_emplace(k, uint32_t(pairs_.size()));
  if (inserted) {
    ContactPair p;
    p.key = k;
    const bool x_first = pack(x.slot()) == k.a;
    p.a = x_first ? &x : &y;
    p.b = x_first ? &y : &x;
    pairs_.push_back(p);
    // Both counts are taken back in erase_at(); remove_collider() and forget_collider() rely on
    // them to stop searching early.
    ++x.pair_count_;
    ++y.pair_count_;
  }
  return pairs_[it->second];
}

const ContactPair* ContactTracker2D::find(const Collider2D& x, const Collider2D& y) const {
  auto it = index_.find(pair_key(x, y));
  return it == index_.end() ? nullptr : &pairs_[it->second];
}

int ContactTracker2D::touching_count() const {
  int n = 0;
  for (const ContactPair& p : pairs_) n += p.delivered ? 1 : 0;
  return n;
}

void ContactTracker2D::begin(Collider2D& x, Collider2D& y, Vec2 velocity_y_minus_x) {
  ContactPair& p = get(x, y);
  // Colliders built of several fixtures report several contacts, and just the first one sets the
  // enter velocity. A pair that parts and touches again within a step is still marked delivered,
  // so it goes on as a stay without a second enter.
  if (p.fixture_contacts++ == 0 && !p.delivered && !p.began) {
    p.began = true;
    // The velocity arrives as y minus x but is stored as b minus a, so it is negated when x is b.
    p.enter_velocity_ba = p.a == &x ? velocity_y_minus_x : -velocity_y_minus_x;
  }
}

void ContactTracker2D::end(Collider2D& x, Collider2D& y) {
  // Looks the pair up instead of calling get(), so an end that arrives after the pair was erased
  // does not create it again.
  auto it = index_.find(pair_key(x, y));
  if (it == index_.end()) return;
  ContactPair& p = pairs_[it->second];
  // The pair stays in the table even at zero; deliver_step() decides whether that means an exit. A
  // pair known just from mark_manual() has no contacts to take off.
  if (p.fixture_contacts > 0) --p.fixture_contacts;
}

void ContactTracker2D::mark_manual(Collider2D& x, Collider2D& y, long long step) {
  ContactPair& p = get(x, y);
  // Several overlapping shapes may report the same pair in one step; the first report is enough.
  if (p.manual_step == step) return;
  if (!p.delivered && !p.began && p.fixture_contacts == 0) {
    p.began = true;
    const Rigidbody2D* ha = p.a->native_ ? p.a->native_->host : nullptr;
    const Rigidbody2D* hb = p.b->native_ ? p.b->native_->host : nullptr;
    p.enter_velocity_ba = body_velocity(hb) - body_velocity(ha);
  }
  // The mark counts for this step alone. If the next step does not renew it and there is no Box2D
  // contact, the pair gets its exit.
  p.manual_step = step;
}

// Removes by moving the last pair into the gap: with five pairs, erasing 1 moves pair 4 to
// position 1 and points its index entry there. Callers must look at position i again instead of
// advancing. The key is erased first, because p refers to the slot that is then overwritten.
void ContactTracker2D::erase_at(size_t i) {
  ContactPair& p = pairs_[i];
  --p.a->pair_count_;
  --p.b->pair_count_;
  index_.erase(p.key);
  if (i + 1 != pairs_.size()) {
    pairs_[i] = pairs_.back();
    index_[pairs_[i].key] = uint32_t(i);
  }
  pairs_.pop_back();
}

bool ContactTracker2D::has_listeners(Collider2D& c) {
  if (c.listeners_.refresh(c.object())) return true;
  Rigidbody2D* host = c.native_ ? c.native_->host : nullptr;
  // The body's object is asked just when it differs from the collider's own, which was checked
  // above.
  return host && &host->object() != &c.object() && host->listeners_.refresh(host->object());
}

void ContactTracker2D::push_event(std::vector<ContactEvent>& out, const ContactPair& p, ContactEventKind kind,
                                  bool trigger) {
  // Without a listener on either side the event is dropped, but deliver_step() still updates the
  // pair. A listener added later can therefore see a stay without an enter.
  if (!has_listeners(*p.a) && !has_listeners(*p.b)) return;
  ContactEvent e;
  e.a = Handle<Collider2D>(p.a);
  e.b = Handle<Collider2D>(p.b);
  // Hosts are recorded now, since a collider may have lost its native part by the time the event
  // is delivered.
  e.host_a = Handle<Rigidbody2D>(p.a->native_ ? p.a->native_->host : nullptr);
  e.host_b = Handle<Rigidbody2D>(p.b->native_ ? p.b->native_->host : nullptr);
  e.epoch_a = p.a->removal_epoch_;
  e.epoch_b = p.b->removal_epoch_;
  e.kind = kind;
  e.trigger = trigger;
  e.velocity_ba = p.enter_velocity_ba;
  out.push_back(e);
}

// Queues the whole step before calling anyone, because callbacks can erase pairs while this loop
// walks them. A pair touching in steps 10 and 11 and apart in step 12 yields enter, stay (if a
// body is awake) and exit, and is then erased.
void ContactTracker2D::deliver_step(long long step) {
  step_events_.clear();
  for (size_t i = 0; i < pairs_.size();) {
    ContactPair& p = pairs_[i];
    const bool touching = p.fixture_contacts > 0 || p.manual_step == step;
    const bool trigger = p.a->is_trigger_ || p.b->is_trigger_;
    bool remove = false;
    if (p.delivered) {
      if (!touching) {
        // Uses the kind last delivered, so the exit matches its enter even if the trigger flag has
        // changed since.
        push_event(step_events_, p, ContactEventKind::exit, p.delivered_trigger);
        remove = true;
      } else if (trigger != p.delivered_trigger) {
        // Made a trigger or made solid: the old kind of contact ends, the new one begins.
        push_event(step_events_, p, ContactEventKind::exit, p.delivered_trigger);
        push_event(step_events_, p, ContactEventKind::enter, trigger);
        p.delivered_trigger = trigger;
      } else if (awake(p.a->native_.get()) || awake(p.b->native_.get())) {
        push_event(step_events_, p, ContactEventKind::stay, trigger);
      }
    } else if (touching) {
      push_event(step_events_, p, ContactEventKind::enter, trigger);
      p.delivered = true;
      p.delivered_trigger = trigger;
    } else {
      if (p.began) {  // touched and parted within the step
        push_event(step_events_, p, ContactEventKind::enter, trigger);
        push_event(step_events_, p, ContactEventKind::exit, trigger);
      }
      remove = true;
    }
    p.began = false;
    if (remove)
      erase_at(i);
    else
      ++i;
  }
  if (!step_events_.empty()) deliver(step_events_);
}

void ContactTracker2D::remove_collider(Collider2D& c, Rigidbody2D* host) {
  // A local list, because this can run from a callback while deliver() is still walking
  // step_events_. Pairs whose enter was not yet queued go silently.
  std::vector<ContactEvent> exits;
  for (size_t i = 0; i < pairs_.size() && c.pair_count_ > 0;) {
    ContactPair& p = pairs_[i];
    if (p.a != &c && p.b != &c) {
      ++i;
      continue;
    }
    if (p.delivered) {
      const size_t before = exits.size();
      push_event(exits, p, ContactEventKind::exit, p.delivered_trigger);
      // The caller names the host, which replaces the one push_event() read from native_. The size
      // check is needed because push_event() may have added nothing.
      if (exits.size() > before) (p.a == &c ? exits.back().host_a : exits.back().host_b) = Handle<Rigidbody2D>(host);
    }
    erase_at(i);
  }
  // Delivery comes after the pairs are erased, so callbacks meet a table without this collider.
  if (!exits.empty()) deliver(exits);
}

void ContactTracker2D::forget_collider(Collider2D& c) {
  for (size_t i = 0; i < pairs_.size() && c.pair_count_ > 0;) {
    if (pairs_[i].a == &c || pairs_[i].b == &c)
      erase_at(i);
    else
      ++i;
  }
}

// The result points into points_ and holds until the next call. Empty when either collider is not
// simulating.
std::span<const ContactPoint2D> ContactTracker2D::gather_points(Collider2D& own, Collider2D& other) {
  points_.clear();
  if (!own.native_ || !other.native_) return {};
  for (b2ContactEdge* ce = own.native_->body->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    // The body's contact list also holds pairs whose bounding boxes overlap without touching, and
    // contacts of its other colliders, which are skipped below.
    if (!k->IsTouching()) continue;
    const Collider2D* ca = collider_of(k->GetFixtureA());
    const Collider2D* cb = collider_of(k->GetFixtureB());
    bool own_is_a;
    if (ca == &own && cb == &other)
      own_is_a = true;
    else if (ca == &other && cb == &own)
      own_is_a = false;
    else
      continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    const b2Manifold* m = k->GetManifold();
    // Box2D's normal points from fixture A to fixture B. Listeners expect it from the other
    // collider toward their own, so it is flipped when own is A.
    const Vec2 normal = own_is_a ? -to_vec2(wm.normal) : to_vec2(wm.normal);
    for (int32 i = 0; i < m->pointCount; ++i) {
      ContactPoint2D cp;
      cp.point = to_vec2(wm.points[i]);
      cp.normal = normal;
      cp.separation = wm.separations[i];
      cp.normal_impulse = m->points[i].normalImpulse;
      cp.tangent_impulse = m->points[i].tangentImpulse;
      points_.push_back(cp);
    }
  }
  return points_;
}

void ContactTracker2D::deliver(const std::vector<ContactEvent>& events) {
  for (size_t e = 0; e < events.size(); ++e) {
    const ContactEvent ev = events[e];  // by value: a callback may add events of its own elsewhere
    const bool exit = ev.kind == ContactEventKind::exit;
    for (int side = 0; side < 2; ++side) {
      const Handle<Collider2D>& own_h = side == 0 ? ev.a : ev.b;
      const Handle<Collider2D>& other_h = side == 0 ? ev.b : ev.a;
      Collider2D* own = own_h.get();
      Collider2D* other = other_h.get();
      if (!exit) {
        // An enter or stay is stale once either collider went away after it was queued.
        if (!own || !other || own_h->removal_epoch_ != (side == 0 ? ev.epoch_a : ev.epoch_b) ||
            other->removal_epoch_ != (side == 0 ? ev.epoch_b : ev.epoch_a))
          break;
      }
      // For an exit the other side is still told when this one is gone.
      if (!own) continue;
      const Handle<Rigidbody2D>& own_host = side == 0 ? ev.host_a : ev.host_b;
      const Handle<Rigidbody2D>& other_host = side == 0 ? ev.host_b : ev.host_a;
      Vec2 velocity = side == 0 ? ev.velocity_ba : -ev.velocity_ba;
      // Enter keeps the velocity stored at first touch, since by now the solver has changed it;
      // stay and exit use the present velocities.
      if (ev.kind != ContactEventKind::enter) velocity = body_velocity(other_host.get()) - body_velocity(own_host.get());

      Collision2D col;
      col.relative_velocity = velocity;
      if (!ev.trigger && !exit && other) col.contacts = gather_points(*own, *other);

      auto call = [&](ContactListeners2D& cache, const Object& holder_object, auto alive) {
        if (!holder_object.active_in_hierarchy() || !cache.refresh(holder_object)) return;
        // Goes by index and reads the size again on each turn, because a callback may cause the
        // cache to be refilled.
        for (size_t i = 0; i < cache.entries.size(); ++i) {
          Behaviour* b = cache.entries[i].behaviour.get();
          ContactListener2D* l = cache.entries[i].listener;
          if (!b || !b->is_active_and_enabled()) continue;
          Collider2D* own_now = own_h.get();
          Collider2D* other_now = other_h.get();
          if (!own_now) return;
          if (ev.trigger) {
            // Trigger callbacks take a reference, so they are skipped once the other collider is
            // gone; collision callbacks get a null pointer instead.
            if (!other_now) return;
            switch (ev.kind) {
              case ContactEventKind::enter: l->on_trigger_enter_2d(*other_now); break;
              case ContactEventKind::stay: l->on_trigger_stay_2d(*other_now); break;
              case ContactEventKind::exit: l->on_trigger_exit_2d(*other_now); break;
            }
          } else {
            // Filled in again for each listener, as the one before may have destroyed something.
            col.collider = other_now;
            col.own_collider = own_now;
            col.rigidbody = other_host.get();
            col.own_rigidbody = own_host.get();
            switch (ev.kind) {
              case ContactEventKind::enter: l->on_collision_enter_2d(col); break;
              case ContactEventKind::stay: l->on_collision_stay_2d(col); break;
              case ContactEventKind::exit: l->on_collision_exit_2d(col); break;
            }
          }
          if (!alive()) return;  // the cache's holder was destroyed by the callback
        }
      };
      call(own->listeners_, own->object(), [&] { return bool(own_h); });
      // Looked up again, since the callbacks above may have destroyed the collider or its body.
      own = own_h.get();
      Rigidbody2D* host = own_host.get();
      if (own && host && &host->object() != &own->object())
        call(host->listeners_, host->object(), [&] { return bool(own_host); });
    }
  }
}

}  // namespace detail
}  // namespace engine
