// Joints: the common part, the three kinds, and how the world makes them.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics3d/world3d.h"

namespace engine {

using detail::to_bt;
using detail::to_vec;

// ---------------------------------------------------------------- Joint

Joint::Joint() = default;

// The copy starts with no world and no native joint, so on_attached has to register it before it
// can simulate. connected_configured_ comes along so that a connected anchor already worked out is
// kept rather than placed anew.
Joint::Joint(const Joint& o)
    : Component(o),
      enabled_(o.enabled_),
      enable_collision_(o.enable_collision_),
      auto_connected_anchor_(o.auto_connected_anchor_),
      connected_configured_(o.connected_configured_),
      anchor_(o.anchor_),
      connected_anchor_(o.connected_anchor_),
      connected_(o.connected_) {}

Joint::~Joint() {
  if (world_) world_->drop_joint(*this);
}

void Joint::on_attached() {
  world_ = &engine().service<Physics3D>().world();
  world_->register_joint(*this);
  refresh();
}

// detaching_ must be set before the refresh: it makes refresh_joint tear the native joint down
// even if the component still counts as attached. world_ stays set, so the destructor calls
// drop_joint later, which does no harm to a joint already unregistered.
void Joint::on_detached() {
  detaching_ = true;
  refresh();
  if (world_) world_->unregister_joint(*this);
}

void Joint::on_object_active_changed(bool) {
  refresh();
}

void Joint::refresh() {
  if (world_) world_->refresh_joint(*this);
}

void Joint::rebuild() {
  if (world_) world_->rebuild_joint(*this);
}

// Outside a world there is no step to ask for, so a fixed 0.02 s stands in.
float Joint::solver_step() const {
  return world_ ? world_->sub_dt() : 0.02f;
}

void* Joint::native_constraint() const {
  return native_ ? native_->constraint.get() : nullptr;
}

Rigidbody* Joint::attached_rigidbody() const {
  return attached() ? object().get_component<Rigidbody>() : nullptr;
}

void Joint::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  refresh();
}

void Joint::set_connected_body(Rigidbody* body) {
  connected_ = Handle<Rigidbody>(body);
  connected_configured_ = false;
  rebuild();
}

// The flag is only read when the constraint is added to the world, so a change needs a rebuild.
void Joint::set_enable_collision(bool on) {
  if (on == enable_collision_) return;
  enable_collision_ = on;
  rebuild();
}

void Joint::set_anchor(const Vec3& a) {
  anchor_ = a;
  connected_configured_ = false;
  rebuild();
}

// Marking the anchor as configured makes create_joint keep this point even while automatic
// placement is on. The other anchor and body setters clear the mark, so the point is worked out
// again.
void Joint::set_connected_anchor(const Vec3& a) {
  connected_anchor_ = a;
  connected_configured_ = true;
  rebuild();
}

void Joint::set_auto_configure_connected_anchor(bool on) {
  auto_connected_anchor_ = on;
  connected_configured_ = false;
  rebuild();
}

// ---------------------------------------------------------------- HingeJoint

namespace {
// Goes back from void* through the base class before the downcast. Null passes through as null,
// which the callers test for.
btHingeConstraint* hinge_of(void* c) {
  return static_cast<btHingeConstraint*>(static_cast<btTypedConstraint*>(c));
}
}  // namespace

// The axis is baked into both joint frames by create_joint, so it cannot change in place as limits
// and motor do.
void HingeJoint::set_axis(const Vec3& a) {
  axis_ = a;
  rebuild();
}
void HingeJoint::set_use_limits(bool on) {
  use_limits_ = on;
  apply_settings();
}
void HingeJoint::set_limits(const JointLimits& l) {
  limits_ = l;
  apply_settings();
}
void HingeJoint::set_use_motor(bool on) {
  use_motor_ = on;
  apply_settings();
}
void HingeJoint::set_motor(const JointMotor& m) {
  motor_ = m;
  apply_settings();
}
void HingeJoint::set_use_spring(bool on) {
  use_spring_ = on;
  apply_settings();
}
void HingeJoint::set_spring(const JointSpring& s) {
  spring_ = s;
  apply_settings();
}

