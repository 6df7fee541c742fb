#pragma once
// The common part of 3D joints. A joint sits on an object with a Rigidbody
// and ties that body to a connected body, or to the world when there is none.
// The joint exists while both bodies exist; it comes back when they do.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics3d/types3d.h"

namespace engine {

namespace detail {
struct JointNative3D;
struct JointContext3D;
class World3D;
}  // namespace detail

class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  Joint(const Joint& o);  // copies settings, not the native joint
  Joint& operator=(const Joint&) = delete;
  ~Joint() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Null ties the joint to the world.
  [[nodiscard]] Rigidbody* connected_body() const { return connected_.get(); }
  void set_connected_body(Rigidbody* body);
  // Whether the two bodies still collide with each other.
  [[nodiscard]] bool enable_collision() const { return enable_collision_; }
  void set_enable_collision(bool on);
  // In the own object's local space.
  [[nodiscard]] Vec3 anchor() const { return anchor_; }
  void set_anchor(const Vec3& a);
  // In the connected object's local space, or in world space without one.
  [[nodiscard]] Vec3 connected_anchor() const { return connected_anchor_; }
  void set_connected_anchor(const Vec3& a);
  // When on, the connected anchor is placed under the anchor as the joint is made.
  [[nodiscard]] bool auto_configure_connected_anchor() const { return auto_connected_anchor_; }
  void set_auto_configure_connected_anchor(bool on);

  [[nodiscard]] Rigidbody* attached_rigidbody() const;
  [[nodiscard]] bool is_simulating() const { return native_ != nullptr; }

 protected:
  // Makes the native joint; only the joints' implementation sees the context.
  virtual void create_native(detail::JointContext3D& ctx) = 0;
  // The joint's main axis in the own object's local space (a hinge's axis).
  [[nodiscard]] virtual Vec3 joint_axis() const { return {1.0f, 0.0f, 0.0f}; }
  // Forces the joint adds itself (springs), once per solver step.
  virtual void apply_forces(detail::JointContext3D& /*ctx*/) {}
  [[nodiscard]] virtual bool has_forces() const { return false; }
  // Brings the native joint in line with the settings it can take in place
  // (after it is made, and when the solver step changes).
  virtual void apply_settings() {}
  [[nodiscard]] float solver_step() const;  // seconds per solver step
  // Rebuilds the native joint after a change that it cannot take in place.
  void rebuild();
  // The native constraint while it exists (a Bullet constraint, for the implementation).
  [[nodiscard]] void* native_constraint() const;

  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class detail::World3D;
  void refresh();

  bool enabled_ = true;
  bool enable_collision_ = false;
  bool auto_connected_anchor_ = true;
  bool detaching_ = false;
  bool connected_configured_ = false;  // the automatic connected anchor was worked out
  Vec3 anchor_{0.0f};
  Vec3 connected_anchor_{0.0f};
  Handle<Rigidbody> connected_;

  std::unique_ptr<detail::JointNative3D> native_;
  detail::World3D* world_ = nullptr;
};

}  // namespace engine
