#pragma once
// The 2D joints: hinge, distance, spring, fixed, slider and target.
#include "engine/physics2d/joint2d.h"

namespace engine {

// Turns about the anchor. Angles are the own body's turn since the joint was
// made, counter-clockwise, in degrees.
class HingeJoint2D final : public Cloneable<HingeJoint2D, Joint2D> {
 public:
  [[nodiscard]] bool use_limits() const { return use_limits_; }
  void set_use_limits(bool on);
  [[nodiscard]] JointLimits2D limits() const { return limits_; }
  void set_limits(JointLimits2D l);
  [[nodiscard]] bool use_motor() const { return use_motor_; }
  void set_use_motor(bool on);
  [[nodiscard]] JointMotor2D motor() const { return motor_; }
  void set_motor(JointMotor2D m);
  [[nodiscard]] float joint_angle() const;  // degrees
  [[nodiscard]] float joint_speed() const;  // degrees per second

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  bool use_limits_ = false;
  bool use_motor_ = false;
  JointLimits2D limits_;
  JointMotor2D motor_;
};

// Keeps the anchors at a distance (at most that distance when max_distance_only).
class DistanceJoint2D final : public Cloneable<DistanceJoint2D, Joint2D> {
 public:
  [[nodiscard]] float distance() const { return distance_; }
  void set_distance(float d);
  // When on, the distance is the one between the anchors as the joint is made.
  [[nodiscard]] bool auto_configure_distance() const { return auto_distance_; }
  void set_auto_configure_distance(bool on);
  [[nodiscard]] bool max_distance_only() const { return max_only_; }
  void set_max_distance_only(bool on);
  [[nodiscard]] float current_distance() const;

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  float distance_ = 1.0f;
  bool auto_distance_ = true;
  bool max_only_ = false;
};

// Pulls the anchors toward a rest distance like a spring.
class SpringJoint2D final : public Cloneable<SpringJoint2D, Joint2D> {
 public:
  [[nodiscard]] float distance() const { return distance_; }
  void set_distance(float d);
  [[nodiscard]] bool auto_configure_distance() const { return auto_distance_; }
  void set_auto_configure_distance(bool on);
  [[nodiscard]] float frequency() const { return frequency_; }  // hertz
  void set_frequency(float hz);
  [[nodiscard]] float damping_ratio() const { return damping_; }  // 0 none, 1 critical
  void set_damping_ratio(float r);
  [[nodiscard]] float current_distance() const;

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  float distance_ = 1.0f;
  bool auto_distance_ = true;
  float frequency_ = 1.0f;
  float damping_ = 0.0f;
};

// Holds the two bodies together; frequency 0 is rigid, above it the hold is springy.
class FixedJoint2D final : public Cloneable<FixedJoint2D, Joint2D> {
 public:
  [[nodiscard]] float frequency() const { return frequency_; }
  void set_frequency(float hz);
  [[nodiscard]] float damping_ratio() const { return damping_; }
  void set_damping_ratio(float r);

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  float frequency_ = 0.0f;
  float damping_ = 0.0f;
};

// Slides along an axis at `angle` degrees from the own body's x axis.
class SliderJoint2D final : public Cloneable<SliderJoint2D, Joint2D> {
 public:
  [[nodiscard]] float angle() const { return angle_; }
  void set_angle(float degrees);
  [[nodiscard]] bool use_limits() const { return use_limits_; }
  void set_use_limits(bool on);
  [[nodiscard]] JointLimits2D limits() const { return limits_; }  // metres along the axis
  void set_limits(JointLimits2D l);
  [[nodiscard]] bool use_motor() const { return use_motor_; }
  void set_use_motor(bool on);
  [[nodiscard]] JointMotor2D motor() const { return motor_; }
  void set_motor(JointMotor2D m);
  [[nodiscard]] float joint_translation() const;
  [[nodiscard]] float joint_speed() const;

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  float angle_ = 0.0f;
  bool use_limits_ = false;
  bool use_motor_ = false;
  JointLimits2D limits_;
  JointMotor2D motor_;
};

// Drags the anchor toward a world target with a bounded force: the joint for
// dragging things with a finger. It ignores the connected body.
class TargetJoint2D final : public Cloneable<TargetJoint2D, Joint2D> {
 public:
  [[nodiscard]] Vec2 target() const { return target_; }
  void set_target(Vec2 world_point);
  [[nodiscard]] float max_force() const { return max_force_; }
  void set_max_force(float f);
  [[nodiscard]] float frequency() const { return frequency_; }
  void set_frequency(float hz);
  [[nodiscard]] float damping_ratio() const { return damping_; }
  void set_damping_ratio(float r);

 protected:
  void create_native(detail::JointContext2D& ctx) override;

 private:
  Vec2 target_{0.0f};
  float max_force_ = 10000.0f;
  float frequency_ = 5.0f;
  float damping_ = 1.0f;
  bool target_set_ = false;  // until set, the target starts where the anchor is
};

}  // namespace engine