// Only hands the constraint over in ctx.made; create_joint adds it to the world and takes
// ownership.
void HingeJoint::create_native(detail::JointContext3D& ctx) {
  ctx.made = std::make_unique<btHingeConstraint>(ctx.a, ctx.b, ctx.native.frame_a, ctx.native.frame_b, false);
}

// Without a native joint this does nothing: the values stay in the fields, and create_joint calls
// it again once the constraint exists.
void HingeJoint::apply_settings() {
  btHingeConstraint* h = hinge_of(native_constraint());
  if (!h) return;
  if (use_limits_)
    h->setLimit(glm::radians(limits_.min), glm::radians(limits_.max), 0.9f, 0.3f, 1.0f);
  else
    h->setLimit(1.0f, -1.0f);  // a lower limit above the upper one turns the limit off
  // Bullet wants the largest impulse per solver step, not a torque, so the force is multiplied by
  // the step: 100 at 0.02 s gives 2. The result holds only for that step length.
  h->enableAngularMotor(use_motor_, glm::radians(motor_.target_velocity), std::max(0.0f, motor_.force) * solver_step());
  // Sleeping bodies would not react to the new limits or motor.
  h->getRigidBodyA().activate(true);
  h->getRigidBodyB().activate(true);
}

// A damped angular spring about the hinge axis, with equal and opposite torques on the two bodies.
// Static and kinematic bodies get no reaction.
void HingeJoint::apply_forces(detail::JointContext3D& ctx) {
  btHingeConstraint* h = hinge_of(ctx.native.constraint.get());
  if (!h) return;
  // Column 2 is the frame's z axis, where create_joint puts the hinge axis; the body's basis turns
  // it into world space.
  const btVector3 axis = ctx.a.getWorldTransform().getBasis() * ctx.native.frame_a.getBasis().getColumn(2);
  const btScalar rate = axis.dot(ctx.a.getAngularVelocity() - ctx.b.getAngularVelocity());
  btScalar off = h->getHingeAngle() - glm::radians(spring_.target_position);
  // Wraps the offset into half a turn either way, so the spring takes the shorter way round. At
  // 170 degrees with a target of -170 the offset is 340, which becomes -20, and the body turns on
  // through 180.
  off = std::remainder(off, btScalar(2.0 * SIMD_PI));
  const btScalar torque = -spring_.spring * off - spring_.damper * rate;
  ctx.a.applyTorque(axis * torque);
  if (!ctx.b.isStaticOrKinematicObject()) ctx.b.applyTorque(-axis * torque);
}

float HingeJoint::angle() const {
  btHingeConstraint* h = hinge_of(native_constraint());
  return h ? glm::degrees(h->getHingeAngle()) : 0.0f;
}

float HingeJoint::velocity() const {
  btHingeConstraint* h = hinge_of(native_constraint());
  if (!h) return 0.0f;
  const btVector3 axis = h->getRigidBodyA().getWorldTransform().getBasis() * h->getAFrame().getBasis().getColumn(2);
  return glm::degrees(axis.dot(h->getRigidBodyA().getAngularVelocity() - h->getRigidBodyB().getAngularVelocity()));
}

// ---------------------------------------------------------------- FixedJoint

void FixedJoint::create_native(detail::JointContext3D& ctx) {
  ctx.made = std::make_unique<btFixedConstraint>(ctx.a, ctx.b, ctx.native.frame_a, ctx.native.frame_b);
}

// ---------------------------------------------------------------- SpringJoint

void SpringJoint::set_spring(float k) {
  // The spring's values are read afresh at each solver step, so these setters need neither a
  // rebuild nor apply_settings.
  spring_ = std::max(0.0f, k);
}
void SpringJoint::set_damper(float c) {
  damper_ = std::max(0.0f, c);
}
void SpringJoint::set_min_distance(float d) {
  min_distance_ = std::max(0.0f, d);
}
void SpringJoint::set_max_distance(float d) {
  max_distance_ = std::max(0.0f, d);
}

// A spring needs no Bullet constraint: it pushes the bodies itself at every solver step.
void SpringJoint::create_native(detail::JointContext3D&) {}

