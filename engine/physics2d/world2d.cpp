/*
 * Owns the Box2D world and ties it to rigid bodies, colliders and joints. A step reads changed
 * transforms into the bodies, turns queued moves into velocities, runs Box2D, writes the poses
 * back and then delivers contacts. bodies_ has one entry per rigid body and per collider without
 * one, with the pose last seen, so that changes by game code can be told from the world's own
 * writes. Colliders are built onto the nearest live body above them, or onto a static body of
 * their own. Joints stay registered while a body they need is missing and are created once it
 * appears.
 */
#include "engine/physics2d/world2d.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/shape_builder2d.h"

namespace engine::detail {

namespace {

// Fills the gap with the last element, so the order of the list is not kept. A value that is not
// in it is ignored.
template <class T>
void erase_value(std::vector<T*>& v, T* x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it != v.end()) {
    *it = v.back();
    v.pop_back();
  }
}

// Scales worked out through parents carry rounding noise, which would rebuild shapes for nothing.
// The tolerance grows with the size: at scale 100 it is 0.001.
bool close_scale(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  const float tol = 1e-5f * std::max(1.0f, std::max(std::abs(a.x), std::max(std::abs(a.y), std::abs(a.z))));
  return d.x <= tol && d.y <= tol && d.z <= tol;
}

// The transform's pose as the sync compares it: local for roots, world otherwise.
void capture_pose(BodySync& s) {
  const Transform& t = *s.transform;
  if (!t.parent()) {
    s.position = t.local_position();
    s.rotation = t.local_rotation();
    s.scale = t.local_scale();
  } else {
    s.position = t.position();
    s.rotation = t.rotation();
    s.scale = t.lossy_scale();
  }
}

// Writes a body pose into the transform (keeping z and any tilt) and records it.
void write_pose(BodySync& s, const b2Vec2& p, float angle) {
  Transform& t = *s.transform;
  if (!t.parent()) {
    // Only the parts that differ are written. The angle is compared with the one last written, as
    // the transform itself holds a full 3D rotation.
    const Vec3& lp = t.local_position();
    if (lp.x != p.x || lp.y != p.y) t.set_local_position(Vec3(p.x, p.y, lp.z));
    if (angle != s.angle) t.set_local_rotation(turned_about_z(t.local_rotation(), angle, s.angle));
  } else {
    const Vec3 wp = t.position();
    if (wp.x != p.x || wp.y != p.y) t.set_position(Vec3(p.x, p.y, wp.z));
    if (angle != s.angle) t.set_rotation(turned_about_z(t.rotation(), angle, s.angle));
  }
  s.angle = angle;
  // Read back from the transform, so that the next check_sync does not take this write for a move
  // by game code.
  capture_pose(s);
}

Mat4 local_matrix(const Transform& t) {
  return glm::translate(Mat4(1.0f), t.local_position()) * glm::toMat4(t.local_rotation()) *
         glm::scale(Mat4(1.0f), t.local_scale());
}

}  // namespace

// The direction in which the turned x axis points, seen along z. If that axis points almost
// straight along z it has no direction there, and the y axis is used: at 90 degrees it is (-1, 0),
// and atan2(1, 0) gives 90 again.
float z_angle(const Quat& q) {
  const Vec3 x = q * Vec3(1, 0, 0);
  if (x.x * x.x + x.y * x.y > 1e-10f) return std::atan2(x.y, x.x);
  const Vec3 y = q * Vec3(0, 1, 0);
  return std::atan2(-y.x, y.y);
}

Quat turned_about_z(const Quat& q, float new_angle, float old_angle) {
  // Without tilt the rotation is made from the new angle alone, so rounding does not pile up over
  // many steps.
  if (std::abs(q.x) < 1e-6f && std::abs(q.y) < 1e-6f) {
    const float h = new_angle * 0.5f;
    return Quat(std::cos(h), 0, 0, std::sin(h));
  }
  // With tilt, only the difference is applied, about the world's z axis, which leaves the tilt as
  // it was.
  return glm::angleAxis(new_angle - old_angle, Vec3(0, 0, 1)) * q;
}

Pose2D pose_of(const Transform& t) {
  const Vec3 p = t.position();
  return {b2Vec2(p.x, p.y), z_angle(t.rotation())};
}

// ---------------------------------------------------------------- world

World2D::World2D(Physics2D& service, Engine& engine) : service_(service), engine_(engine), world_(b2Vec2(0, -9.81f)) {
  world_.SetContactListener(this);
  world_.SetContactFilter(this);
  world_.SetDestructionListener(this);
  b2BodyDef d;
  // A default definition makes a static body at the origin. It has no shapes and serves as the
  // fixed end of constraints and of joints with no other body.
  ground_ = world_.CreateBody(&d);
  for (auto& m : layer_masks_) m = ~0u;
}

