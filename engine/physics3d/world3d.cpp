// The Bullet world behind Physics3D: its settings, the broadphase filter and
// placing colliders. Bodies live in bodies3d.cpp, stepping in step3d.cpp,
// contacts in contacts3d.cpp, queries in queries3d.cpp, shapes in shapes3d.cpp
// and joints in joints3d.cpp.
#include "engine/physics3d/world3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::detail {

namespace {

// Bullet calls this for every contact point it makes or refreshes on objects
// flagged for custom materials: the combined friction and bounciness come from
// the two colliders' materials as they are right now.
const Collider* collider_from(const btCollisionObjectWrapper* w) {
  if (auto* c = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  auto* tag = static_cast<const ObjectTag*>(w->getCollisionObject()->getUserPointer());
  return tag ? tag->single : nullptr;
}

bool on_contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  static const PhysicsMaterial fallback;
  const Collider* a = collider_from(w0);
  const Collider* b = collider_from(w1);
  const PhysicsMaterial& ma = a ? a->material() : fallback;
  const PhysicsMaterial& mb = b ? b->material() : fallback;
  cp.m_combinedFriction =
      combine_material_values(ma.dynamic_friction, ma.friction_combine, mb.dynamic_friction, mb.friction_combine);
  cp.m_combinedRestitution =
      combine_material_values(ma.bounciness, ma.bounce_combine, mb.bounciness, mb.bounce_combine);
  return true;
}

}  // namespace

// The pose of `t` in the frame of `body` (unscaled, but with the body's scale
// applied to the offsets), from the local poses in between, so that it stays
// exactly the same while only the body moves.
Pose relative_pose(const Transform& body, const Transform& t, Vec3* scale_out) {
  if (&t == &body) {
    *scale_out = body.lossy_scale();
    return {};
  }
  std::array<const Transform*, 32> chain{};
  size_t n = 0;
  const Transform* x = &t;
  for (; x && x != &body && n < chain.size(); x = x->parent()) chain[n++] = x;
  if (x != &body) {  // not below the body (or very deep): from world poses
    const Quat inv = glm::inverse(body.rotation());
    *scale_out = t.lossy_scale();
    return {inv * (t.position() - body.position()), inv * t.rotation()};
  }
  Pose p;
  Vec3 s = body.lossy_scale();
  for (size_t i = n; i-- > 0;) {
    const Transform& c = *chain[i];
    p.position += p.rotation * (s * c.local_position());
    p.rotation = p.rotation * c.local_rotation();
    s *= c.local_scale();
  }
  *scale_out = s;
  return p;
}

bool is_identity(const btTransform& t) {
  return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

Pose object_pose(const Transform& t) {
  return {t.position(), t.rotation()};
}

bool effectively_active(const Object& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->object().active_in_hierarchy()) return false;
  return true;
}

bool OverlapFilter3D::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* t0 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
  auto* t1 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
  if (!t0 || !t1) return true;
  if (t0->owner != 0 && t0->owner == t1->owner) return false;  // a body and the triggers it carries
  // Triggers fire whenever a body is on one side; collisions need a dynamic body.
  if (t0->trigger || t1->trigger) return t0->kind != Kind::static_ || t1->kind != Kind::static_;
  return t0->kind == Kind::dynamic || t1->kind == Kind::dynamic;
}

ChangeScope::ChangeScope(World3D& w) : world(w) {
  ++world.change_depth_;
}
ChangeScope::~ChangeScope() {
  if (--world.change_depth_ == 0) world.deliver();
}

// ---------------------------------------------------------------- world

World3D::World3D(Engine& e) : engine(e), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
  layer_rows_.fill(~0u);
  world_.setGravity(to_bt(gravity_));
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  gContactAddedCallback = &on_contact_added;
  // Every overlap is pushed apart by split impulses (Bullet's default does that only for deep
  // ones and pushes shallow ones apart by adding velocity, which makes bounces gain energy).
  world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  colliders_.push_back(nullptr);  // id 0 is never used, so pair keys are never 0
}

World3D::~World3D() {
  // Components normally go before the service; whatever is left lets go of Bullet here.
  for (Joint* j : joints_) {
    if (j->native_) destroy_joint(*j);
    j->world_ = nullptr;
  }
  for (Rigidbody* rb : bodies_) {
    remove_body_from_world(*rb);
    rb->native_.reset();
    rb->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    if (!c) continue;
    if (c->native_ && c->native_->object) world_.removeCollisionObject(c->native_->object.get());
    c->native_.reset();
    c->world_ = nullptr;
  }
  if (gContactAddedCallback == &on_contact_added) gContactAddedCallback = nullptr;
}

