#pragma once
// The common part of 3D colliders: centre offset, trigger and enabled flags,
// material and the object's layer. A collider belongs to the nearest Rigidbody
// on its object or up its parents; without one it is static, placed where its
// transform is (moving that transform teleports it). Colliders on children of
// a body make one compound shape with the body's own. The transform's scale
// scales the shape.
#include <memory>

#include "engine/core/component.h"
#include "engine/physics3d/contacts3d.h"
#include "engine/physics3d/types3d.h"

namespace engine {

namespace detail {
struct ColliderNative3D;
class ShapeBuilder3D;
class World3D;
}  // namespace detail

class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& o);  // copies settings, not native shapes
  Collider& operator=(const Collider&) = delete;
  ~Collider() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // A trigger reports overlaps and pushes nothing.
  [[nodiscard]] bool is_trigger() const { return is_trigger_; }
  void set_is_trigger(bool on);
  // The shape's centre in the object's local space.
  [[nodiscard]] Vec3 center() const { return center_; }
  void set_center(const Vec3& c);

  // The material in effect: the shared one when set, else the collider's own.
  [[nodiscard]] const PhysicsMaterial& material() const { return shared_material_ ? *shared_material_ : material_; }
  void set_material(const PhysicsMaterial& m) { material_ = m; }
  // A material several colliders use; changing its fields reaches every one of
  // them at the next step. Null goes back to the collider's own material.
  [[nodiscard]] const std::shared_ptr<PhysicsMaterial>& shared_material() const { return shared_material_; }
  void set_shared_material(std::shared_ptr<PhysicsMaterial> m) { shared_material_ = std::move(m); }

  // The body the collider moves with; null when it is static.
  [[nodiscard]] Rigidbody* attached_rigidbody() const;
  // True while the collider has a shape in the world.
  [[nodiscard]] bool is_simulating() const { return native_ != nullptr; }
  // World-space bounding box of the shape (empty when not simulating).
  [[nodiscard]] Bounds bounds() const;
  [[nodiscard]] int layer() const;

 protected:
  // Subclasses describe their shape in the collider's local space, unscaled;
  // the builder applies the transform's scale.
  virtual void build_shape(detail::ShapeBuilder3D& b) const = 0;
  // Subclasses call this when their geometry changed.
  void geometry_changed();

  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class detail::World3D;
  void refresh();

  bool enabled_ = true;
  bool is_trigger_ = false;
  bool detaching_ = false;
  Vec3 center_{0.0f};
  PhysicsMaterial material_;
  std::shared_ptr<PhysicsMaterial> shared_material_;

  std::unique_ptr<detail::ColliderNative3D> native_;
  detail::World3D* world_ = nullptr;
  detail::ContactListeners3D listeners_;
  int pair_count_ = 0;  // contact pairs that name this collider
};

}  // namespace engine