World2D::~World2D() {
  // Components normally go before the service; any left forget their native parts.
  for (auto& s : bodies_) {
    // A listed rigid body still has its native part, as destroy_body removes the entry before
    // freeing it.
    if (s.rigidbody) {
      for (Collider2D* c : s.rigidbody->native_->colliders) {
        c->native_.reset();
        c->world_ = nullptr;
      }
      s.rigidbody->native_.reset();
      s.rigidbody->world_ = nullptr;
    } else if (s.collider) {
      s.collider->native_.reset();
      s.collider->world_ = nullptr;
    }
  }
  // A collider can have lost its native part and still be in a contact pair, so the loop above may
  // have missed it.
  for (const ContactPair& p : contacts_.pairs()) {
    p.a->world_ = nullptr;
    p.b->world_ = nullptr;
  }
  for (Joint2D* j : joints_) {
    j->native_.reset();
    j->world_ = nullptr;
    j->registered_ = false;
  }
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
}

bool World2D::really_active(const Object& o) {
  if (o.is_template()) return false;
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->object().active_in_hierarchy()) return false;
  return true;
}

// The order matters: moves must aim from the synced poses, and contacts come last so that
// listeners see transforms already written. stepping_ stays set until they are delivered, so a
// listener cannot start another step.
void World2D::simulate(float dt, int velocity_iterations, int position_iterations) {
  if (stepping_) {
    Log::warning("physics2d", "simulate was called from inside a step; ignored");
    return;
  }
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  stepping_ = true;
  ++step_;
  sync_transforms();
  apply_moves(dt);
  world_.Step(dt, velocity_iterations, position_iterations);
  last_dt_ = dt;
  finish_moves();
  write_back();
  scan_kinematic_triggers();
  contacts_.deliver_step(step_);
  stepping_ = false;
}

void World2D::wake_all() {
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
}

// ---------------------------------------------------------------- transform sync

int32_t World2D::add_sync(BodySync s) {
  // s.index points to the owner's copy of the slot number, which remove_sync uses to keep it right
  // when entries move.
  const auto i = int32_t(bodies_.size());
  *s.index = i;
  // May move the whole array, so a reference to an entry must not be held across a call to
  // add_sync.
  bodies_.push_back(s);
  return i;
}

void World2D::remove_sync(int32_t i) {
  if (i < 0 || size_t(i) >= bodies_.size()) return;
  *bodies_[size_t(i)].index = -1;
  // The last entry moves into the gap and its owner is told: with five entries, removing number 1
  // moves number 4 there.
  if (size_t(i) + 1 != bodies_.size()) {
    bodies_[size_t(i)] = bodies_.back();
    *bodies_[size_t(i)].index = i;
  }
  bodies_.pop_back();
}

void World2D::sync_transforms() {
  for (size_t i = 0; i < bodies_.size(); ++i) check_sync(bodies_[i]);
  for (Collider2D* c : child_colliders_) {
    ColliderNative2D& n = *c->native_;
    // Fixtures of a child are fixed in the host's space, so when the child moves against its host
    // they have to be built again.
    if (relative_matrix(c->transform(), n.host->transform()) != n.relative) refixture(*c);
  }
  // A shared material can be edited without a call to the collider, so its values are compared
  // with those last applied.
  for (Collider2D* c : shared_material_colliders_)
    if (c->material() != c->native_->applied) apply_material(*c);
}

void World2D::check_sync(BodySync& s) {
  const Transform& t = *s.transform;
  bool moved, scaled;
  if (!t.parent()) {
    moved = t.local_position() != s.position || t.local_rotation() != s.rotation;
    scaled = t.local_scale() != s.scale;
  } else {
    moved = t.position() != s.position || t.rotation() != s.rotation;
    scaled = !close_scale(t.lossy_scale(), s.scale);
  }
  const int layer = t.object().layer();
  if (layer != s.layer) layer_changed(s, layer);
  // scale_changed captures the whole pose, position included. moved was worked out before that, so
  // a move made together with a scaling is not lost.
  if (scaled) scale_changed(s);
  if (!moved) return;
  const Pose2D p = pose_of(t);
  s.body->SetTransform(p.p, p.angle);
  s.angle = p.angle;
  capture_pose(s);
  // Makes write_back handle this body once more, even if it falls asleep during the step.
  s.was_awake = true;
  if (s.body->GetType() != b2_staticBody)
    s.body->SetAwake(true);
  else
    wake_around(*s.body);
  // The joint that freezes the axes is still anchored at the old place and would pull the body
  // back; this makes a new one.
  if (s.rigidbody && (s.rigidbody->s_.constraints & freeze_position) != 0) apply_constraints(*s.rigidbody);
}

void World2D::layer_changed(BodySync& s, int layer) {
  s.layer = layer;
  const Object& o = s.transform->object();
  auto refilter = [&](Collider2D& c) {
    // A body can carry colliders of child objects, which have layers of their own and must not
    // take this one.
    if (&c.object() != &o) return;
    c.layer_ = layer;
    // Has Box2D ask ShouldCollide again for existing contacts, now with the new layer.
    for (b2Fixture* f : c.native_->fixtures) f->Refilter();
  };
  if (s.rigidbody)
    for (Collider2D* c : s.rigidbody->native_->colliders) refilter(*c);
  else if (s.collider)
    refilter(*s.collider);
}