void SpringJoint::apply_forces(detail::JointContext3D& ctx) {
  const btVector3 pa = ctx.a.getWorldTransform() * ctx.native.frame_a.getOrigin();
  const btVector3 pb = ctx.b.getWorldTransform() * ctx.native.frame_b.getOrigin();
  const btVector3 d = pb - pa;
  const btScalar len = d.length();
  // Positive when too far apart, negative when too close, zero in between. With a range of 1 to 2,
  // a length of 2.5 gives 0.5 and a length of 0.4 gives -0.6, which pushes the ends apart.
  btScalar stretch = 0;
  if (len > max_distance_)
    stretch = len - max_distance_;
  else if (len < min_distance_)
    stretch = len - min_distance_;
  // Within the range there is no damping and no waking either. Ends that nearly coincide give no
  // usable direction, and dividing by their distance would blow up.
  if (stretch == 0 || len < 1e-6f) return;
  const btVector3 n = d / len;
  const btVector3 va = ctx.a.getVelocityInLocalPoint(pa - ctx.a.getCenterOfMassPosition());
  const btVector3 vb = ctx.b.getVelocityInLocalPoint(pb - ctx.b.getCenterOfMassPosition());
  // The dot product is positive while the ends move apart, so the damper then adds to the pull,
  // and it lessens the pull while they close in.
  const btScalar pull = spring_ * stretch + damper_ * n.dot(vb - va);
  ctx.a.applyForce(n * pull, pa - ctx.a.getCenterOfMassPosition());
  if (!ctx.b.isStaticOrKinematicObject()) ctx.b.applyForce(-n * pull, pb - ctx.b.getCenterOfMassPosition());
  // A spring is no constraint, so Bullet does not wake one end when the other moves.
  if (ctx.b.isActive() && &ctx.b != &btTypedConstraint::getFixedBody()) ctx.a.activate();
  // Without force, activate() leaves static and kinematic bodies alone. The fixed body is left out
  // of the test above so that a spring tied to the world lets its body sleep.
  if (ctx.a.isActive()) ctx.b.activate();
}

// Measured from the transforms, not the native joint, so it also works while the joint is not
// simulating.
float SpringJoint::current_distance() const {
  if (!attached()) return 0.0f;
  const Vec3 a = transform().transform_point(anchor());
  const Rigidbody* other = connected_body();
  const Vec3 b = other ? other->transform().transform_point(connected_anchor()) : connected_anchor();
  return glm::length(b - a);
}

// ---------------------------------------------------------------- the world's part

