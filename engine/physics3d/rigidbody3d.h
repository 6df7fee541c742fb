#pragma once
// A 3D rigid body. Its object's transform and the body stay in step: before
// each world step a transform moved by game code teleports the body, after it
// the body's pose is written back. Colliders on the object and on its children
// (that have no body of their own) are the body's shapes; its centre of mass
// and inertia come from them. A body is dynamic, or kinematic (moved only by
// move_position / move_rotation and teleports, pushing dynamic bodies);
// colliders without a body are static. Settings made while the object is
// inactive are kept and applied when the body is created.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics3d/contacts3d.h"
#include "engine/physics3d/types3d.h"

namespace engine {

namespace detail {
struct BodyNative3D;
class World3D;
}  // namespace detail

class Collider;

class Rigidbody final : public Cloneable<Rigidbody, Component> {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& o);  // copies settings, not the native body
  Rigidbody& operator=(const Rigidbody&) = delete;
  ~Rigidbody() override;

  // --- Kind of body ---
  [[nodiscard]] bool is_kinematic() const { return s_.kinematic; }
  // Switching keeps the pose; a body made dynamic starts from rest.
  void set_is_kinematic(bool on);

  // --- Mass ---
  [[nodiscard]] float mass() const { return s_.mass; }
  void set_mass(float mass);
  [[nodiscard]] Vec3 center_of_mass() const;  // in the object's local space
  [[nodiscard]] Vec3 world_center_of_mass() const;
  [[nodiscard]] Vec3 inertia_tensor() const;  // principal moments

  // --- Motion settings ---
  [[nodiscard]] bool use_gravity() const { return s_.use_gravity; }
  void set_use_gravity(bool on);
  // Per step, velocity is multiplied by 1 / (1 + dt * drag), as such engines do.
  [[nodiscard]] float drag() const { return s_.drag; }
  void set_drag(float d);
  [[nodiscard]] float angular_drag() const { return s_.angular_drag; }
  void set_angular_drag(float d);
  // Radians per second; the body never turns faster.
  [[nodiscard]] float max_angular_velocity() const { return s_.max_angular_velocity; }
  void set_max_angular_velocity(float radians_per_second);
  // RigidbodyConstraints flags, about the world axes.
  [[nodiscard]] uint32_t constraints() const { return s_.constraints; }
  void set_constraints(uint32_t flags);
  [[nodiscard]] bool freeze_rotation() const {
    return (s_.constraints & RigidbodyConstraints::freeze_rotation) == RigidbodyConstraints::freeze_rotation;
  }
  void set_freeze_rotation(bool on);
  [[nodiscard]] CollisionDetection collision_detection() const { return s_.detection; }
  void set_collision_detection(CollisionDetection mode);
  [[nodiscard]] bool sleeping_allowed() const { return s_.sleeping_allowed; }
  void set_sleeping_allowed(bool on);

  // --- State ---
  [[nodiscard]] Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  [[nodiscard]] Vec3 angular_velocity() const;  // radians per second about world axes
  void set_angular_velocity(const Vec3& w);
  // The body's pose (the object's, not the centre of mass).
  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;
  // Teleports the body (and its transform) at once.
  void set_position(const Vec3& p);
  void set_rotation(const Quat& q);
  // Moves a kinematic body to the target over the next step, so that it
  // carries the velocity of the move and pushes what lies in its way. A
  // dynamic body is placed there at the next step.
  void move_position(const Vec3& target);
  void move_rotation(const Quat& target);
  [[nodiscard]] Vec3 get_point_velocity(const Vec3& world_point) const;

  // --- Forces (world space unless "relative") ---
  void add_force(const Vec3& force, ForceMode mode = ForceMode::force);
  void add_relative_force(const Vec3& local_force, ForceMode mode = ForceMode::force);
  void add_force_at_position(const Vec3& force, const Vec3& world_point, ForceMode mode = ForceMode::force);
  void add_torque(const Vec3& torque, ForceMode mode = ForceMode::force);
  void add_relative_torque(const Vec3& local_torque, ForceMode mode = ForceMode::force);

  // --- Sleep ---
  [[nodiscard]] bool is_sleeping() const;
  [[nodiscard]] bool is_awake() const { return !is_sleeping(); }
  void sleep();
  void wake_up();

  // True while the native body exists (attached to an active object).
  [[nodiscard]] bool has_body() const { return native_ != nullptr; }
  [[nodiscard]] int attached_collider_count() const;

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class detail::World3D;
  struct Settings {
    bool kinematic = false;
    bool use_gravity = true;
    bool sleeping_allowed = true;
    CollisionDetection detection = CollisionDetection::discrete;
    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    float max_angular_velocity = 7.0f;
    uint32_t constraints = 0;
    Vec3 velocity{0.0f};          // used when the body is created
    Vec3 angular_velocity{0.0f};  // radians per second
  };
  void refresh();

  Settings s_;
  bool detaching_ = false;
  std::unique_ptr<detail::BodyNative3D> native_;
  detail::World3D* world_ = nullptr;
  detail::ContactListeners3D listeners_;
};

}  // namespace engine