// Box2D shapes have no scale of their own; it is built into their points, so they must be made
// again.
void World2D::scale_changed(BodySync& s) {
  capture_pose(s);
  if (s.rigidbody) {
    for (Collider2D* c : s.rigidbody->native_->colliders) refixture(*c);
  } else if (s.collider) {
    refixture(*s.collider);
  }
}

// Bodies at rest do not notice a static body arriving or leaving; wake them.
void World2D::wake_around(b2Body& body) {
  for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
  struct Waker : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody() != self) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = &body;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < proxy_count(f); ++i) world_.QueryAABB(&waker, f->GetAABB(i));
}

void World2D::write_back() {
  for (BodySync& s : bodies_) {
    if (!s.rigidbody) continue;
    b2Body* b = s.body;
    if (b->GetType() == b2_staticBody) continue;
    const bool awake = b->IsAwake();
    if (!awake && !s.was_awake) continue;  // a sleeping body has not moved since it was last written
    // The step in which a body falls asleep is still written, because was_awake held the state
    // from before; after that it is skipped.
    s.was_awake = awake;
    write_pose(s, b->GetPosition(), b->GetAngle());
  }
}

// ---------------------------------------------------------------- kinematic moves

void World2D::request_move(Rigidbody2D& rb) {
  BodyNative2D& n = *rb.native_;
  // A body asked both to move and to rotate is listed once, and apply_moves looks at the two
  // flags.
  if (!n.in_movers) {
    n.in_movers = true;
    movers_.push_back(&rb);
  }
}

void World2D::apply_moves(float dt) {
  for (size_t i = 0; i < movers_.size(); ++i) {
    Rigidbody2D* rb = movers_[i];
    BodyNative2D& n = *rb->native_;
    b2Body* b = n.body;
    // Without a requested rotation the present angle is the target, so the centre below is worked
    // out for an unturned body.
    const float target_angle = n.rotate_pending ? n.rotate_target : b->GetAngle();
    if (b->GetType() == b2_staticBody) {
      const b2Vec2 p = n.move_pending ? n.move_target : b->GetPosition();
      // Cleared so that finish_moves does not restore velocities that were not saved. in_movers
      // stays set until then.
      n.move_pending = n.rotate_pending = false;
      teleport(*rb, p, target_angle);
      continue;
    }
    n.saved_velocity = b->GetLinearVelocity();
    n.saved_angular = b->GetAngularVelocity();
    // The step first adds gravity and applies drag, then moves by the velocity:
    // aim so that the body lands on the target all the same.
    const float h = dt;
    const bool dynamic = b->GetType() == b2_dynamicBody;
    if (n.move_pending) {
      // The solver moves the centre of mass; aim it where the target puts it.
      const b2Vec2 center = n.move_target + b2Mul(b2Rot(target_angle), b->GetLocalCenter());
      b2Vec2 v = (1.0f / h) * (center - b->GetWorldCenter());
      // Undoes what Box2D does first, v = (v + h * g) / (1 + h * drag). To stay in place with h =
      // 0.02, no drag and gravity -9.81, v is set to +0.1962, and gravity takes exactly that away.
      if (dynamic) v = (1.0f + h * b->GetLinearDamping()) * v - (h * b->GetGravityScale()) * world_.GetGravity();
      b->SetLinearVelocity(v);
    }
    if (n.rotate_pending) {
      float w = (target_angle - b->GetAngle()) / h;
      // The same for drag on the spin; gravity has no part in it.
      if (dynamic) w *= 1.0f + h * b->GetAngularDamping();
      b->SetAngularVelocity(w);
    }
    // A sleeping body is left out of the step and would not reach its target.
    b->SetAwake(true);
  }
}

// Puts back the velocities from before the move, so the body does not fly on at the speed used to
// reach the target. A part that was not requested keeps what the step gave it.
void World2D::finish_moves() {
  for (Rigidbody2D* rb : movers_) {
    BodyNative2D& n = *rb->native_;
    if (n.move_pending) n.body->SetLinearVelocity(n.saved_velocity);
    if (n.rotate_pending) n.body->SetAngularVelocity(n.saved_angular);
    n.move_pending = n.rotate_pending = false;
    n.in_movers = false;
  }
  movers_.clear();
}

void World2D::teleport(Rigidbody2D& rb, b2Vec2 p, float angle) {
  BodyNative2D& n = *rb.native_;
  n.body->SetTransform(p, angle);
  if (n.body->GetType() != b2_staticBody)
    n.body->SetAwake(true);
  else
    wake_around(*n.body);
  if (n.sync_index >= 0) {
    BodySync& s = bodies_[size_t(n.sync_index)];
    // The transform follows at once, without waiting for a step, and the recorded pose keeps the
    // next sync from teleporting again.
    write_pose(s, p, angle);
    s.was_awake = true;
  }
  // Frozen axes are anchored to a point in the world, so the anchor has to move along.
  if ((rb.s_.constraints & freeze_position) != 0) apply_constraints(rb);
}

