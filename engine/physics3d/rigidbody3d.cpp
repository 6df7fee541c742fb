/*
 * Keeps a rigid body's settings and passes them on to its Bullet body while one exists. Setters
 * store the value first, so it survives without a native body, and most then push it to Bullet or
 * ask World3D to do so. Attaching, detaching and activity changes all go through one refresh,
 * which leaves the body's existence to World3D. Impulses and velocity changes act at once, while
 * forces and accelerations are handed to World3D for the next step.
 */
#include "engine/physics3d/rigidbody3d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics3d/world3d.h"

namespace engine {

using detail::to_bt;
using detail::to_quat;
using detail::to_vec;

Rigidbody::Rigidbody() = default;
// The world pointer, native body and listeners start empty; on_attached fills in the world.
Rigidbody::Rigidbody(const Rigidbody& o) : Cloneable<Rigidbody, Component>(o), s_(o.s_) {}

Rigidbody::~Rigidbody() {
  // The world must let go of the body before native_ frees it. A component that was never attached
  // has no world.
  if (world_ && native_) world_->drop_body(*this);
}

void Rigidbody::on_attached() {
  world_ = &engine().service<Physics3D>().world();
  refresh();
}

void Rigidbody::on_detached() {
  // Set before the refresh, so that the world can tell a component that is leaving from one that
  // stays.
  detaching_ = true;
  refresh();
}

void Rigidbody::on_object_active_changed(bool) {
  refresh();
}

void Rigidbody::refresh() {
  if (world_) world_->refresh_body(*this);
}

// --- Kind and mass ---

void Rigidbody::set_is_kinematic(bool on) {
  if (on == s_.kinematic) return;
  s_.kinematic = on;
  if (native_) world_->set_kinematic(*this);
}

void Rigidbody::set_mass(float mass) {
  // Bullet treats zero mass as static, so the mass is kept above zero. The clamp comes before the
  // comparison, so setting 0 twice rebuilds only once.
  mass = std::max(mass, 1e-7f);
  if (mass == s_.mass) return;
  s_.mass = mass;
  if (native_) world_->rebuild_body(*this);
}

// The principal transform's origin is in scaled units, so the scale is divided out: an offset of 2
// at scale 2 returns 1. An axis with zero scale gives 0.
Vec3 Rigidbody::center_of_mass() const {
  if (!native_) return Vec3(0.0f);
  const Vec3 s = transform().lossy_scale();
  const Vec3 p = to_vec(native_->principal.getOrigin());
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

Vec3 Rigidbody::world_center_of_mass() const {
  return native_ ? to_vec(native_->body->getCenterOfMassPosition()) : transform().position();
}

Vec3 Rigidbody::inertia_tensor() const {
  if (!native_) return Vec3(0.0f);
  const btVector3 inv = native_->body->getInvInertiaDiagLocal();
  // Bullet stores inverse moments: 0.5 becomes 2. An inverse of zero means the axis cannot be
  // turned, and is reported as 0 rather than infinity.
  auto invert = [](btScalar v) { return v != 0 ? 1.0f / v : 0.0f; };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

// --- Motion settings ---

void Rigidbody::set_use_gravity(bool on) {
  s_.use_gravity = on;
  if (native_) world_->apply_body_settings(*this);
}
void Rigidbody::set_drag(float d) {
  s_.drag = std::max(0.0f, d);
  if (native_) world_->apply_body_settings(*this);
}
void Rigidbody::set_angular_drag(float d) {
  s_.angular_drag = std::max(0.0f, d);
  if (native_) world_->apply_body_settings(*this);
}
void Rigidbody::set_max_angular_velocity(float w) {
  // Nothing to push to Bullet: World3D::write_back reads the limit after each step.
  s_.max_angular_velocity = std::max(0.0f, w);
}
void Rigidbody::set_constraints(uint32_t flags) {
  s_.constraints = flags;
  if (native_) world_->apply_body_settings(*this);
}
void Rigidbody::set_freeze_rotation(bool on) {
  // Works on the whole rotation mask, so switching it off also clears a single axis frozen through
  // set_constraints; other flags stay.
  set_constraints(on ? (s_.constraints | RigidbodyConstraints::freeze_rotation)
                     : (s_.constraints & ~RigidbodyConstraints::freeze_rotation));
}
void Rigidbody::set_collision_detection(CollisionDetection mode) {
  s_.detection = mode;
  if (native_) world_->apply_body_settings(*this);
}
void Rigidbody::set_sleeping_allowed(bool on) {
  s_.sleeping_allowed = on;
  if (native_) world_->apply_body_settings(*this);
}

// --- State ---

Vec3 Rigidbody::velocity() const {
  return native_ ? to_vec(native_->body->getLinearVelocity()) : s_.velocity;
}

void Rigidbody::set_velocity(const Vec3& v) {
  s_.velocity = v;
  // A kinematic body moves only by targets and teleports, so the value is just stored.
  if (!native_ || s_.kinematic) return;
  native_->body->setLinearVelocity(to_bt(v));
  // A sleeping body would not move with its new velocity until something woke it.
  native_->body->activate(true);
}

Vec3 Rigidbody::angular_velocity() const {
  return native_ ? to_vec(native_->body->getAngularVelocity()) : s_.angular_velocity;
}

void Rigidbody::set_angular_velocity(const Vec3& w) {
  s_.angular_velocity = w;
  if (!native_ || s_.kinematic) return;
  native_->body->setAngularVelocity(to_bt(w));
  native_->body->activate(true);
}

Vec3 Rigidbody::position() const {
  if (!native_) return transform().position();
  // Bullet's frame sits at the centre of mass along the principal axes. The inverse principal
  // transform leads back to the object: with the centre 1 along x, a body at 6 gives an object at
  // 5.
  const btTransform t = native_->body->getWorldTransform() * native_->principal_inv;
  return to_vec(t.getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!native_) return transform().rotation();
  const btTransform t = native_->body->getWorldTransform() * native_->principal_inv;
  return to_quat(t.getRotation());
}

void Rigidbody::set_position(const Vec3& p) {
  // The transform goes first, because teleport_body places the body from it.
  transform().set_position(p);
  if (native_) world_->teleport_body(*this);
}

void Rigidbody::set_rotation(const Quat& q) {
  transform().set_rotation(q);
  if (native_) world_->teleport_body(*this);
}

void Rigidbody::move_position(const Vec3& target) {
  if (!native_) {
    transform().set_position(target);
    return;
  }
  // Only recorded here; begin_moves consumes it at the next step, and a later call before then
  // replaces the target.
  native_->has_move_position = true;
  native_->target_position = target;
}

void Rigidbody::move_rotation(const Quat& target) {
  if (!native_) {
    transform().set_rotation(target);
    return;
  }
  native_->has_move_rotation = true;
  native_->target_rotation = glm::normalize(target);
}

Vec3 Rigidbody::get_point_velocity(const Vec3& world_point) const {
  if (!native_) return Vec3(0.0f);
  const btRigidBody& b = *native_->body;
  // Adds the turning part to the linear velocity: at 2 radians per second about z, a point 3 along
  // x from the centre gains 6 along y.
  return to_vec(b.getVelocityInLocalPoint(to_bt(world_point) - b.getCenterOfMassPosition()));
}

// --- Forces ---

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
  if (!native_ || s_.kinematic) return;
  btRigidBody& b = *native_->body;
  switch (mode) {
    case ForceMode::force:
      // Held by the world, which applies it again at every solver step, as Bullet clears forces
      // after each one.
      world_->add_force(*this, force, Vec3(0.0f));
      break;
    case ForceMode::acceleration:
      // Multiplying by the mass cancels Bullet's division: an acceleration of 3 on mass 4 is a
      // force of 12.
      world_->add_force(*this, force * s_.mass, Vec3(0.0f));
      break;
    case ForceMode::impulse:
      b.applyCentralImpulse(to_bt(force));
      b.activate(true);
      break;
    case ForceMode::velocity_change:
      // Setting a velocity skips the linear factor that Bullet applies to impulses, so blocked
      // axes are masked here.
      b.setLinearVelocity(b.getLinearVelocity() + to_bt(force) * b.getLinearFactor());
      b.activate(true);
      break;
  }
}

void Rigidbody::add_relative_force(const Vec3& local_force, ForceMode mode) {
  add_force(rotation() * local_force, mode);
}

void Rigidbody::add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode) {
  if (!native_ || s_.kinematic) return;
  btRigidBody& b = *native_->body;
  const btVector3 arm = to_bt(world_point) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::force:
      // A force off the centre also turns the body: 3 along y, applied 2 along x from the centre,
      // is a torque of 6 about z.
      world_->add_force(*this, force, to_vec(arm.cross(to_bt(force))));
      break;
    case ForceMode::acceleration: {
      const Vec3 f = force * s_.mass;
      world_->add_force(*this, f, to_vec(arm.cross(to_bt(f))));
      break;
    }
    case ForceMode::impulse:
      b.applyImpulse(to_bt(force), arm);
      b.activate(true);
      break;
    case ForceMode::velocity_change:
      b.applyImpulse(to_bt(force * s_.mass), arm);
      b.activate(true);
      break;
  }
}

