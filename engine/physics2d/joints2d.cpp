/*
 * Turns joint settings into Box2D joints and keeps the two in step. Attaching stores the world,
 * and refresh() tells it whether the joint should exist; create_native() fills a Box2D definition
 * from a JointContext2D and returns the joint through ctx.created. The fields are the lasting
 * copy, so setters store first and then either change the live joint in place or call rebuild(). A
 * native joint may be absent at any time, hence the null tests. Angles are degrees in the settings
 * and radians in Box2D.
 */
#include "engine/physics2d/joints2d.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/world2d.h"

namespace engine {

using detail::deg_to_rad;
using detail::JointContext2D;
using detail::rad_to_deg;
using detail::to_b2;
using detail::to_vec2;

// ---------------------------------------------------------------- Joint2D

Joint2D::Joint2D() = default;

// The copy has no world, native joint or registration. It keeps the same connected body until told
// otherwise.
Joint2D::Joint2D(const Joint2D& o)
    : Component(o),
      enabled_(o.enabled_),
      enable_collision_(o.enable_collision_),
      auto_connected_anchor_(o.auto_connected_anchor_),
      anchor_(o.anchor_),
      connected_anchor_(o.connected_anchor_),
      connected_(o.connected_) {}

Joint2D::~Joint2D() {
  // A joint can be registered while it has no native joint, so either one is reason enough to tell
  // the world.
  if (world_ && (native_ || registered_)) world_->remove_joint(*this);
}

void Joint2D::on_attached() {
  world_ = &engine().service<Physics2D>().world();
  refresh();
}
// Passes false directly instead of going through refresh(). world_ is kept for the destructor.
void Joint2D::on_detached() {
  if (world_) world_->refresh_joint(*this, false);
}
void Joint2D::on_object_active_changed(bool) { refresh(); }
// The joint is wanted when it is attached, enabled and on a really active object. Before the first
// attach there is no world and nothing happens.
void Joint2D::refresh() {
  if (world_) world_->refresh_joint(*this, attached() && enabled_ && detail::World2D::really_active(object()));
}
void Joint2D::rebuild() {
  if (world_) world_->rebuild_joint(*this);
}
void* Joint2D::native_joint() const { return native_ ? native_->joint : nullptr; }

void Joint2D::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refresh();
}
// Held as a handle, so a connected body that is destroyed later reads as null instead of dangling.
void Joint2D::set_connected_body(Rigidbody2D* body) {
  connected_ = Handle<Rigidbody2D>(body);
  rebuild();
}
void Joint2D::set_enable_collision(bool on) {
  enable_collision_ = on;
  rebuild();
}
void Joint2D::set_anchor(Vec2 a) {
  anchor_ = a;
  rebuild();
}
void Joint2D::set_connected_anchor(Vec2 a) {
  connected_anchor_ = a;
  // Must be off before the rebuild, or the automatic placement would take precedence over the
  // anchor just given.
  auto_connected_anchor_ = false;
  rebuild();
}
void Joint2D::set_auto_configure_connected_anchor(bool on) {
  auto_connected_anchor_ = on;
  rebuild();
}

Rigidbody2D* Joint2D::attached_rigidbody() const { return attached() ? object().get_component<Rigidbody2D>() : nullptr; }

Vec2 Joint2D::reaction_force() const {
  if (!native_ || !world_) return Vec2(0.0f);
  // Box2D keeps the impulse of the last step and multiplies it by the inverse step time: an
  // impulse of 0.2 over 0.02 s reads as a force of 10.
  return to_vec2(native_->joint->GetReactionForce(1.0f / world_->last_dt()));
}

float Joint2D::reaction_torque() const {
  if (!native_ || !world_) return 0;
  return native_->joint->GetReactionTorque(1.0f / world_->last_dt());
}

namespace {
// Goes back through b2Joint, the type behind the void pointer, and then down to T. The cast is
// unchecked: T must be the type that the class's create_native() made. Null stays null.
template <class T>
T* as(void* joint) {
  return static_cast<T*>(static_cast<b2Joint*>(joint));
}
// Used as the reference angle, so a joint's own angle is zero in the pose in which it is created.
// A rebuild in another pose moves that zero.
float angle_between(const JointContext2D& ctx) { return ctx.body_b->GetAngle() - ctx.body_a->GetAngle(); }
}  // namespace