// ---------------------------------------------------------------- bodies

void World2D::refresh_body(Rigidbody2D& rb, bool want) {
  // Nothing to do when the body is already in the wanted state, so callers may ask as often as
  // they like.
  if (want == (rb.native_ != nullptr)) return;
  if (!want) {
    destroy_body(rb, true);
    return;
  }
  const auto& s = rb.s_;
  Transform& t = rb.transform();
  const Pose2D pose = pose_of(t);
  b2BodyDef d;
  d.type = to_b2(s.type);
  d.position = pose.p;
  d.angle = pose.angle;
  d.linearVelocity = to_b2(s.velocity);
  d.angularVelocity = s.angular_velocity * deg_to_rad;
  d.linearDamping = s.linear_drag;
  d.angularDamping = s.angular_drag;
  d.gravityScale = s.gravity_scale;
  d.fixedRotation = (s.constraints & freeze_rotation) != 0;
  d.bullet = s.detection == CollisionDetection2D::continuous;
  d.allowSleep = s.sleeping_allowed;
  d.enabled = s.simulated;
  d.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  auto n = std::make_unique<BodyNative2D>();
  n->body = world_.CreateBody(&d);
  // The start velocities are used up here. From now on the live body holds them, and a body
  // created again later starts at rest unless new ones are set.
  rb.s_.velocity = Vec2(0.0f);
  rb.s_.angular_velocity = 0;
  BodyNative2D* raw = n.get();
  // Has to be in place before colliders are built, as nearest_body passes over a rigid body
  // without a native part.
  rb.native_ = std::move(n);
  rb.world_ = this;

  BodySync sync;
  sync.body = raw->body;
  sync.transform = &t;
  sync.rigidbody = &rb;
  // Points into the heap object, so it stays valid although the unique_ptr was moved.
  sync.index = &raw->sync_index;
  sync.angle = pose.angle;
  sync.layer = rb.object().layer();
  capture_pose(sync);
  add_sync(sync);
  if (s.type == BodyType2D::kinematic) kinematic_.push_back(&rb);

  // Colliders here and below that have no nearer body move onto this one.
  for (Collider2D* c : rb.object().get_components_in_children<Collider2D>(true)) {
    if (!c->enabled_ || !really_active(c->object()) || nearest_body(*c) != &rb) continue;
    // The collider was on a static body of its own or on a body further up, and has to leave that
    // first.
    if (c->native_) unbuild_collider(*c, false);
    build_collider(*c);
  }
  apply_mass(rb);
  // After apply_mass, because the anchor of frozen axes is the centre of mass.
  apply_constraints(rb);
  // Joints that were waiting for this body can be created now.
  joints_for(rb);
}

void World2D::destroy_body(Rigidbody2D& rb, bool rehome_colliders) {
  BodyNative2D& n = *rb.native_;
  // A copy, because unbuild_collider takes entries out of the original list; it is also needed for
  // building them again below.
  std::vector<Collider2D*> colliders = n.colliders;
  for (Collider2D* c : colliders) unbuild_collider(*c, false);
  if (n.constraint) {
    world_.DestroyJoint(n.constraint);
    n.constraint = nullptr;
  }
  if (n.in_movers) erase_value(movers_, &rb);
  erase_value(kinematic_, &rb);
  // Must come before native_ is freed, since the entry's index points into it.
  remove_sync(n.sync_index);
  world_.DestroyBody(n.body);  // joints on it say goodbye and wait for it to come back
  // From here nearest_body no longer finds this rigid body, so the colliders below cannot land on
  // it again.
  rb.native_.reset();
  if (!rehome_colliders) return;
  // Colliders that stay active fall back to a body further up, or become static.
  for (Collider2D* c : colliders)
    if (c->enabled_ && !c->native_ && really_active(c->object())) build_collider(*c);
}

void World2D::apply_body_type(Rigidbody2D& rb) {
  BodyNative2D& n = *rb.native_;
  const BodyType2D type = rb.s_.type;
  n.body->SetType(to_b2(type));
  // Taken out first in any case, so the body cannot be listed twice.
  erase_value(kinematic_, &rb);
  if (type == BodyType2D::kinematic) kinematic_.push_back(&rb);
  // SetType makes Box2D work out the mass from the densities, so the set mass has to be applied
  // again.
  apply_mass(rb);
  if (type != BodyType2D::static_) n.body->SetAwake(true);
  // Ensures that a body that was static has its pose written after the next step.
  if (n.sync_index >= 0) bodies_[size_t(n.sync_index)].was_awake = true;
}

