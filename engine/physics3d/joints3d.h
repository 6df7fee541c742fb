#pragma once
// The 3D joints: hinge, fixed and spring.
#include "engine/physics3d/joint3d.h"

namespace engine {

// Turns about an axis through the anchor. Angles are the own body's turn
// about the axis (right-handed) relative to the connected body since the joint
// was made, in degrees.
class HingeJoint final : public Cloneable<HingeJoint, Joint> {
 public:
  // In the own object's local space.
  [[nodiscard]] Vec3 axis() const { return axis_; }
  void set_axis(const Vec3& a);
  [[nodiscard]] bool use_limits() const { return use_limits_; }
  void set_use_limits(bool on);
  [[nodiscard]] JointLimits limits() const { return limits_; }
  void set_limits(const JointLimits& l);
  [[nodiscard]] bool use_motor() const { return use_motor_; }
  void set_use_motor(bool on);
  [[nodiscard]] JointMotor motor() const { return motor_; }
  void set_motor(const JointMotor& m);
  // The spring turns the body toward the target angle.
  [[nodiscard]] bool use_spring() const { return use_spring_; }
  void set_use_spring(bool on);
  [[nodiscard]] JointSpring spring() const { return spring_; }
  void set_spring(const JointSpring& s);
  [[nodiscard]] float angle() const;     // degrees
  [[nodiscard]] float velocity() const;  // degrees per second

 protected:
  [[nodiscard]] Vec3 joint_axis() const override { return axis_; }
  void create_native(detail::JointContext3D& ctx) override;
  void apply_forces(detail::JointContext3D& ctx) override;
  [[nodiscard]] bool has_forces() const override { return use_spring_; }
  void apply_settings() override;

 private:
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool use_limits_ = false;
  bool use_motor_ = false;
  bool use_spring_ = false;
  JointLimits limits_;
  JointMotor motor_;
  JointSpring spring_;
};

// Holds the two bodies in the pose they had to each other when it was made.
class FixedJoint final : public Cloneable<FixedJoint, Joint> {
 protected:
  void create_native(detail::JointContext3D& ctx) override;
};

// Pulls the anchors together like a spring while their distance is outside
// [min_distance, max_distance]; the damper slows the pull.
class SpringJoint final : public Cloneable<SpringJoint, Joint> {
 public:
  [[nodiscard]] float spring() const { return spring_; }  // newtons per metre
  void set_spring(float k);
  [[nodiscard]] float damper() const { return damper_; }  // newtons per metre per second
  void set_damper(float c);
  [[nodiscard]] float min_distance() const { return min_distance_; }
  void set_min_distance(float d);
  [[nodiscard]] float max_distance() const { return max_distance_; }
  void set_max_distance(float d);
  [[nodiscard]] float current_distance() const;

 protected:
  void create_native(detail::JointContext3D& ctx) override;
  void apply_forces(detail::JointContext3D& ctx) override;
  [[nodiscard]] bool has_forces() const override { return true; }

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float min_distance_ = 0.0f;
  float max_distance_ = 0.0f;
};

}  // namespace engine
