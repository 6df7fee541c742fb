/*
 * Holds a body's settings in s_ and passes changes on to the Box2D body while one exists. native_
 * decides the path: when it is set, state is read from and written to the live body; when it is
 * null, s_ and the object's transform stand in. Attaching, detaching and changes of activity go to
 * World2D, which creates the native body from s_ or destroys it. Angles are degrees here and
 * radians in Box2D, so they are converted on the way through. Work that touches more than the one
 * body, such as teleports, constraints and queued moves, is left to World2D.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/world2d.h"

namespace engine {

using detail::deg_to_rad;
using detail::rad_to_deg;
using detail::to_b2;
using detail::to_vec2;

Rigidbody2D::Rigidbody2D() = default;
// The copy starts with no native body, no world and no listeners, and gets its own body once it is
// attached.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o) : Cloneable(o), s_(o.s_) {}
Rigidbody2D::~Rigidbody2D() {
  // With false, destroy_body takes the colliders off this body and does not build them anew
  // elsewhere.
  if (native_ && world_) world_->destroy_body(*this, false);
}

void Rigidbody2D::on_attached() {
  // Must be set before refresh, which does nothing while world_ is null.
  world_ = &engine().service<Physics2D>().world();
  refresh();
}
void Rigidbody2D::on_detached() {
  // Passes false outright, so the body goes whatever attached() reports at this moment.
  if (world_) world_->refresh_body(*this, false);
}
// The argument is not needed: refresh asks really_active, which checks the object and all its
// parents.
void Rigidbody2D::on_object_active_changed(bool) { refresh(); }
void Rigidbody2D::refresh() {
  if (world_) world_->refresh_body(*this, attached() && detail::World2D::really_active(object()));
}

void Rigidbody2D::set_body_type(BodyType2D type) {
  if (s_.type == type) return;
  // Stored first, because apply_body_type reads the type from s_.
  s_.type = type;
  if (native_) world_->apply_body_type(*this);
}

void Rigidbody2D::set_simulated(bool on) {
  if (s_.simulated == on) return;
  s_.simulated = on;
  if (native_) native_->body->SetEnabled(on);
}

// Box2D reports zero mass for static and kinematic bodies, so the set value is returned for those.
float Rigidbody2D::mass() const {
  if (native_ && native_->body->GetType() == b2_dynamicBody) return native_->body->GetMass();
  return s_.mass;
}

void Rigidbody2D::set_mass(float mass) {
  // Box2D would turn a mass of zero or less into 1, so the value is held just above zero.
  s_.mass = std::max(mass, 1e-6f);
  if (native_) world_->apply_mass(*this);
}

// The set mass stays in s_ meanwhile, so switching this off brings it back.
void Rigidbody2D::set_use_auto_mass(bool on) {
  s_.auto_mass = on;
  if (native_) world_->apply_mass(*this);
}

float Rigidbody2D::inertia() const {
  if (!native_) return 0;
  const b2Body* b = native_->body;
  // GetInertia is about the body's origin; the parallel axis rule moves it to the centre of mass.
  // With mass 2, centre (3, 0) and 20 about the origin this gives 20 - 2 * 9 = 2.
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}

Vec2 Rigidbody2D::center_of_mass() const { return native_ ? to_vec2(native_->body->GetLocalCenter()) : Vec2(0.0f); }
Vec2 Rigidbody2D::world_center_of_mass() const { return native_ ? to_vec2(native_->body->GetWorldCenter()) : position(); }

void Rigidbody2D::set_gravity_scale(float s) {
  s_.gravity_scale = s;
  if (native_) {
    native_->body->SetGravityScale(s);
    // A change of gravity scale does not wake a body in Box2D; without this a resting one would
    // hang where it is.
    native_->body->SetAwake(true);
  }
}

void Rigidbody2D::set_linear_drag(float d) {
  // Negative damping would add speed at each step instead of taking it away.
  s_.linear_drag = std::max(d, 0.0f);
  if (native_) native_->body->SetLinearDamping(s_.linear_drag);
}

void Rigidbody2D::set_angular_drag(float d) {
  s_.angular_drag = std::max(d, 0.0f);
  if (native_) native_->body->SetAngularDamping(s_.angular_drag);
}

void Rigidbody2D::set_constraints(uint32_t flags) {
  s_.constraints = flags & freeze_all;
  if (native_) world_->apply_constraints(*this);
}

void Rigidbody2D::set_freeze_rotation(bool on) {
  // The private flag is used because the plain name freeze_rotation means the member function in
  // here. Its bit must match the enum's.
  set_constraints(on ? (s_.constraints | freeze_rotation_flag) : (s_.constraints & ~freeze_rotation_flag));
}

void Rigidbody2D::set_collision_detection(CollisionDetection2D mode) {
  s_.detection = mode;
  if (native_) native_->body->SetBullet(mode == CollisionDetection2D::continuous);
}

void Rigidbody2D::set_sleeping_allowed(bool on) {
  s_.sleeping_allowed = on;
  if (native_) native_->body->SetSleepingAllowed(on);
}

Vec2 Rigidbody2D::velocity() const { return native_ ? to_vec2(native_->body->GetLinearVelocity()) : s_.velocity; }

// Without a body this is only a start value: refresh_body hands it to the new body and then clears
// it.
void Rigidbody2D::set_velocity(Vec2 v) {
  if (native_)
    native_->body->SetLinearVelocity(to_b2(v));
  else
    s_.velocity = v;
}

float Rigidbody2D::angular_velocity() const {
  return native_ ? native_->body->GetAngularVelocity() * rad_to_deg : s_.angular_velocity;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
  if (native_)
    native_->body->SetAngularVelocity(degrees_per_second * deg_to_rad);
  else
    s_.angular_velocity = degrees_per_second;
}

Vec2 Rigidbody2D::position() const {
  if (native_) return to_vec2(native_->body->GetPosition());
  const Vec3 p = transform().position();
  return {p.x, p.y};
}

// The live angle counts full turns and can pass 360, while the transform's angle lies between -180
// and 180.
float Rigidbody2D::rotation() const {
  if (native_) return native_->body->GetAngle() * rad_to_deg;
  return detail::z_angle(transform().rotation()) * rad_to_deg;
}

void Rigidbody2D::set_position(Vec2 p) {
  if (native_) {
    world_->teleport(*this, to_b2(p), native_->body->GetAngle());
  } else {
    const Vec3 old = transform().position();
    transform().set_position(Vec3(p, old.z));
  }
}

void Rigidbody2D::set_rotation(float degrees) {
  if (native_) {
    world_->teleport(*this, native_->body->GetPosition(), degrees * deg_to_rad);
  } else {
    // Both angles describe the same rotation, so turned_about_z can apply just the difference and
    // keep any tilt.
    const float old = detail::z_angle(transform().rotation());
    transform().set_rotation(detail::turned_about_z(transform().rotation(), degrees * deg_to_rad, old));
  }
}

void Rigidbody2D::move_position(Vec2 target) {
  if (!native_) {
    set_position(target);
    return;
  }
  // Only noted here; apply_moves turns it into a velocity at the next step. A second call before
  // that step replaces the target.
  native_->move_target = to_b2(target);
  native_->move_pending = true;
  world_->request_move(*this);
}

void Rigidbody2D::move_rotation(float degrees) {
  if (!native_) {
    set_rotation(degrees);
    return;
  }
  native_->rotate_target = degrees * deg_to_rad;
  native_->rotate_pending = true;
  world_->request_move(*this);
}

Vec2 Rigidbody2D::get_point_velocity(Vec2 world_point) const {
  return native_ ? to_vec2(native_->body->GetLinearVelocityFromWorldPoint(to_b2(world_point))) : velocity();
}

// Without a body the force is dropped, not stored. The true in these calls wakes a sleeping body.
void Rigidbody2D::add_force(Vec2 force, ForceMode2D mode) {
  if (!native_) return;
  if (mode == ForceMode2D::force)
    native_->body->ApplyForceToCenter(to_b2(force), true);
  else
    native_->body->ApplyLinearImpulseToCenter(to_b2(force), true);
}

void Rigidbody2D::add_relative_force(Vec2 local_force, ForceMode2D mode) {
  if (!native_) return;
  // GetWorldVector only turns the vector and ignores the position: on a body turned by 90 degrees
  // (1, 0) becomes (0, 1).
  add_force(to_vec2(native_->body->GetWorldVector(to_b2(local_force))), mode);
}

// A point away from the centre of mass also makes the body spin.
void Rigidbody2D::add_force_at_position(Vec2 force, Vec2 world_point, ForceMode2D mode) {
  if (!native_) return;
  if (mode == ForceMode2D::force)
    native_->body->ApplyForce(to_b2(force), to_b2(world_point), true);
  else
    native_->body->ApplyLinearImpulse(to_b2(force), to_b2(world_point), true);
}

void Rigidbody2D::add_torque(float torque, ForceMode2D mode) {
  if (!native_) return;
  if (mode == ForceMode2D::force)
    native_->body->ApplyTorque(torque, true);
  else
    native_->body->ApplyAngularImpulse(torque, true);
}

// Without a body this is false, so is_awake() is true then.
bool Rigidbody2D::is_sleeping() const { return native_ && !native_->body->IsAwake(); }
void Rigidbody2D::sleep() {
  // Putting a body to sleep in Box2D also clears its velocities and gathered forces.
  if (native_) native_->body->SetAwake(false);
}
void Rigidbody2D::wake_up() {
  if (native_) native_->body->SetAwake(true);
}

int Rigidbody2D::attached_collider_count() const { return native_ ? int(native_->colliders.size()) : 0; }

}  // namespace engine