void World2D::apply_mass(Rigidbody2D& rb) {
  b2Body* b = rb.native_->body;
  // Box2D gives mass only to dynamic bodies; the setting waits in s_ until the type changes.
  if (b->GetType() != b2_dynamicBody) return;
  if (rb.s_.auto_mass) {
    b->ResetMassData();
    return;
  }
  // Keep the shape of the mass (centre, inertia) from the densities, scaled to the set mass.
  float m0 = 0, i0 = 0;
  b2Vec2 weighted(0, 0);
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    b2MassData md;
    f->GetMassData(&md);
    m0 += md.mass;
    weighted += md.mass * md.center;
    // Each shape's inertia is given about the body's origin, so the values can simply be added.
    i0 += md.I;
  }
  b2MassData data;
  data.mass = std::max(rb.s_.mass, 1e-6f);
  if (m0 > 0) {
    data.center = (1.0f / m0) * weighted;
    const float about_center = i0 - m0 * b2Dot(data.center, data.center);
    // Inertia is scaled about the centre and then moved back to the origin, where Box2D wants it.
    // With densities giving mass 2, centre (1, 0) and inertia 3, about_center is 3 - 2 = 1; a set
    // mass of 4 gives 1 * 2 + 4 * 1 = 6.
    data.I = about_center * (data.mass / m0) + data.mass * b2Dot(data.center, data.center);
  } else {
    data.center.SetZero();
    // With no weighted shape there is no inertia, and Box2D then does not turn the body under
    // torque.
    data.I = 0;
  }
  b->SetMassData(&data);
}

void World2D::apply_constraints(Rigidbody2D& rb) {
  BodyNative2D& n = *rb.native_;
  b2Body* b = n.body;
  // The old joint always goes first, so calling this again anchors the frozen axes at the body's
  // present place.
  if (n.constraint) {
    world_.DestroyJoint(n.constraint);
    n.constraint = nullptr;
  }
  const uint32_t flags = rb.s_.constraints;
  const bool fixed = (flags & freeze_rotation) != 0;
  if (b->IsFixedRotation() != fixed) {
    b->SetFixedRotation(fixed);
    // SetFixedRotation resets the mass from the densities, which would lose the set mass. The
    // centre read below also depends on it.
    apply_mass(rb);
  }
  const bool fx = (flags & freeze_position_x) != 0, fy = (flags & freeze_position_y) != 0;
  if (!fx && !fy) return;
  // Frozen axes are a joint to the world's anchor body at the body's centre.
  const b2Vec2 at = b->GetWorldCenter();
  // A revolute joint pins the point but lets the body turn; frozen rotation is dealt with by the
  // fixed rotation above.
  if (fx && fy) {
    b2RevoluteJointDef d;
    d.Initialize(ground_, b, at);
    n.constraint = world_.CreateJoint(&d);
  } else {
    // With x frozen the body may slide along y, and the other way round.
    const b2Vec2 free_axis = fx ? b2Vec2(0, 1) : b2Vec2(1, 0);
    if (fixed) {
      // A prismatic joint also holds the angle, so it only suits a body whose rotation is frozen.
      b2PrismaticJointDef d;
      d.Initialize(ground_, b, at, free_axis);
      n.constraint = world_.CreateJoint(&d);
    } else {
      // A wheel joint keeps the body on the line and lets it turn. Zero stiffness and damping
      // switch its spring off, so the free axis stays free.
      b2WheelJointDef d;
      d.Initialize(ground_, b, at, free_axis);
      d.stiffness = 0;
      d.damping = 0;
      n.constraint = world_.CreateJoint(&d);
    }
  }
}

// Starts at the collider's own object and goes up. A rigid body without a native part, such as an
// inactive one, is passed over in favour of one further up.
Rigidbody2D* World2D::nearest_body(const Collider2D& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (auto* rb = t->object().get_component<Rigidbody2D>(); rb && rb->native_) return rb;
  return nullptr;
}

// ---------------------------------------------------------------- colliders

void World2D::refresh_collider(Collider2D& c, bool want) {
  if (want) {
    if (!c.native_) build_collider(c);
    return;
  }
  remove_collider(c);
}

void World2D::remove_collider(Collider2D& c) {
  // Read before unbuild_collider frees the native part, as the contact tracker is still given the
  // former host.
  Rigidbody2D* host = c.native_ ? c.native_->host : nullptr;
  if (c.native_) unbuild_collider(c, true);
  if (c.pair_count_ == 0) return;
  ++c.removal_epoch_;
  contacts_.remove_collider(c, host);
}

void World2D::discard_collider(Collider2D& c) {
  if (c.native_) unbuild_collider(c, true);
  contacts_.forget_collider(c);
}

void World2D::build_collider(Collider2D& c) {
  Rigidbody2D* host = nearest_body(c);
  auto n = std::make_unique<ColliderNative2D>();
  if (host) {
    n->host = host;
    n->body = host->native_->body;
    n->child = &host->object() != &c.object();
  } else {
    // No body above: the collider gets a static body of its own at its transform.
    const Pose2D pose = pose_of(c.transform());
    b2BodyDef d;
    d.type = b2_staticBody;
    d.position = pose.p;
    d.angle = pose.angle;
    n->body = world_.CreateBody(&d);
  }
  // Stored before create_fixtures, which works on c.native_.
  c.native_ = std::move(n);
  c.world_ = this;
  c.layer_ = c.object().layer();
  create_fixtures(c);
  ColliderNative2D& nn = *c.native_;
  if (host) {
    host->native_->colliders.push_back(&c);
    // Adding a fixture with density makes Box2D reset the mass, so the setting is applied again.
    apply_mass(*host);
    if (nn.child) {
      // The placement these fixtures were built for; sync_transforms compares against it at each
      // step.
      nn.relative = relative_matrix(c.transform(), host->transform());
      child_colliders_.push_back(&c);
    }
  } else {
    BodySync s;
    s.body = nn.body;
    s.transform = &c.transform();
    s.collider = &c;
    s.index = &nn.sync_index;
    s.angle = nn.body->GetAngle();
    s.layer = c.layer_;
    capture_pose(s);
    add_sync(s);
    wake_around(*nn.body);
  }
  if (c.shared_material_) shared_material_colliders_.push_back(&c);
}