// ---------------------------------------------------------------- hinge

void HingeJoint2D::create_native(JointContext2D& ctx) {
  b2RevoluteJointDef d;
  d.bodyA = ctx.body_a;
  d.bodyB = ctx.body_b;
  d.localAnchorA = ctx.local_anchor_a;
  d.localAnchorB = ctx.local_anchor_b;
  d.referenceAngle = angle_between(ctx);
  d.collideConnected = ctx.collide_connected;
  d.enableLimit = use_limits_;
  // Box2D needs lower <= upper, so the limits may be given in either order: min 90 and max -30
  // become about -0.52 and 1.57 radians.
  d.lowerAngle = std::min(limits_.min, limits_.max) * deg_to_rad;
  d.upperAngle = std::max(limits_.min, limits_.max) * deg_to_rad;
  d.enableMotor = use_motor_;
  d.motorSpeed = motor_.motor_speed * deg_to_rad;
  d.maxMotorTorque = motor_.max_motor_torque;
  ctx.created = ctx.world.CreateJoint(&d);
}

void HingeJoint2D::set_use_limits(bool on) {
  use_limits_ = on;
  if (auto* j = as<b2RevoluteJoint>(native_joint())) j->EnableLimit(on);
}
// Changes the live joint in place, which keeps its reference angle. limits_ keeps the order given;
// just the values passed on are sorted.
void HingeJoint2D::set_limits(JointLimits2D l) {
  limits_ = l;
  if (auto* j = as<b2RevoluteJoint>(native_joint()))
    j->SetLimits(std::min(l.min, l.max) * deg_to_rad, std::max(l.min, l.max) * deg_to_rad);
}
void HingeJoint2D::set_use_motor(bool on) {
  use_motor_ = on;
  if (auto* j = as<b2RevoluteJoint>(native_joint())) j->EnableMotor(on);
}
// Sets speed and torque without switching the motor on; use_motor_ decides that.
void HingeJoint2D::set_motor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = as<b2RevoluteJoint>(native_joint())) {
    j->SetMotorSpeed(m.motor_speed * deg_to_rad);
    j->SetMaxMotorTorque(m.max_motor_torque);
  }
}
// Measured from the pose the joint was created in, in degrees; zero while there is no native
// joint.
float HingeJoint2D::joint_angle() const {
  auto* j = as<b2RevoluteJoint>(native_joint());
  return j ? j->GetJointAngle() * rad_to_deg : 0;
}
float HingeJoint2D::joint_speed() const {
  auto* j = as<b2RevoluteJoint>(native_joint());
  return j ? j->GetJointSpeed() * rad_to_deg : 0;
}

// ---------------------------------------------------------------- distance and spring

namespace {
// World distance between the two anchors in the bodies' present poses.
float anchor_distance(const JointContext2D& ctx) {
  return b2Distance(ctx.body_a->GetWorldPoint(ctx.local_anchor_a), ctx.body_b->GetWorldPoint(ctx.local_anchor_b));
}
float current_length(void* joint) {
  auto* j = as<b2DistanceJoint>(joint);
  return j ? j->GetCurrentLength() : 0;
}
}  // namespace

void DistanceJoint2D::create_native(JointContext2D& ctx) {
  // The measured value overwrites distance_, and is taken anew each time the joint is made while
  // the automatic mode is on.
  if (auto_distance_) distance_ = anchor_distance(ctx);
  b2DistanceJointDef d;
  d.bodyA = ctx.body_a;
  d.bodyB = ctx.body_b;
  d.localAnchorA = ctx.local_anchor_a;
  d.localAnchorB = ctx.local_anchor_b;
  d.collideConnected = ctx.collide_connected;
  // Box2D works with lengths of at least b2_linearSlop, so coinciding anchors get that instead of
  // zero.
  d.length = std::max(distance_, b2_linearSlop);
  // Equal minimum and maximum make a rigid rod; a minimum of zero makes a rope that can go slack
  // but not stretch beyond the length.
  d.minLength = max_only_ ? 0.0f : d.length;
  d.maxLength = d.length;
  d.stiffness = 0;
  d.damping = 0;
  ctx.created = ctx.world.CreateJoint(&d);
}
void DistanceJoint2D::set_distance(float d) {
  distance_ = std::max(d, 0.0f);
  // Turned off before the rebuild, which would otherwise measure the distance again and lose the
  // one just set.
  auto_distance_ = false;
  rebuild();
}
void DistanceJoint2D::set_auto_configure_distance(bool on) {
  auto_distance_ = on;
  rebuild();
}
void DistanceJoint2D::set_max_distance_only(bool on) {
  max_only_ = on;
  rebuild();
}
float DistanceJoint2D::current_distance() const { return current_length(native_joint()); }