void World3D::set_gravity(const Vec3& g) {
  gravity_ = g;
  world_.setGravity(to_bt(g));
  for (Rigidbody* rb : bodies_) {
    apply_body_settings(*rb);
    if (!rb->s_.kinematic) rb->native_->body->activate(true);
  }
}

void World3D::set_sleep_threshold(float speed) {
  sleep_threshold = std::max(0.0f, speed);
  for (Rigidbody* rb : bodies_) rb->native_->body->setSleepingThresholds(sleep_threshold, sleep_threshold);
}

void World3D::set_layers_collide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::warning("physics3d", "layers are 0..31");
    return;
  }
  const uint32_t before_a = layer_rows_[size_t(a)], before_b = layer_rows_[size_t(b)];
  if (collide) {
    layer_rows_[size_t(a)] |= 1u << b;
    layer_rows_[size_t(b)] |= 1u << a;
  } else {
    layer_rows_[size_t(a)] &= ~(1u << b);
    layer_rows_[size_t(b)] &= ~(1u << a);
  }
  if (before_a != layer_rows_[size_t(a)] || before_b != layer_rows_[size_t(b)]) refresh_filters();
}

bool World3D::layers_collide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layer_rows_[size_t(a)] >> b) & 1u;
}

void World3D::refresh_filters() {
  for (Rigidbody* rb : bodies_) {
    remove_body_from_world(*rb);
    add_body_to_world(*rb);
  }
  for (Collider* c : colliders_) {
    if (!c || !c->native_ || !c->native_->object) continue;
    world_.removeCollisionObject(c->native_->object.get());
    const int layer = c->native_->layer;
    world_.addCollisionObject(c->native_->object.get(), int(group_of(layer)), int(mask_of(layer)));
  }
}

// ---------------------------------------------------------------- colliders

Rigidbody* World3D::host_of(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->object().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->detaching_) return rb;
  return nullptr;
}

void World3D::refresh_collider(Collider& c) {
  ChangeScope scope(*this);
  const bool want = c.attached() && !c.detaching_ && c.enabled_ && effectively_active(c.object());
  if (!want) {
    if (c.native_) remove_collider(c);
    return;
  }
  Rigidbody* host = host_of(c);
  if (host && !host->native_) return;  // the body picks its colliders up when it is made
  if (!c.native_) {
    c.native_ = std::make_unique<ColliderNative3D>();
    uint32_t id;
    if (!free_ids_.empty()) {
      id = free_ids_.back();
      free_ids_.pop_back();
    } else {
      id = uint32_t(colliders_.size());
      colliders_.push_back(nullptr);
    }
    colliders_[id] = &c;
    c.native_->id = id;
    ++live_colliders_;
  }
  place(c, host);
}

void World3D::collider_shape_changed(Collider& c) {
  if (!c.native_) return;
  c.native_->shape_dirty = true;
  Rigidbody* host = c.native_->host;
  if (host && host->native_ && c.native_->child_index >= 0) {
    rebuild_body(*host);  // rebuilds the dirty shape with the body out of the world
    return;
  }
  if (!host && c.native_->object) wake_touching(c.native_->object.get());
  place(c, host);
}

void World3D::collider_trigger_changed(Collider& c) {
  ChangeScope scope(*this);
  if (!c.native_) return;
  end_pairs(c);  // what touched it as a solid stops touching it; it comes back as a trigger (or the other way)
  Rigidbody* host = c.native_->host;
  if (!host && c.native_->object) wake_touching(c.native_->object.get());
  unplace(c, true);
  c.native_->shape_dirty = true;
  refresh_collider(c);
}

void World3D::remove_collider(Collider& c) {
  ColliderNative3D& n = *c.native_;
  if (!n.host && n.object) wake_touching(n.object.get());
  end_pairs(c);
  unplace(c, true);
  colliders_[n.id] = nullptr;
  free_ids_.push_back(n.id);
  --live_colliders_;
  c.native_.reset();
}

