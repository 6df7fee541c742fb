#pragma once
// Small value types of the 2D physics: body kinds, force modes, constraints,
// materials, joint limits and motors. World units are metres; angles are degrees.
#include <cstdint>
#include <limits>

#include "engine/core/transform.h"

namespace engine {

enum class BodyType2D : uint8_t {
  dynamic,    // moved by forces, gravity and contacts
  kinematic,  // moved only by its velocity or by move_position; pushes dynamic bodies
  static_,    // never moves by itself
};

enum class ForceMode2D : uint8_t {
  force,    // applied over the next step (newtons)
  impulse,  // applied at once (newton-seconds)
};

// Bit flags; combine with |.
enum RigidbodyConstraints2D : uint32_t {
  constraints_none = 0,
  freeze_position_x = 1u << 0,
  freeze_position_y = 1u << 1,
  freeze_rotation = 1u << 2,
  freeze_position = freeze_position_x | freeze_position_y,
  freeze_all = freeze_position | freeze_rotation,
};

enum class CapsuleDirection2D : uint8_t { vertical, horizontal };

enum class CollisionDetection2D : uint8_t {
  discrete,
  continuous,  // also sweeps against other moving bodies (more costly)
};

// Surface properties of a collider. Friction mixes as the geometric mean and
// bounciness as the maximum of the two colliders.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
  friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

struct JointLimits2D {
  float min = 0.0f;  // degrees for hinges, metres for sliders
  float max = 0.0f;
};

struct JointMotor2D {
  float motor_speed = 0.0f;        // degrees per second for hinges, metres per second for sliders
  float max_motor_torque = 10000;  // newton-metres for hinges, newtons for sliders
};

// Layers are 0..31; a mask has bit (1 << layer) for each layer it takes.
inline constexpr uint32_t all_layers = ~0u;
inline constexpr int layer_count_2d = 32;
inline constexpr int ignore_raycast_layer = 2;
// What queries and pointer events see unless told otherwise: every layer but "ignore raycast".
inline constexpr uint32_t default_raycast_layers = ~(1u << ignore_raycast_layer);
inline constexpr float infinite_distance = std::numeric_limits<float>::infinity();

}  // namespace engine
