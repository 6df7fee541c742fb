// Bodies: making them, building their (compound) shapes and centre of mass,
// their settings, and letting go of them.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics3d/world3d.h"

namespace engine::detail {

// ---------------------------------------------------------------- bodies

void World3D::refresh_body(Rigidbody& rb) {
  ChangeScope scope(*this);
  // A body is wanted only while its component is attached, not on its way out, and on an object
  // that counts as active. Calling this again with nothing changed neither creates nor removes
  // anything.
  const bool want = rb.attached() && !rb.detaching_ && effectively_active(rb.object());
  if (!want) {
    if (rb.native_) remove_body(rb);
    return;
  }
  if (!rb.native_) create_body(rb);
}

// The native record starts with an empty shape and zero inertia, then collects its colliders, and
// a single rebuild_body at the end fills in the real shape, mass, pose and settings.
void World3D::create_body(Rigidbody& rb) {
  auto n = std::make_unique<BodyNative3D>();
  n->id = next_body_id_++;
  n->empty = std::make_unique<btEmptyShape>();
  // No motion state is passed, so poses reach Bullet only through explicit setWorldTransform calls
  // such as those in rebuild_body and teleport_body.
  btRigidBody::btRigidBodyConstructionInfo info(rb.s_.mass, nullptr, n->empty.get(), btVector3(0, 0, 0));
  n->body = std::make_unique<btRigidBody>(info);
  n->tag.kind = rb.s_.kinematic ? Kind::kinematic : Kind::dynamic;
  n->tag.owner = n->id;
  n->tag.body = n.get();
  n->body->setUserPointer(&n->tag);
  // Must be read before the push_back: it is this body's own slot in bodies_, which removal relies
  // on.
  n->index = bodies_.size();
  bodies_.push_back(&rb);
  rb.native_ = std::move(n);

  // While batching is set, rebuild_body only marks itself pending, so adopting ten colliders still
  // costs one rebuild.
  rb.native_->batching = true;
  adopt_colliders(rb, rb.transform(), true);
  rb.native_->batching = false;
  rebuild_body(rb);
  if (!rb.s_.kinematic) {
    rb.native_->body->setLinearVelocity(to_bt(rb.s_.velocity));
    rb.native_->body->setAngularVelocity(to_bt(rb.s_.angular_velocity));
  }
  refresh_joints_of(rb);
}

// Walks down the hierarchy from the body's object and stops at any child with a live Rigidbody of
// its own, since that subtree belongs to the other body. The root skips the test because rb itself
// sits there.
void World3D::adopt_colliders(Rigidbody& rb, Transform& t, bool root) {
  Object& o = t.object();
  if (!root)
    for (const auto& comp : o.components())
      if (auto* other = dynamic_cast<Rigidbody*>(comp.get()); other && !other->detaching_) return;
  for (size_t i = 0; i < o.components().size(); ++i)
    if (auto* c = dynamic_cast<Collider*>(o.components()[i].get())) refresh_collider(*c);
  auto children = t.children();
  for (Transform* child : children) adopt_colliders(rb, *child, false);
}

void World3D::remove_body(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  // Bullet wants constraints gone before their bodies.
  for (Joint* j : joints_)
    if (j->native_ && (j->native_->own == &rb || j->native_->connected == &rb)) destroy_joint(*j);
  remove_body_from_world(rb);
  // Copied because the lists die with the native record, while the colliders are refreshed after
  // that.
  std::vector<Collider*> riders = n.solids;
  for (Collider* c : n.triggers) {
    riders.push_back(c);
    world_.removeCollisionObject(c->native_->object.get());
    c->native_->object.reset();
  }
  for (Collider* c : riders) {
    c->native_->host = nullptr;
    c->native_->child_index = -1;
  }
  n.solids.clear();
  n.triggers.clear();
  // The last body moves into the freed slot and its stored index follows. With five bodies,
  // removing index 1 puts the body from slot 4 into slot 1. If rb is itself the last, the writes
  // change nothing and the pop removes it.
  Rigidbody* last = bodies_.back();
  bodies_[n.index] = last;
  last->native_->index = n.index;
  bodies_.pop_back();
  std::erase_if(forced_, [&rb](const Handle<Rigidbody>& h) { return h.get() == &rb; });
  std::erase(moving_, &rb);
  rb.native_.reset();
  rb.s_.velocity = rb.s_.angular_velocity = Vec3(0.0f);  // the motion ends with the body
  // Each collider becomes static, joins a body further up, or goes.
  for (Collider* c : riders)
    if (c->native_) refresh_collider(*c);
}

void World3D::add_body_to_world(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  if (n.in_world) return;
  // A body without solid colliders is still simulated, but group 0 and mask 0 share no filter bit
  // with anything.
  const bool shapeless = n.solids.empty();
  world_.addRigidBody(n.body.get(), shapeless ? 0 : int(group_of(n.layer)), shapeless ? 0 : int(mask_of(n.layer)));
  n.in_world = true;
}

void World3D::remove_body_from_world(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  if (!n.in_world) return;
  world_.removeRigidBody(n.body.get());
  n.in_world = false;
}

void World3D::rebuild_body(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  // Leaves the body as it is; whoever set batching has to clear it and call again.
  if (n.batching) {
    n.rebuild_pending = true;
    return;
  }
  n.rebuild_pending = false;
  const bool dyn = !rb.s_.kinematic;
  // Bullet reads a mass of zero as immovable, so a dynamic body always keeps a tiny positive mass.
  const float mass = std::max(rb.s_.mass, 1e-6f);
  btRigidBody& b = *n.body;
  // The filter group and mask are fixed when a body is added, so taking it out here and adding it
  // again below is also what applies a changed layer.
  remove_body_from_world(rb);
  Transform& t = rb.transform();

  n.watch_children = false;
  float total_volume = 0;
  for (size_t i = 0; i < n.solids.size(); ++i) {
    Collider& c = *n.solids[i];
    ColliderNative3D& cn = *c.native_;
    const Vec3 scale = glm::abs(c.transform().lossy_scale());
    // A shape is reused unless its geometry, its absolute scale or the kind of body it was built
    // for has changed. Mirroring alone (a scale of -2 instead of 2) does not rebuild it.
    if (cn.shape_dirty || scale != cn.built_scale || cn.built_for_dynamic != dyn) build_shape(c, dyn);
    Vec3 s;
    cn.relative = relative_pose(t, c.transform(), &s);
    cn.relative_scale = s;
    cn.on_host_object = &c.object() == &rb.object();
    // The centre offset is scaled, then rotated, then shifted. With scale 2, centre (1, 0, 0), no
    // rotation and a relative position of (0, 3, 0), the shape lands at (2, 3, 0).
    cn.local = to_bt(cn.relative.position + cn.relative.rotation * (s * c.center_), cn.relative.rotation);
    cn.child_index = int(i);
    if (!cn.on_host_object) n.watch_children = true;
    total_volume += cn.volume;
  }

  btCollisionShape* shape = n.empty.get();
  btVector3 inertia(0, 0, 0);
  btTransform principal = btTransform::getIdentity();
  n.tag.single = n.solids.size() == 1 ? n.solids[0] : nullptr;
  // The body is parked on the empty shape so that it does not point at the old compound when that
  // is freed on the next line.
  b.setCollisionShape(shape);
  n.compound.reset();
  if (n.solids.empty()) {
    // A solid ball has 2/5 of mass times radius squared: with radius 0.5 that is 0.1 times the
    // mass, so 10 kg gives 1 on each axis.
    inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
  } else if (n.solids.size() == 1 && is_identity(n.solids[0]->native_->local)) {
    // A lone collider that sits exactly on the body's frame needs no compound around it.
    shape = n.solids[0]->native_->shape.get();
    if (dyn) shape->calculateLocalInertia(mass, inertia);
  } else {
    n.compound = std::make_unique<btCompoundShape>(true, int(n.solids.size()));
    for (Collider* c : n.solids) n.compound->addChildShape(c->native_->local, c->native_->shape.get());
    if (dyn) {
      // Mass spreads over the colliders by volume; the body turns about their common centre.
      std::vector<btScalar> masses(n.solids.size());
      // With mass 6 and volumes 1 and 2 the shares are 2 and 4. If the volumes add up to zero the
      // mass is split evenly, which avoids a division by zero.
      for (size_t i = 0; i < masses.size(); ++i)
        masses[i] =
            total_volume > 0 ? mass * n.solids[i]->native_->volume / total_volume : mass / btScalar(masses.size());
      n.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      const btTransform inv = principal.inverse();
      // Bullet turns a body about its origin, so the children are moved into the principal frame.
      // Only the last update recalculates the compound's bounds.
      for (size_t i = 0; i < n.solids.size(); ++i)
        n.compound->updateChildTransform(int(i), inv * n.solids[i]->native_->local, i + 1 == n.solids.size());
    }
    shape = n.compound.get();
  }
  // Compared before n.principal is overwritten; the result decides at the end whether the joints
  // need refreshing.
  const bool principal_changed = !(principal == n.principal);
  n.principal = principal;
  n.principal_inv = principal.inverse();
  n.principal_identity = is_identity(principal);

  b.setCollisionShape(shape);
  b.setMassProps(dyn ? mass : 0, dyn ? inertia : btVector3(0, 0, 0));
  int flags = (b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (!dyn) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);
  b.updateInertiaTensor();
  n.tag.kind = dyn ? Kind::dynamic : Kind::kinematic;
  const Pose pose = object_pose(t);
  // The Bullet body sits at the centre of mass, not at the object's origin. An unrotated object at
  // x = 10 with its centre 1 to the right gives a body at x = 11.
  const btTransform world =
      n.principal_identity ? to_bt(pose.position, pose.rotation) : to_bt(pose.position, pose.rotation) * principal;
  b.setWorldTransform(world);
  b.setInterpolationWorldTransform(world);
  n.cached_matrix = t.local_to_world();
  n.built_scale = glm::abs(t.lossy_scale());
  n.layer = rb.object().layer();
  add_body_to_world(rb);
  // Has to follow the adding, because Bullet gives a dynamic body the world's gravity at that
  // point unless its flag forbids it.
  apply_body_settings(rb);
  if (dyn) b.activate(true);

  // Riding triggers follow the new frame (and the new kind).
  auto triggers = n.triggers;
  // Runs over a copy, so place() may change n.triggers during the loop.
  for (Collider* c : triggers) {
    ColliderNative3D& cn = *c->native_;
    const Vec3 scale = glm::abs(c->transform().lossy_scale());
    if (cn.tag.kind != n.tag.kind || scale != cn.built_scale) {
      cn.shape_dirty = true;
      place(*c, &rb);
      continue;
    }
    Vec3 s;
    cn.relative = relative_pose(t, c->transform(), &s);
    cn.relative_scale = s;
    cn.on_host_object = &c->object() == &rb.object();
    if (!cn.on_host_object) n.watch_children = true;
    cn.local = to_bt(cn.relative.position + cn.relative.rotation * (s * c->center_), cn.relative.rotation);
  }
  update_riding_triggers(rb);
  // Another principal frame shifts the body's origin and axes under the joints, so they are
  // refreshed against the new one.
  if (principal_changed) {
    ++n.version;
    refresh_joints_of(rb);
  }
}

void World3D::update_riding_triggers(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  if (n.triggers.empty()) return;
  btTransform body = n.body->getWorldTransform();
  // Undoes the centre of mass offset to get back to the object's frame, in which each trigger's
  // local pose is expressed.
  if (!n.principal_identity) body = body * n.principal_inv;
  for (Collider* c : n.triggers) {
    btCollisionObject& o = *c->native_->object;
    o.setWorldTransform(body * c->native_->local);
    world_.updateSingleAabb(&o);
  }
}

void World3D::apply_damping(Rigidbody& rb, float dt) {
  // Such engines scale velocity by 1 / (1 + dt * drag) per step; Bullet by (1 - damping)^dt.
  auto bullet_damping = [dt](float drag) {
    // Also keeps 1 / dt below from dividing by zero.
    if (drag <= 0 || dt <= 0) return 0.0f;
    const float per_step = 1.0f / (1.0f + dt * drag);
    // With drag 1 and dt 0.02, per_step is about 0.980 and its 50th power about 0.371, so damping
    // is about 0.629. Bullet then raises 0.371 to the power 0.02 and gets 0.980 back. The result
    // depends on dt and must be recomputed when the step length changes.
    return std::clamp(1.0f - std::pow(per_step, 1.0f / dt), 0.0f, 1.0f);
  };
  rb.native_->body->setDamping(bullet_damping(rb.s_.drag), bullet_damping(rb.s_.angular_drag));
}

void World3D::apply_body_settings(Rigidbody& rb) {
  if (!rb.native_) return;
  BodyNative3D& n = *rb.native_;
  btRigidBody& b = *n.body;
  const uint32_t k = rb.s_.constraints;
  // A factor of 0 cancels motion on that axis and 1 leaves it alone.
  auto free_axis = [k](uint32_t bit) { return (k & bit) ? 0.0f : 1.0f; };
  b.setLinearFactor(btVector3(free_axis(RigidbodyConstraints::freeze_position_x),
                              free_axis(RigidbodyConstraints::freeze_position_y),
                              free_axis(RigidbodyConstraints::freeze_position_z)));
  b.setAngularFactor(btVector3(free_axis(RigidbodyConstraints::freeze_rotation_x),
                               free_axis(RigidbodyConstraints::freeze_rotation_y),
                               free_axis(RigidbodyConstraints::freeze_rotation_z)));
  if (!rb.s_.kinematic && rb.s_.use_gravity) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(to_bt(gravity_));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  apply_damping(rb, sub_dt_);
  b.setSleepingThresholds(sleep_threshold, sleep_threshold);
  // Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION, hence the forced calls.
  // The state is reset only when it was that one, so a sleeping body stays asleep.
  if (rb.s_.kinematic || !rb.s_.sleeping_allowed)
    b.forceActivationState(DISABLE_DEACTIVATION);
  else if (b.getActivationState() == DISABLE_DEACTIVATION)
    b.forceActivationState(ACTIVE_TAG);
  if (rb.s_.detection == CollisionDetection::continuous && b.getCollisionShape()) {
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Bounds of 2 by 1 by 4 give a smallest half extent of 0.5, so a threshold of 0.25 and a swept
    // radius of 0.4. The floor keeps a flat shape from producing a threshold of 0, which would
    // turn the sweep off.
    const btScalar smallest = std::max(btScalar(1e-3), half[half.minAxis()]);
    b.setCcdMotionThreshold(smallest * 0.5f);
    b.setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    b.setCcdMotionThreshold(0);
  }
}

void World3D::set_kinematic(Rigidbody& rb) {
  if (!rb.native_) return;
  btRigidBody& b = *rb.native_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  // Drops pending move targets along with the velocity, so nothing from the former mode carries
  // over. The rebuild reads the new mode from rb.s_.kinematic, which must be set by then.
  rb.native_->has_move_position = rb.native_->has_move_rotation = false;
  rebuild_body(rb);
}

void World3D::teleport_body(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  Transform& t = rb.transform();
  // The target is whatever the transform holds now, so it must be moved first. Velocities are left
  // as they are.
  const Pose pose = object_pose(t);
  btTransform world = to_bt(pose.position, pose.rotation);
  if (!n.principal_identity) world = world * n.principal;
  n.body->setWorldTransform(world);
  n.body->setInterpolationWorldTransform(world);
  if (!rb.s_.kinematic) n.body->activate(true);
  if (n.in_world && n.body->getBroadphaseHandle()) world_.updateSingleAabb(n.body.get());
  n.cached_matrix = t.local_to_world();
  update_riding_triggers(rb);
}

void World3D::add_force(Rigidbody& rb, const Vec3& force, const Vec3& torque) {
  BodyNative3D& n = *rb.native_;
  // Forces add up in the native record rather than in Bullet: two calls with 1 and 2 on x leave 3.
  // The flag keeps the body from being listed twice.
  n.force += force;
  n.torque += torque;
  if (!n.force_listed) {
    n.force_listed = true;
    forced_.emplace_back(&rb);
  }
  n.body->activate(true);
}

// ---------------------------------------------------------------- components gone without a detach

void World3D::drop_collider(Collider& c) {
  ColliderNative3D& n = *c.native_;
  // Goes from the end down, so a removal does not disturb the lower indices still to be visited.
  for (size_t i = pairs_.size(); i-- > 0;)
    if (pairs_[i].a == n.id || pairs_[i].b == n.id) remove_pair(i);
  Rigidbody* host = n.host;
  if (n.object) {
    world_.removeCollisionObject(n.object.get());
    // SIZE_MAX marks an object that is not in statics_; the others leave that list by the same
    // swap with the last entry as bodies do.
    if (n.static_index != SIZE_MAX) {
      Collider* last = statics_.back();
      statics_[n.static_index] = last;
      last->native_->static_index = n.static_index;
      statics_.pop_back();
    }
    if (host && host->native_) std::erase(host->native_->triggers, &c);
  } else if (n.child_index >= 0 && host && host->native_) {
    // The body's shape still refers to the collider's shape, which is freed below, so the body
    // stays out of the world until it is rebuilt.
    remove_body_from_world(*host);
    std::erase(host->native_->solids, &c);
    host->native_->rebuild_pending = true;  // rebuilt at the next sync
  }
  colliders_[n.id] = nullptr;
  // The id can be handed out again from here on, which is why the pairs naming it had to go first.
  free_ids_.push_back(n.id);
  --live_colliders_;
  c.native_.reset();
}

// Frees the body like remove_body, but the colliders are queued in orphans_ instead of being
// refreshed on the spot.
void World3D::drop_body(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  for (Joint* j : joints_)
    if (j->native_ && (j->native_->own == &rb || j->native_->connected == &rb)) destroy_joint(*j);
  remove_body_from_world(rb);
  for (Collider* c : n.triggers) {
    world_.removeCollisionObject(c->native_->object.get());
    c->native_->object.reset();
  }
  for (Collider* c : n.solids) c->native_->child_index = -1;
  for (auto* list : {&n.solids, &n.triggers})
    for (Collider* c : *list) {
      // Cleared before the native record is freed, so no collider keeps a pointer to a body that
      // is gone.
      c->native_->host = nullptr;
      orphans_.emplace_back(c);
    }
  Rigidbody* last = bodies_.back();
  bodies_[n.index] = last;
  last->native_->index = n.index;
  bodies_.pop_back();
  std::erase_if(forced_, [&rb](const Handle<Rigidbody>& h) { return h.get() == &rb; });
  std::erase(moving_, &rb);
  rb.native_.reset();
}

}  // namespace engine::detail