void World2D::unbuild_collider(Collider2D& c, bool update_host_mass) {
  ColliderNative2D& n = *c.native_;
  if (n.host) {
    destroy_fixtures(c);
    if (n.host->native_) {
      erase_value(n.host->native_->colliders, &c);
      // destroy_body passes false here, since its body is about to go anyway.
      if (update_host_mass) apply_mass(*n.host);
    }
    if (n.child) erase_value(child_colliders_, &c);
  } else {
    // Done while the body still has its contacts and shapes, because they are what finds the
    // neighbours.
    wake_around(*n.body);
    // The fixtures are freed together with the body, so only the pointers are dropped.
    n.fixtures.clear();
    remove_sync(n.sync_index);
    world_.DestroyBody(n.body);
  }
  erase_value(shared_material_colliders_, &c);
  // Comes last, because n refers to the object freed here.
  c.native_.reset();
}

void World2D::create_fixtures(Collider2D& c) {
  ColliderNative2D& n = *c.native_;
  const PhysicsMaterial2D m = c.material();
  b2FixtureDef d;
  d.friction = m.friction;
  d.restitution = m.bounciness;
  d.density = c.density_;
  d.isSensor = c.is_trigger_;
  // Leads from a fixture back to its collider in contact callbacks and queries.
  d.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  n.applied = m;
  // The builder keeps references to d and n.fixtures, so both have to outlive it.
  ShapeBuilder2D builder(*n.body, placement(c), d, n.fixtures);
  c.build_shapes(builder);
  if (n.fixtures.empty()) Log::warning("physics2d", "collider on " + c.object().name() + " has no usable shape");
  if (n.body->GetType() != b2_staticBody) n.body->SetAwake(true);
}

void World2D::destroy_fixtures(Collider2D& c) {
  ColliderNative2D& n = *c.native_;
  // Box2D ends a fixture's touching contacts as it is destroyed, so EndContact can be called from
  // here.
  for (b2Fixture* f : n.fixtures) n.body->DestroyFixture(f);
  n.fixtures.clear();
}

void World2D::refixture(Collider2D& c) {
  if (!c.native_) return;
  ColliderNative2D& n = *c.native_;
  // A collider with its own static body wakes its surroundings twice: now for what rests on the
  // old shape, and at the end for what the new one reaches.
  if (!n.host) wake_around(*n.body);
  destroy_fixtures(c);
  create_fixtures(c);
  if (n.host) {
    // Recorded again, or sync_transforms would see the old difference and rebuild the shapes at
    // every step.
    if (n.child) n.relative = relative_matrix(c.transform(), n.host->transform());
    apply_mass(*n.host);
  } else {
    wake_around(*n.body);
  }
}

Affine2D World2D::placement(const Collider2D& c) const {
  const ColliderNative2D& n = *c.native_;
  const Mat4& m = c.transform().local_to_world();
  const Pose2D body = n.host ? pose_of(n.host->transform()) : pose_of(c.transform());
  // Turns by minus the body's angle, which takes world directions into the body's space.
  const float cs = std::cos(-body.angle), sn = std::sin(-body.angle);
  auto turn = [&](Vec2 v) { return Vec2(cs * v.x - sn * v.y, sn * v.x + cs * v.y); };
  Affine2D a;
  // The matrix columns carry rotation and scale together. For an object with its own body, turned
  // by 90 degrees and scaled by 2, the column (0, 2) turns back to (2, 0).
  a.col0 = turn(Vec2(m[0]));
  a.col1 = turn(Vec2(m[1]));
  a.origin = turn(Vec2(m[3]) - to_vec2(body.p));
  const Vec2 off = c.offset_;
  // The offset is in the collider's local units, so it is scaled and turned too: (1, 0) with a
  // column of (2, 0) shifts the shape by 2.
  a.origin += a.col0 * off.x + a.col1 * off.y;
  return a;
}

// Multiplies the local matrices from the child up to the host, leaving out the host's own. Moving
// the host therefore does not change the result, and an exact comparison is enough to notice a
// moved child.
Mat4 World2D::relative_matrix(const Transform& from_child, const Transform& host) {
  Mat4 m(1.0f);
  for (const Transform* t = &from_child; t && t != &host; t = t->parent()) m = local_matrix(*t) * m;
  return m;
}

