#pragma once
// The common part of 2D joints. A joint sits on an object with a Rigidbody2D
// and ties that body to a connected body, or to the world when there is none.
// The joint exists while both bodies exist; it comes back when they do.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/types2d.h"

namespace engine {

namespace detail {
struct JointNative2D;
struct JointContext2D;
class World2D;
}  // namespace detail

class Joint2D : public Component {
 public:
  Joint2D();
  Joint2D(const Joint2D& o);  // copies settings, not the native joint
  Joint2D& operator=(const Joint2D&) = delete;
  ~Joint2D() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Null ties the joint to the world.
  [[nodiscard]] Rigidbody2D* connected_body() const { return connected_.get(); }
  void set_connected_body(Rigidbody2D* body);
  // Whether the two bodies still collide with each other.
  [[nodiscard]] bool enable_collision() const { return enable_collision_; }
  void set_enable_collision(bool on);
  // In the own body's local space.
  [[nodiscard]] Vec2 anchor() const { return anchor_; }
  void set_anchor(Vec2 a);
  // In the connected body's local space, or in world space without one.
  [[nodiscard]] Vec2 connected_anchor() const { return connected_anchor_; }
  void set_connected_anchor(Vec2 a);
  // When on, the connected anchor is placed under the anchor as the joint is made.
  [[nodiscard]] bool auto_configure_connected_anchor() const { return auto_connected_anchor_; }
  void set_auto_configure_connected_anchor(bool on);

  [[nodiscard]] Rigidbody2D* attached_rigidbody() const;
  [[nodiscard]] bool is_simulating() const { return native_ != nullptr; }
  // What the joint applied to hold the own body during the last step.
  [[nodiscard]] Vec2 reaction_force() const;
  [[nodiscard]] float reaction_torque() const;

 protected:
  // Makes the native joint; only the joints' implementation sees the context.
  virtual void create_native(detail::JointContext2D& ctx) = 0;
  // Rebuilds the native joint after a change that it cannot take in place.
  void rebuild();
  // The native joint while it exists (a Box2D joint, for the implementation).
  [[nodiscard]] void* native_joint() const;

  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class detail::World2D;
  void refresh();

  bool enabled_ = true;
  bool enable_collision_ = false;
  bool auto_connected_anchor_ = true;
  Vec2 anchor_{0.0f};
  Vec2 connected_anchor_{0.0f};
  Handle<Rigidbody2D> connected_;

  std::unique_ptr<detail::JointNative2D> native_;
  detail::World2D* world_ = nullptr;
  bool registered_ = false;
};

}  // namespace engine
