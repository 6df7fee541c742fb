// A fixed step: syncing moved transforms in, kinematic moves and forces at
// every solver step, stepping Bullet, and writing poses back out.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/world3d.h"

namespace engine::detail {

// ---------------------------------------------------------------- stepping

void World3D::sync_body(Rigidbody& rb) {
  BodyNative3D& n = *rb.native_;
  Transform& t = rb.transform();
  const int layer = rb.object().layer();
  // Bullet takes an object's group and mask when it is added, so a new layer means removing and
  // adding it again.
  if (layer != n.layer) {
    n.layer = layer;
    remove_body_from_world(rb);
    add_body_to_world(rb);
  }
  bool rebuild = n.rebuild_pending;
  // write_back stores the matrix it leaves behind, so a difference here means that something else
  // moved the object.
  if (t.local_to_world() != n.cached_matrix) {
    // The scale is baked into the shapes, so a new one needs a rebuild; a mere move is a teleport.
    if (glm::abs(t.lossy_scale()) != n.built_scale)
      rebuild = true;
    else
      teleport_body(rb);
  }
  if (!rebuild && n.watch_children) {
    // Colliders on child objects: moved or turned under the body, or moved to another parent.
    std::vector<Collider*> reparented;
    for (auto* list : {&n.solids, &n.triggers})
      for (Collider* c : *list) {
        const ColliderNative3D& cn = *c->native_;
        // A collider on the body's own object cannot shift against it.
        if (cn.on_host_object) continue;
        if (c->transform().parent() != cn.parent_seen) {
          // Gathered first and refreshed after the loops, as refreshing may change the lists being
          // walked.
          reparented.push_back(c);
          continue;
        }
        Vec3 s;
        const Pose p = relative_pose(t, c->transform(), &s);
        rebuild |= p != cn.relative || s != cn.relative_scale;
      }
    for (Collider* c : reparented)
      if (c->native_) refresh_collider(*c);  // it may belong to another body now
    rebuild |= !reparented.empty();
  }
  if (rebuild) rebuild_body(rb);
  // Keeps the velocity from before the solver changes it in this step.
  if (!rb.s_.kinematic && n.body->isActive()) n.pre_velocity = to_vec(n.body->getLinearVelocity());
}

void World3D::sync_static(Collider& c) {
  ColliderNative3D& n = *c.native_;
  btCollisionObject& o = *n.object;
  const int layer = c.object().layer();
  if (layer != n.layer) {
    n.layer = layer;
    world_.removeCollisionObject(&o);
    world_.addCollisionObject(&o, int(group_of(layer)), int(mask_of(layer)));
  }
  if (c.transform().parent() != n.parent_seen) {
    n.shape_dirty = true;  // re-placed after the loop: it may have come under a body
    return;
  }
  const Mat4& m = c.transform().local_to_world();
  if (m == n.cached_matrix) return;
  wake_touching(&o);  // bodies resting on it must notice
  if (glm::abs(c.transform().lossy_scale()) != n.built_scale) {
    n.shape_dirty = true;  // re-placed after the loop over the statics
    return;
  }
  n.cached_matrix = m;
  o.setWorldTransform(collider_world_transform(c));
  // The broad phase would otherwise go on using the box from the old place.
  world_.updateSingleAabb(&o);
}

void World3D::sync_transforms() {
  ChangeScope scope(*this);
  if (!orphans_.empty()) {
    // The list is taken out first, so that a refresh may add new orphans without disturbing the
    // loop.
    auto orphans = std::move(orphans_);
    orphans_.clear();
    for (auto& h : orphans)
      if (Collider* c = h.get(); c && c->native_) refresh_collider(*c);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) sync_body(*bodies_[i]);
  bool reshape = false;
  for (Collider* c : statics_) {
    sync_static(*c);
    reshape |= c->native_->shape_dirty;
  }
  if (reshape) {
    // Works on a copy, as a refresh may take colliders out of statics_. Each one is checked again,
    // since an earlier refresh may have changed it.
    auto statics = statics_;
    for (Collider* c : statics)
      if (c->native_ && c->native_->shape_dirty) {
        if (!c->native_->object) continue;
        wake_touching(c->native_->object.get());
        refresh_collider(*c);
      }
  }
}

void World3D::prepare_query() {
  // Runs before the bounds update, so that moves made by game code since the last step are seen by
  // the query.
  sync_transforms();
  if (aabbs_stale_) {
    world_.updateAabbs();  // queries between steps see bodies where the last step left them
    aabbs_stale_ = false;
  }
}

// Turns the targets from move_position and move_rotation into motion for this step. Each is
// cleared once read, so a target serves a single step.
void World3D::begin_moves() {
  for (Rigidbody* rb : bodies_) {
    BodyNative3D& n = *rb->native_;
    if (!n.has_move_position && !n.has_move_rotation) continue;
    const Pose now = object_pose(rb->transform());
    // With only one of the two targets set, the other part of the pose stays as it is.
    const Vec3 p = n.has_move_position ? n.target_position : now.position;
    const Quat q = n.has_move_rotation ? n.target_rotation : now.rotation;
    n.has_move_position = n.has_move_rotation = false;
    if (!rb->s_.kinematic) {  // a dynamic body is placed there
      rb->transform().set_position(p);
      rb->transform().set_rotation(q);
      teleport_body(*rb);
      continue;
    }
    n.move_from = n.body->getWorldTransform();
    n.move_to = n.principal_identity ? to_bt(p, q) : to_bt(p, q) * n.principal;
    n.moving = true;
    moving_.push_back(rb);
  }
}

void World3D::apply_substep(int k) {
  // The share of the move done by solver step k: with 4 of them, 0.25, 0.5, 0.75 and 1. Each pose
  // is worked out from the start of the move, so rounding does not build up.
  const btScalar f = btScalar(k) / btScalar(substeps);
  for (Rigidbody* rb : moving_) {
    BodyNative3D& n = *rb->native_;
    btTransform x;
    x.setOrigin(n.move_from.getOrigin().lerp(n.move_to.getOrigin(), f));
    x.setRotation(n.move_from.getRotation().slerp(n.move_to.getRotation(), f));
    n.body->setWorldTransform(x);
    update_riding_triggers(*rb);
  }
  for (auto& h : forced_) {
    Rigidbody* rb = h.get();
    if (!rb || !rb->native_ || rb->s_.kinematic) continue;
    rb->native_->body->applyCentralForce(to_bt(rb->native_->force));
    rb->native_->body->applyTorque(to_bt(rb->native_->torque));
  }
  for (Joint* j : joints_) {
    if (!j->native_ || !j->has_forces()) continue;
    JointNative3D& jn = *j->native_;
    // A joint with no connected body acts against Bullet's fixed body, that is, the world.
    btRigidBody& b = jn.connected ? *jn.connected->native_->body : btTypedConstraint::getFixedBody();
    JointContext3D ctx{*this, *jn.own->native_->body, b, jn, sub_dt_, nullptr};
    j->apply_forces(ctx);
  }
}

// Runs one fixed step: sync transforms in, start moves, run the solver steps, write poses back,
// clear forces, then deliver events. Delivery comes last, so callbacks find the final poses.
void World3D::simulate(float dt) {
  if (in_step_ || delivering_) {
    Log::warning("physics3d", "simulate was called from inside a step or a contact callback; skipped");
    return;
  }
  if (dt <= 0) return;
  // A dt of 0.02 with 4 substeps gives 0.005.
  sub_dt_ = dt / float(std::max(1, substeps));
  // Damping is set for one length of solver step, so it is worked out again only when that length
  // changes.
  if (sub_dt_ != damping_dt_) {
    damping_dt_ = sub_dt_;
    for (Rigidbody* rb : bodies_) apply_damping(*rb, sub_dt_);
  }
  sync_transforms();
  in_step_ = true;
  begin_moves();
  for (Joint* j : joints_)
    if (j->native_ && j->native_->motor_dt != sub_dt_) {
      j->apply_settings();  // motors hold impulses per solver step
      j->native_->motor_dt = sub_dt_;
    }
  ++step_;
  const int n = std::max(1, substeps);
  for (int k = 1; k <= n; ++k) {
    apply_substep(k);
    // With zero as the maximum substep count, Bullet takes exactly one step of this length and
    // keeps no leftover time.
    world_.stepSimulation(sub_dt_, 0, sub_dt_);
    ++substep_;
    // Scanned after every solver step, so a contact that lasts for only one of them is still seen.
    scan_manifolds();
  }
  write_back();
  for (auto& h : forced_)
    if (Rigidbody* rb = h.get(); rb && rb->native_) {
      // A force lasts for one call of simulate; game code adds it again to keep pushing.
      rb->native_->force = rb->native_->torque = Vec3(0.0f);
      rb->native_->force_listed = false;
    }
  forced_.clear();
  moving_.clear();
  aabbs_stale_ = true;
  in_step_ = false;
  build_events();
  deliver();
}

void World3D::write_back() {
  for (Rigidbody* rb : bodies_) {
    BodyNative3D& n = *rb->native_;
    btRigidBody& b = *n.body;
    if (rb->s_.kinematic) {
      if (!n.moving) continue;
      n.moving = false;
      // Sets the exact target, free of the rounding of the interpolation.
      b.setWorldTransform(n.move_to);
    } else {
      if (b.getActivationState() == ISLAND_SLEEPING) {
        // A sleeping body is written once, then left alone until it wakes.
        if (n.sleep_written) continue;  // asleep and already in place
        n.sleep_written = true;
      } else {
        n.sleep_written = false;
      }
      const btScalar max_w = rb->s_.max_angular_velocity;
      const btVector3 w = b.getAngularVelocity();
      // Scales the whole vector, which keeps the axis: a rate of 14 under a limit of 7 is halved.
      if (w.length2() > max_w * max_w) b.setAngularVelocity(w * (max_w / w.length()));
    }
    const btTransform pose = n.principal_identity ? b.getWorldTransform() : b.getWorldTransform() * n.principal_inv;
    Transform& t = rb->transform();
    t.set_position(to_vec(pose.getOrigin()));
    t.set_rotation(to_quat(pose.getRotation()));
    // Read back after the writes, so that the next sync does not take them for a move by game code
    // and teleport the body.
    n.cached_matrix = t.local_to_world();
    if (!n.triggers.empty()) update_riding_triggers(*rb);
  }
}

}  // namespace engine::detail
