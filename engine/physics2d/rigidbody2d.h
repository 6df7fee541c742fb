#pragma once
// A 2D rigid body. Its object's transform and the body stay in step: before
// each world step a transform moved by game code teleports the body, after it
// the body's pose is written back (x, y and the rotation about z; z is kept).
// Colliders on the object and on its children (that have no body of their
// own) are the body's shapes. Settings made while the object is inactive are
// kept and applied when the body is created.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/physics2d/types2d.h"

namespace engine {

namespace detail {
struct BodyNative2D;
class World2D;
class ContactTracker2D;
}  // namespace detail

class Collider2D;

class Rigidbody2D final : public Cloneable<Rigidbody2D, Component> {
 public:
  Rigidbody2D();
  Rigidbody2D(const Rigidbody2D& o);  // copies settings, not the native body
  Rigidbody2D& operator=(const Rigidbody2D&) = delete;
  ~Rigidbody2D() override;

  // --- Kind of body ---
  [[nodiscard]] BodyType2D body_type() const { return s_.type; }
  void set_body_type(BodyType2D type);
  [[nodiscard]] bool is_kinematic() const { return s_.type == BodyType2D::kinematic; }
  // A body that is not simulated has no contacts and is skipped by queries.
  [[nodiscard]] bool simulated() const { return s_.simulated; }
  void set_simulated(bool on);

  // --- Mass: set directly (default 1) or from the colliders' densities ---
  [[nodiscard]] float mass() const;
  void set_mass(float mass);
  [[nodiscard]] bool use_auto_mass() const { return s_.auto_mass; }
  void set_use_auto_mass(bool on);
  [[nodiscard]] float inertia() const;          // about the centre of mass
  [[nodiscard]] Vec2 center_of_mass() const;    // in the body's local space
  [[nodiscard]] Vec2 world_center_of_mass() const;

  // --- Motion settings ---
  [[nodiscard]] float gravity_scale() const { return s_.gravity_scale; }
  void set_gravity_scale(float s);
  [[nodiscard]] float linear_drag() const { return s_.linear_drag; }
  void set_linear_drag(float d);
  [[nodiscard]] float angular_drag() const { return s_.angular_drag; }
  void set_angular_drag(float d);
  // RigidbodyConstraints2D flags.
  [[nodiscard]] uint32_t constraints() const { return s_.constraints; }
  void set_constraints(uint32_t flags);
  [[nodiscard]] bool freeze_rotation() const { return (s_.constraints & freeze_rotation_flag) != 0; }
  void set_freeze_rotation(bool on);
  [[nodiscard]] CollisionDetection2D collision_detection() const { return s_.detection; }
  void set_collision_detection(CollisionDetection2D mode);
  [[nodiscard]] bool sleeping_allowed() const { return s_.sleeping_allowed; }
  void set_sleeping_allowed(bool on);

  // --- State ---
  [[nodiscard]] Vec2 velocity() const;
  void set_velocity(Vec2 v);
  [[nodiscard]] float angular_velocity() const;  // degrees per second, counter-clockwise
  void set_angular_velocity(float degrees_per_second);
  [[nodiscard]] Vec2 position() const;
  [[nodiscard]] float rotation() const;  // degrees
  // Teleports the body (and its transform) at once.
  void set_position(Vec2 p);
  void set_rotation(float degrees);
  // Moves the body to the target over the next step, sweeping through what lies
  // between as a moving body does (kinematic bodies push dynamic ones).
  void move_position(Vec2 target);
  void move_rotation(float degrees);
  [[nodiscard]] Vec2 get_point_velocity(Vec2 world_point) const;

  // --- Forces: force modes act over the next step, impulses at once ---
  void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::force);
  void add_relative_force(Vec2 local_force, ForceMode2D mode = ForceMode2D::force);
  void add_force_at_position(Vec2 force, Vec2 world_point, ForceMode2D mode = ForceMode2D::force);
  // Newton-metres (or newton-metre-seconds as an impulse), counter-clockwise.
  void add_torque(float torque, ForceMode2D mode = ForceMode2D::force);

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
  friend class detail::World2D;
  friend class detail::ContactTracker2D;
  static constexpr uint32_t freeze_rotation_flag = 1u << 2;
  struct Settings {
    BodyType2D type = BodyType2D::dynamic;
    bool simulated = true;
    bool auto_mass = false;
    bool sleeping_allowed = true;
    CollisionDetection2D detection = CollisionDetection2D::discrete;
    float mass = 1.0f;
    float gravity_scale = 1.0f;
    float linear_drag = 0.0f;
    float angular_drag = 0.05f;
    uint32_t constraints = 0;
    Vec2 velocity{0.0f};          // used when the body is created
    float angular_velocity = 0;   // degrees per second
  };
  void refresh();

  Settings s_;
  std::unique_ptr<detail::BodyNative2D> native_;
  detail::World2D* world_ = nullptr;
  detail::ContactListeners2D listeners_;
};

}  // namespace engine