void SpringJoint2D::create_native(JointContext2D& ctx) {
  if (auto_distance_) distance_ = anchor_distance(ctx);
  b2DistanceJointDef d;
  d.bodyA = ctx.body_a;
  d.bodyB = ctx.body_b;
  d.localAnchorA = ctx.local_anchor_a;
  d.localAnchorB = ctx.local_anchor_b;
  d.collideConnected = ctx.collide_connected;
  d.length = std::max(distance_, b2_linearSlop);
  if (frequency_ > 0) {
    // Opens the length limits fully so that the spring alone holds the bodies; with minimum and
    // maximum equal it would have no play.
    d.minLength = 0;
    d.maxLength = FLT_MAX;
    // Derives stiffness and damping from the bodies' masses at this moment. For mass 1 tied to a
    // static body, 1 Hz and ratio 0.5 give a stiffness of about 39.5 and a damping of about 6.3.
    b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, ctx.body_a, ctx.body_b);
  } else {
    d.minLength = d.maxLength = d.length;  // no frequency: a rigid rod
  }
  ctx.created = ctx.world.CreateJoint(&d);
}
void SpringJoint2D::set_distance(float d) {
  distance_ = std::max(d, 0.0f);
  auto_distance_ = false;
  if (auto* j = as<b2DistanceJoint>(native_joint())) {
    j->SetLength(std::max(distance_, b2_linearSlop));
    // Setting the length does not wake bodies in Box2D, so a sleeping body on a soft spring would
    // not react to it.
    j->GetBodyB()->SetAwake(true);
  }
}
void SpringJoint2D::set_auto_configure_distance(bool on) {
  auto_distance_ = on;
  rebuild();
}
// Crossing zero switches between spring and rod, and the stiffness depends on the masses, so the
// joint is made again.
void SpringJoint2D::set_frequency(float hz) {
  frequency_ = std::max(hz, 0.0f);
  rebuild();
}
void SpringJoint2D::set_damping_ratio(float r) {
  damping_ = std::max(r, 0.0f);
  rebuild();
}
float SpringJoint2D::current_distance() const { return current_length(native_joint()); }

// ---------------------------------------------------------------- fixed

void FixedJoint2D::create_native(JointContext2D& ctx) {
  b2WeldJointDef d;
  d.bodyA = ctx.body_a;
  d.bodyB = ctx.body_b;
  d.localAnchorA = ctx.local_anchor_a;
  d.localAnchorB = ctx.local_anchor_b;
  // Keeps the present angle between the bodies; left at zero, the weld would twist them into line.
  d.referenceAngle = angle_between(ctx);
  d.collideConnected = ctx.collide_connected;
  // Softens the rotation alone; the anchors stay rigidly together. At frequency zero the
  // definition's zero stiffness leaves the rotation rigid too.
  if (frequency_ > 0) b2AngularStiffness(d.stiffness, d.damping, frequency_, damping_, ctx.body_a, ctx.body_b);
  ctx.created = ctx.world.CreateJoint(&d);
}
void FixedJoint2D::set_frequency(float hz) {
  frequency_ = std::max(hz, 0.0f);
  rebuild();
}
void FixedJoint2D::set_damping_ratio(float r) {
  damping_ = std::max(r, 0.0f);
  rebuild();
}

// ---------------------------------------------------------------- slider