void World2D::apply_material(Collider2D& c) {
  ColliderNative2D& n = *c.native_;
  const PhysicsMaterial2D m = c.material();
  n.applied = m;
  for (b2Fixture* f : n.fixtures) {
    f->SetFriction(m.friction);
    f->SetRestitution(m.bounciness);
  }
  // Contacts mix their friction and restitution when they are made; mix again.
  for (b2ContactEdge* ce = n.body->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    if (collider_of(k->GetFixtureA()) == &c || collider_of(k->GetFixtureB()) == &c) {
      k->ResetFriction();
      k->ResetRestitution();
    }
  }
}

void World2D::apply_trigger(Collider2D& c) {
  // The old kind of contact ends now; new shapes meet the others afresh at the next step.
  if (c.pair_count_ > 0) {
    // Contact callbacks may destroy the collider, so it is watched through a handle before it is
    // touched again.
    const Handle<Collider2D> alive(&c);
    ++c.removal_epoch_;
    contacts_.remove_collider(c, c.native_->host);
    if (!alive || !c.native_) return;  // a callback took it away
  }
  refixture(c);
}

void World2D::track_shared_material(Collider2D& c) {
  // Removed first, so a collider whose material is set again is not listed twice.
  erase_value(shared_material_colliders_, &c);
  if (c.native_ && c.shared_material_) shared_material_colliders_.push_back(&c);
}

// ---------------------------------------------------------------- filtering

static uint32_t layer_bit(int layer) { return 1u << (unsigned(layer) & 31u); }

void World2D::set_layers_collide(int a, int b, bool collide) {
  // Layer numbers wrap into 0..31, so 33 means layer 1. Both directions are written below to keep
  // the table symmetric.
  const unsigned ia = unsigned(a) & 31u, ib = unsigned(b) & 31u;
  if (collide) {
    layer_masks_[ia] |= 1u << ib;
    layer_masks_[ib] |= 1u << ia;
  } else {
    layer_masks_[ia] &= ~(1u << ib);
    layer_masks_[ib] &= ~(1u << ia);
  }
  // Contacts that exist already were allowed under the old table and have to be checked again.
  for (b2Body* body = world_.GetBodyList(); body; body = body->GetNext())
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool World2D::layers_collide(int a, int b) const { return (layer_masks_[unsigned(a) & 31u] & layer_bit(b)) != 0; }

void World2D::ignore_collision(Collider2D& a, Collider2D& b, bool ignore) {
  const PairKey k = pair_key(a, b);
  if (ignore)
    ignored_.insert(k);
  else
    ignored_.erase(k);
  // The pair is remembered even when a collider has no fixtures yet; only those that are built
  // have contacts to check again.
  for (Collider2D* c : {&a, &b})
    if (c->native_)
      for (b2Fixture* f : c->native_->fixtures) f->Refilter();
}

bool World2D::is_ignored(const Collider2D& a, const Collider2D& b) const {
  return !ignored_.empty() && ignored_.count(pair_key(a, b)) != 0;
}

bool World2D::allows(const Collider2D& a, const Collider2D& b) const {
  // One direction is enough, because set_layers_collide writes both.
  if ((layer_masks_[unsigned(a.layer_) & 31u] & layer_bit(b.layer_)) == 0) return false;
  return !is_ignored(a, b);
}

bool World2D::query_takes(const b2Fixture& f, uint32_t layer_mask) const {
  const Collider2D* c = collider_of(&f);
  if (!c) return false;
  if (f.IsSensor() && !service_.queries_hit_triggers()) return false;
  // The object's layer as it is now: queries need not wait for the next step.
  return (layer_mask & layer_bit(c->object().layer())) != 0;
}

bool World2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const Collider2D* ca = collider_of(a);
  const Collider2D* cb = collider_of(b);
  // A fixture that leads to no collider is not filtered and meets everything.
  return !ca || !cb || allows(*ca, *cb);
}

// ---------------------------------------------------------------- contacts

void World2D::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = collider_of(fa);
  Collider2D* cb = collider_of(fb);
  if (!ca || !cb || ca == cb) return;
  // The velocity of the second body as seen from the first, in the same order in which the
  // colliders are passed on.
  const b2Vec2 v = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
  contacts_.begin(*ca, *cb, to_vec2(v));
}

