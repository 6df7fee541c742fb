#pragma once
// The common part of 2D colliders: offset, trigger and enabled flags, material,
// density and the object's layer. A collider belongs to the nearest Rigidbody2D
// on its object or up its parents; without one it is static, placed where its
// transform is (moving that transform teleports it). The transform's scale
// scales the shape.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/physics2d/types2d.h"

namespace engine {

namespace detail {
struct ColliderNative2D;
class ShapeBuilder2D;
class World2D;
class ContactTracker2D;
}  // namespace detail

class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D();
  Collider2D(const Collider2D& o);  // copies settings, not native shapes
  Collider2D& operator=(const Collider2D&) = delete;
  ~Collider2D() override;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  [[nodiscard]] bool is_trigger() const { return is_trigger_; }
  void set_is_trigger(bool on);
  [[nodiscard]] Vec2 offset() const { return offset_; }
  void set_offset(Vec2 offset);
  // Used for the body's mass when it takes its mass from its colliders, and for
  // its centre of mass.
  [[nodiscard]] float density() const { return density_; }
  void set_density(float density);

  // The material in effect: the shared one when set, else the collider's own.
  [[nodiscard]] PhysicsMaterial2D material() const { return shared_material_ ? *shared_material_ : material_; }
  void set_material(const PhysicsMaterial2D& m);
  // A material several colliders use; changing its fields reaches their shapes
  // at the next step. Null goes back to the collider's own material.
  [[nodiscard]] const std::shared_ptr<PhysicsMaterial2D>& shared_material() const { return shared_material_; }
  void set_shared_material(std::shared_ptr<PhysicsMaterial2D> m);

  // The body the collider moves with; null when it is static.
  [[nodiscard]] Rigidbody2D* attached_rigidbody() const;
  // True while the collider has shapes in the world.
  [[nodiscard]] bool is_simulating() const { return native_ != nullptr; }
  [[nodiscard]] bool overlap_point(Vec2 world_point) const;
  [[nodiscard]] bool is_touching(const Collider2D& other) const;
  // World-space bounding box of the shapes (empty when not simulating).
  [[nodiscard]] Rect bounds() const;
  [[nodiscard]] int layer() const;

 protected:
  // Subclasses describe their shapes in the collider's local space; the
  // offset is already in the builder's placement.
  virtual void build_shapes(detail::ShapeBuilder2D& b) const = 0;
  // Subclasses call this when their geometry changed.
  void geometry_changed();

  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class detail::World2D;
  friend class detail::ContactTracker2D;
  void refresh();

  bool enabled_ = true;
  bool is_trigger_ = false;
  Vec2 offset_{0.0f};
  float density_ = 1.0f;
  PhysicsMaterial2D material_;
  std::shared_ptr<PhysicsMaterial2D> shared_material_;

  std::unique_ptr<detail::ColliderNative2D> native_;
  detail::World2D* world_ = nullptr;
  detail::ContactListeners2D listeners_;
  uint32_t removal_epoch_ = 0;  // counts removals, so stale queued events are dropped
  int pair_count_ = 0;          // contact pairs that name this collider
  int layer_ = 0;               // the object's layer as the filter last saw it
};

}  // namespace engine