void SliderJoint2D::create_native(JointContext2D& ctx) {
  // The slide angle is relative to body B, but Box2D wants the axis in body A's space, so it goes
  // through world space. With B at 30 degrees and angle_ 60 the world axis is (0, 1); for A at 90
  // degrees that is (1, 0) locally.
  const b2Vec2 world_axis = b2Mul(b2Rot(ctx.body_b->GetAngle() + angle_ * deg_to_rad), b2Vec2(1, 0));
  b2PrismaticJointDef d;
  d.bodyA = ctx.body_a;
  d.bodyB = ctx.body_b;
  d.localAnchorA = ctx.local_anchor_a;
  d.localAnchorB = ctx.local_anchor_b;
  d.localAxisA = ctx.body_a->GetLocalVector(world_axis);
  d.referenceAngle = angle_between(ctx);
  d.collideConnected = ctx.collide_connected;
  d.enableLimit = use_limits_;
  // Sorted as for the hinge, but these are distances along the axis, so nothing is converted to
  // radians.
  d.lowerTranslation = std::min(limits_.min, limits_.max);
  d.upperTranslation = std::max(limits_.min, limits_.max);
  d.enableMotor = use_motor_;
  d.motorSpeed = motor_.motor_speed;
  // JointMotor2D is shared with the hinge; here its torque field carries the largest force and its
  // speed is linear.
  d.maxMotorForce = motor_.max_motor_torque;
  ctx.created = ctx.world.CreateJoint(&d);
}
void SliderJoint2D::set_angle(float degrees) {
  angle_ = degrees;
  rebuild();
}
void SliderJoint2D::set_use_limits(bool on) {
  use_limits_ = on;
  if (auto* j = as<b2PrismaticJoint>(native_joint())) j->EnableLimit(on);
}
void SliderJoint2D::set_limits(JointLimits2D l) {
  limits_ = l;
  if (auto* j = as<b2PrismaticJoint>(native_joint())) j->SetLimits(std::min(l.min, l.max), std::max(l.min, l.max));
}
void SliderJoint2D::set_use_motor(bool on) {
  use_motor_ = on;
  if (auto* j = as<b2PrismaticJoint>(native_joint())) j->EnableMotor(on);
}
void SliderJoint2D::set_motor(JointMotor2D m) {
  motor_ = m;
  if (auto* j = as<b2PrismaticJoint>(native_joint())) {
    j->SetMotorSpeed(m.motor_speed);
    j->SetMaxMotorForce(m.max_motor_torque);
  }
}
// Distance along the axis between the two anchors, zero while there is no native joint.
float SliderJoint2D::joint_translation() const {
  auto* j = as<b2PrismaticJoint>(native_joint());
  return j ? j->GetJointTranslation() : 0;
}
float SliderJoint2D::joint_speed() const {
  auto* j = as<b2PrismaticJoint>(native_joint());
  return j ? j->GetJointSpeed() : 0;
}

// ---------------------------------------------------------------- target

void TargetJoint2D::create_native(JointContext2D& ctx) {
  // The mouse joint takes its grip point from the target it starts with:
  // start on the anchor, then aim at the target.
  const b2Vec2 grip = ctx.body_b->GetWorldPoint(ctx.local_anchor_b);
  // Until a target is given, the body is held where its anchor is now. target_set_ stays false, so
  // a later rebuild takes the place of that moment again.
  if (!target_set_) target_ = to_vec2(grip);
  b2MouseJointDef d;
  // The mouse joint pulls body B toward a world point, so ctx.ground stands in as body A and
  // ctx.body_a is not used.
  d.bodyA = ctx.ground;
  d.bodyB = ctx.body_b;
  d.target = grip;
  d.maxForce = max_force_;
  // With false, Box2D would stop collisions between body B and the ground body.
  d.collideConnected = true;
  b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, d.bodyA, d.bodyB);
  auto* j = static_cast<b2MouseJoint*>(ctx.world.CreateJoint(&d));
  j->SetTarget(to_b2(target_));
  ctx.created = j;
}
void TargetJoint2D::set_target(Vec2 world_point) {
  target_ = world_point;
  // From here on create_native() aims at this point instead of the anchor's place, so the target
  // outlives rebuilds and can be set before the joint exists.
  target_set_ = true;
  if (auto* j = as<b2MouseJoint>(native_joint())) j->SetTarget(to_b2(world_point));
}
void TargetJoint2D::set_max_force(float f) {
  max_force_ = std::max(f, 0.0f);
  if (auto* j = as<b2MouseJoint>(native_joint())) j->SetMaxForce(max_force_);
}
// Needs a rebuild because create_native() works out the stiffness from it; the target and the
// force limit change in place.
void TargetJoint2D::set_frequency(float hz) {
  frequency_ = std::max(hz, 0.0f);
  rebuild();
}
void TargetJoint2D::set_damping_ratio(float r) {
  damping_ = std::max(r, 0.0f);
  rebuild();
}

}  // namespace engine