void World2D::EndContact(b2Contact* contact) {
  Collider2D* ca = collider_of(contact->GetFixtureA());
  Collider2D* cb = collider_of(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  contacts_.end(*ca, *cb);
}

// Box2D makes no contacts between two bodies that are not dynamic; triggers on
// kinematic bodies still meet static and kinematic ones, so test those here.
void World2D::scan_kinematic_triggers() {
  if (kinematic_.empty()) return;
  struct Gather : b2QueryCallback {
    std::vector<b2Fixture*>* out;
    bool ReportFixture(b2Fixture* f) override {
      out->push_back(f);
      return true;
    }
  } gather;
  gather.out = &scratch_fixtures_;
  for (Rigidbody2D* rb : kinematic_) {
    b2Body* kb = rb->native_->body;
    if (!kb->IsEnabled()) continue;
    for (b2Fixture* f = kb->GetFixtureList(); f; f = f->GetNext()) {
      // The list is shared between scans to save allocations, so it is emptied for each fixture.
      scratch_fixtures_.clear();
      for (int32 i = 0; i < proxy_count(f); ++i) world_.QueryAABB(&gather, f->GetAABB(i));
      for (b2Fixture* g : scratch_fixtures_) {
        b2Body* gb = g->GetBody();
        // Pairs with a dynamic body already get their contacts from Box2D.
        if (gb == kb || gb->GetType() == b2_dynamicBody) continue;
        if (!f->IsSensor() && !g->IsSensor()) continue;
        // Two kinematic bodies would find each other twice; the one with the lower address does
        // the test.
        if (gb->GetType() == b2_kinematicBody && gb < kb) continue;  // the other body's scan has it
        Collider2D* x = collider_of(f);
        Collider2D* y = collider_of(g);
        // Box queries do not go through ShouldCollide, so layers and ignored pairs are checked
        // here.
        if (!x || !y || x == y || !allows(*x, *y)) continue;
        // The query compares only bounding boxes, which are larger than the shapes, so the shapes
        // themselves are tested.
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, kb->GetTransform(), gb->GetTransform()))
          contacts_.mark_manual(*x, *y, step_);
      }
    }
  }
}

// ---------------------------------------------------------------- joints

void World2D::SayGoodbye(b2Joint* joint) {
  // Called when a joint goes down with one of its bodies. The component stays registered, so
  // joints_for can create it again. Joints for frozen axes carry no pointer and are skipped.
  if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->native_.reset();
}

void World2D::refresh_joint(Joint2D& j, bool want) {
  if (!want) {
    remove_joint(j);
    return;
  }
  // Registered even if it cannot be created yet, so that it is tried again when a body appears.
  if (!j.registered_) {
    j.registered_ = true;
    joints_.push_back(&j);
  }
  if (!j.native_) try_create_joint(j);
}

void World2D::remove_joint(Joint2D& j) {
  destroy_joint_native(j);
  if (j.registered_) {
    erase_value(joints_, &j);
    j.registered_ = false;
  }
}

void World2D::rebuild_joint(Joint2D& j) {
  if (!j.registered_) return;
  destroy_joint_native(j);
  try_create_joint(j);
}

void World2D::destroy_joint_native(Joint2D& j) {
  if (!j.native_) return;
  b2Joint* native = j.native_->joint;
  j.native_.reset();
  // The bodies are read now, because the joint is gone after DestroyJoint.
  b2Body* a = native->GetBodyA();
  b2Body* b = native->GetBodyB();
  world_.DestroyJoint(native);
  a->SetAwake(true);
  b->SetAwake(true);
}

void World2D::joints_for(Rigidbody2D&) {
  // The new body may be either end of a joint, so all waiting ones are tried; those still lacking
  // a body return early.
  for (size_t i = 0; i < joints_.size(); ++i)
    if (!joints_[i]->native_) try_create_joint(*joints_[i]);
}

void World2D::try_create_joint(Joint2D& j) {
  Rigidbody2D* own = j.object().get_component<Rigidbody2D>();
  if (!own || !own->native_) return;
  Rigidbody2D* other = j.connected_.get();
  // Tells a joint that was never connected, which is held by the ground body, from one whose other
  // body is missing, which has to wait.
  const bool wants_other = j.connected_.id().index != 0;
  if (wants_other && (!other || !other->native_)) return;
  if (other == own) {
    Log::warning("physics2d", "a joint on " + j.object().name() + " cannot connect its body to itself");
    return;
  }
  // Anchors are placed from where the bodies are now, moves by game code included.
  for (Rigidbody2D* r : {own, other})
    if (r && r->native_->sync_index >= 0) check_sync(bodies_[size_t(r->native_->sync_index)]);
  b2Body* a = other ? other->native_->body : ground_;
  b2Body* b = own->native_->body;
  const b2Vec2 anchor_world = b->GetWorldPoint(to_b2(j.anchor_));
  b2Vec2 local_a = to_b2(j.connected_anchor_);
  if (j.auto_connected_anchor_) {
    // Picks the point on the other body that lies under this body's anchor, so the joint starts
    // without a jerk. With an unturned body at (2, 0), anchor (0, 1) and no other body, that is
    // (2, 1).
    local_a = a->GetLocalPoint(anchor_world);
    j.connected_anchor_ = to_vec2(local_a);
  }
  JointContext2D ctx{world_, ground_, a, b, local_a, to_b2(j.anchor_), j.enable_collision_, other == nullptr};
  j.create_native(ctx);
  if (!ctx.created) return;
  // Lets SayGoodbye find the component when Box2D destroys the joint.
  ctx.created->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.native_ = std::make_unique<JointNative2D>();
  j.native_->joint = ctx.created;
  a->SetAwake(true);
  b->SetAwake(true);
}

}  // namespace engine::detail