void Rigidbody::add_torque(const Vec3& torque, ForceMode mode) {
  if (!native_ || s_.kinematic) return;
  btRigidBody& b = *native_->body;
  switch (mode) {
    case ForceMode::force:
      world_->add_force(*this, Vec3(0.0f), torque);
      break;
    case ForceMode::acceleration: {
      // The torque that gives this angular acceleration: the world inertia tensor times it.
      const btMatrix3x3& r = b.getWorldTransform().getBasis();
      const Vec3 moments = inertia_tensor();
      // Scaling the columns and multiplying by the transpose turns the principal moments into
      // world axes. The bare moments would be right only while the two sets of axes line up.
      const btMatrix3x3 inertia = r.scaled(to_bt(moments)) * r.transpose();
      world_->add_force(*this, Vec3(0.0f), to_vec(inertia * to_bt(torque)));
      break;
    }
    case ForceMode::impulse:
      b.applyTorqueImpulse(to_bt(torque));
      b.activate(true);
      break;
    case ForceMode::velocity_change:
      b.setAngularVelocity(b.getAngularVelocity() + to_bt(torque) * b.getAngularFactor());
      b.activate(true);
      break;
  }
}

void Rigidbody::add_relative_torque(const Vec3& local_torque, ForceMode mode) {
  add_torque(rotation() * local_torque, mode);
}

// --- Sleep ---

bool Rigidbody::is_sleeping() const {
  // Without a native body this is false, so is_awake() is then true.
  return native_ && native_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
  if (!native_ || s_.kinematic) return;
  btRigidBody& b = *native_->body;
  // Velocities are cleared first, or the body would resume its old motion on waking.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  // Forced, since the plain setter does not override a state that disables deactivation.
  b.forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wake_up() {
  if (native_) native_->body->activate(true);
}

int Rigidbody::attached_collider_count() const {
  return native_ ? int(native_->solids.size() + native_->triggers.size()) : 0;
}

}  // namespace engine