namespace detail {

void World3D::register_joint(Joint& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void World3D::unregister_joint(Joint& j) {
  std::erase(joints_, &j);
}

void World3D::drop_joint(Joint& j) {
  if (j.native_) destroy_joint(j);
  unregister_joint(j);
}

// Decides whether the native joint should exist and makes, keeps or destroys it to match. It can
// be called after any change, since a joint that still fits is left untouched.
void World3D::refresh_joint(Joint& j) {
  Rigidbody* own = nullptr;
  if (j.attached())
    for (const auto& c : j.object().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && !rb->detaching_) own = rb;
  Rigidbody* other = j.connected_.get();
  // A joint whose connected body is gone stays off (it does not fall back to the world).
  const bool to_world = j.connected_.id().index == 0;
  // A handle that was set but whose body is gone gives a null body with a nonzero index, so
  // neither case holds and the joint goes off.
  const bool other_ready = to_world || (other && !other->detaching_ && other->native_);
  const bool want = j.attached() && !j.detaching_ && j.enabled_ && effectively_active(j.object()) && own &&
                    own->native_ && other_ready && own != other;
  if (!want) {
    if (j.native_) destroy_joint(j);
    return;
  }
  if (j.native_) {
    // The versions noted by create_joint tell whether a native body has changed since; if so, the
    // joint is made again on the current one.
    const JointNative3D& n = *j.native_;
    const bool same = n.own == own && n.connected == other && n.own_version == own->native_->version &&
                      (!other || n.connected_version == other->native_->version);
    if (same) return;
    destroy_joint(j);
  }
  create_joint(j, *own, other);
}

// Destroying first matters: refresh_joint alone would find the same bodies and versions and keep
// the old joint.
void World3D::rebuild_joint(Joint& j) {
  if (j.native_) destroy_joint(j);
  refresh_joint(j);
}

void World3D::refresh_joints_of(const Rigidbody& rb) {
  // Works on a copy, so a change to joints_ during a refresh cannot upset the loop.
  auto joints = joints_;
  for (Joint* j : joints) {
    const bool mine = j->attached() && &j->object() == &rb.object();
    const bool connected = j->connected_.get() == &rb;
    const bool uses = j->native_ && (j->native_->own == &rb || j->native_->connected == &rb);
    if (mine || connected || uses) refresh_joint(*j);
  }
}

// Needs both native bodies to exist and the joint to have no native part, which refresh_joint sees
// to.
void World3D::create_joint(Joint& j, Rigidbody& own, Rigidbody* other) {
  BodyNative3D& an = *own.native_;
  btRigidBody& a = *an.body;
  btRigidBody& b = other ? *other->native_->body : btTypedConstraint::getFixedBody();
  auto native = std::make_unique<JointNative3D>();
  native->own = &own;
  native->connected = other;
  native->own_version = an.version;
  native->connected_version = other ? other->native_->version : 0;

  // The joint's frame: at the anchor, its z axis along the joint's axis (Bullet's hinge axis).
  Vec3 axis = j.joint_axis();
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1, 0, 0);
  const btVector3 n = to_bt(axis);
  btVector3 p, q;
  btPlaneSpace1(n, p, q);
  // The columns are p, q and n, a right-handed set. For the axis (1, 0, 0) they are y, z and x.
  const btMatrix3x3 basis(p.x(), q.x(), n.x(), p.y(), q.y(), n.y(), p.z(), q.z(), n.z());
  const Vec3 scale = own.transform().lossy_scale();
  // The anchor is scaled by hand because the body's frame carries no scale: (0.5, 0, 0) under a
  // scale of 2 lies 1 unit out.
  const btTransform in_object(basis, to_bt(scale * j.anchor_));
  native->frame_a = an.principal_inv * in_object;
  const btTransform world_frame = a.getWorldTransform() * native->frame_a;

  // Done once, then remembered, so switching the joint off and on does not move the connected
  // anchor to wherever the body has drifted.
  if (j.auto_connected_anchor_ && !j.connected_configured_) {
    const Vec3 at = to_vec(world_frame.getOrigin());
    j.connected_anchor_ = other ? other->transform().inverse_transform_point(at) : at;
    j.connected_configured_ = true;
  }
  const Vec3 connected_world = other ? other->transform().transform_point(j.connected_anchor_) : j.connected_anchor_;
  const btTransform& bw = b.getWorldTransform();
  // Both frames get the same world rotation now, so a hinge starts at angle 0. The origins may
  // differ when the connected anchor was set by hand.
  native->frame_b =
      btTransform(bw.getBasis().transpose() * world_frame.getBasis(), bw.inverse() * to_bt(connected_world));

  // Stored before create_native because the context refers to it, and apply_settings below reaches
  // the constraint through it.
  j.native_ = std::move(native);
  JointContext3D ctx{*this, a, b, *j.native_, sub_dt_, nullptr};
  j.create_native(ctx);
  if (ctx.made) {
    world_.addConstraint(ctx.made.get(), !j.enable_collision_);
    j.native_->constraint = std::move(ctx.made);
  }
  // Has to come after the constraint is moved in, or it would find none and apply nothing.
  j.apply_settings();
  j.native_->motor_dt = sub_dt_;
  a.activate(true);
  if (other) b.activate(true);
}

// Needs a native joint. The constraint leaves the world before it is freed, and its bodies are
// woken so that they react to the lost hold.
void World3D::destroy_joint(Joint& j) {
  JointNative3D& n = *j.native_;
  if (n.constraint) {
    world_.removeConstraint(n.constraint.get());
    n.constraint->getRigidBodyA().activate(true);
    n.constraint->getRigidBodyB().activate(true);
  }
  j.native_.reset();
}

}  // namespace detail

}  // namespace engine