void World3D::place(Collider& c, Rigidbody* host) {
  ColliderNative3D& n = *c.native_;
  n.parent_seen = c.transform().parent();
  const bool dyn = host && !host->s_.kinematic;
  const Vec3 scale = glm::abs(c.transform().lossy_scale());
  const bool want_child = host && !c.is_trigger_;
  const bool placed = n.host == host && (want_child ? n.child_index >= 0 : n.object != nullptr);
  const bool shape_ok = !n.shape_dirty && n.shape && n.built_scale == scale && n.built_for_dynamic == dyn;
  if (placed && shape_ok) return;
  unplace(c, n.host != host || !want_child);
  if (!shape_ok) build_shape(c, dyn);
  n.host = host;
  if (want_child) {
    host->native_->solids.push_back(&c);
    n.child_index = int(host->native_->solids.size()) - 1;
    rebuild_body(*host);
  } else {
    add_lone_object(c);
  }
}

void World3D::unplace(Collider& c, bool rebuild_host) {
  ColliderNative3D& n = *c.native_;
  Rigidbody* host = n.host;
  if (n.object) {
    world_.removeCollisionObject(n.object.get());
    n.object.reset();
    if (n.static_index != SIZE_MAX) {
      Collider* last = statics_.back();
      statics_[n.static_index] = last;
      last->native_->static_index = n.static_index;
      statics_.pop_back();
      n.static_index = SIZE_MAX;
    }
    if (host && host->native_) std::erase(host->native_->triggers, &c);
  } else if (n.child_index >= 0 && host && host->native_) {
    remove_body_from_world(*host);  // before the shape it uses can change
    std::erase(host->native_->solids, &c);
    n.child_index = -1;
    n.host = nullptr;
    if (rebuild_host) rebuild_body(*host);
  }
  n.child_index = -1;
  n.host = nullptr;
}

void World3D::build_shape(Collider& c, bool for_dynamic) {
  ColliderNative3D& n = *c.native_;
  const Vec3 scale = glm::abs(c.transform().lossy_scale());
  ShapeBuilder3D b(scale, for_dynamic);
  c.build_shape(b);
  if (!b.shape) b.sphere(0.0f);
  // The old shape goes before the triangles it reads.
  n.shape.reset();
  n.mesh.reset();
  n.shape = std::move(b.shape);
  n.mesh = std::move(b.mesh);
  n.mesh_vertices = std::move(b.mesh_vertices);
  n.mesh_indices = std::move(b.mesh_indices);
  n.volume = b.volume;
  n.shape->setUserPointer(&c);
  n.built_scale = scale;
  n.built_for_dynamic = for_dynamic;
  n.shape_dirty = false;
}

btTransform World3D::collider_world_transform(const Collider& c) const {
  const ColliderNative3D& n = *c.native_;
  if (n.host && n.host->native_) {
    const BodyNative3D& bn = *n.host->native_;
    btTransform body = bn.body->getWorldTransform();
    if (!bn.principal_identity) body = body * bn.principal_inv;
    return body * n.local;
  }
  const Transform& t = c.transform();
  return to_bt(t.position() + t.rotation() * (t.lossy_scale() * c.center_), t.rotation());
}

void World3D::add_lone_object(Collider& c) {
  ColliderNative3D& n = *c.native_;
  n.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *n.object;
  o.setCollisionShape(n.shape.get());
  n.tag = {};
  n.tag.single = &c;
  n.tag.trigger = c.is_trigger_;
  int flags = 0;
  if (n.host) {
    BodyNative3D& bn = *n.host->native_;
    n.tag.kind = bn.tag.kind;
    n.tag.owner = bn.tag.owner;
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    bn.triggers.push_back(&c);
    Vec3 s;
    n.relative = relative_pose(n.host->transform(), c.transform(), &s);
    n.relative_scale = s;
    n.on_host_object = &c.object() == &n.host->object();
    if (!n.on_host_object) bn.watch_children = true;
    n.local = to_bt(n.relative.position + n.relative.rotation * (s * c.center_), n.relative.rotation);
  } else {
    n.tag.kind = Kind::static_;
    flags = btCollisionObject::CF_STATIC_OBJECT;
    n.static_index = statics_.size();
    statics_.push_back(&c);
  }
  flags |= c.is_trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  o.setCollisionFlags(flags);
  o.setUserPointer(&n.tag);
  o.setWorldTransform(collider_world_transform(c));
  n.layer = c.object().layer();
  n.cached_matrix = c.transform().local_to_world();
  world_.addCollisionObject(&o, int(group_of(n.layer)), int(mask_of(n.layer)));
  // Lone statics rest; triggers riding on bodies and kinematic ones always look for overlaps.
  o.forceActivationState(n.host ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void World3D::wake_touching(const btCollisionObject* o) {
  const int count = dispatcher_.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
    if (other && !other->isStaticOrKinematicObject()) other->activate(true);
  }
}

}  // namespace engine::detail
