#pragma once
// Small value types of the 3D physics: force modes, constraints, materials,
// joint limits, motors and springs. World units are metres; joint angles are
// degrees, body angular velocities radians per second (as such engines do).
#include <cstdint>

#include "engine/core/bounds.h"
#include "engine/core/transform.h"

namespace engine {

enum class ForceMode : uint8_t {
  force,            // applied over the next step (newtons)
  acceleration,     // applied over the next step, whatever the mass (m/s²)
  impulse,          // applied at once (newton-seconds)
  velocity_change,  // applied at once, whatever the mass (m/s)
};

// Bit flags for Rigidbody::set_constraints; combine with |.
struct RigidbodyConstraints {
  static constexpr uint32_t none = 0;
  static constexpr uint32_t freeze_position_x = 1u << 0;
  static constexpr uint32_t freeze_position_y = 1u << 1;
  static constexpr uint32_t freeze_position_z = 1u << 2;
  static constexpr uint32_t freeze_rotation_x = 1u << 3;
  static constexpr uint32_t freeze_rotation_y = 1u << 4;
  static constexpr uint32_t freeze_rotation_z = 1u << 5;
  static constexpr uint32_t freeze_position = freeze_position_x | freeze_position_y | freeze_position_z;
  static constexpr uint32_t freeze_rotation = freeze_rotation_x | freeze_rotation_y | freeze_rotation_z;
  static constexpr uint32_t freeze_all = freeze_position | freeze_rotation;
};

enum class CollisionDetection : uint8_t {
  discrete,
  continuous,  // sweeps fast bodies so they do not pass through thin colliders
};

// The local axis along which a capsule or cylinder stands.
enum class Axis : uint8_t { x, y, z };

// How the values of two touching colliders' materials mix. When the two ask
// for different modes, the later one in this list wins.
enum class MaterialCombine : uint8_t { average, minimum, multiply, maximum };

// Surface properties of a collider.
struct PhysicsMaterial {
  float dynamic_friction = 0.6f;  // while sliding
  float static_friction = 0.6f;   // kept with the material; the solver has one coefficient, the dynamic one
  float bounciness = 0.0f;        // 0 keeps nothing of the approach speed, 1 all of it
  MaterialCombine friction_combine = MaterialCombine::average;
  MaterialCombine bounce_combine = MaterialCombine::average;
  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

// The value two materials give together (see MaterialCombine).
[[nodiscard]] float combine_material_values(float a, MaterialCombine mode_a, float b, MaterialCombine mode_b);

// Whether a query sees trigger colliders.
enum class QueryTriggers : uint8_t {
  use_global,  // as Physics3D::queries_hit_triggers says
  collide,
  ignore,
};

struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
};

struct JointMotor {
  float target_velocity = 0.0f;  // degrees per second
  float force = 0.0f;            // the largest torque the motor uses (newton-metres)
};

struct JointSpring {
  float spring = 0.0f;           // torque per radian away from the target
  float damper = 0.0f;           // torque per radian per second of turning
  float target_position = 0.0f;  // degrees
};

}  // namespace engine
