/*
 * Connects a collider to its physics world: attaching looks the world up, and later changes are
 * passed on to it. Attach, detach, active and enabled changes go through refresh(), while trigger
 * and geometry changes reach the world only once a native shape exists. Setters return early on an
 * unchanged value, so repeating one costs the world nothing.
 */
#include "engine/physics3d/collider3d.h"

#include "engine/core/engine.h"
#include "engine/physics3d/world3d.h"

namespace engine {

Collider::Collider() = default;

Collider::Collider(const Collider& o)
    : Component(o),
      enabled_(o.enabled_),
      is_trigger_(o.is_trigger_),
      center_(o.center_),
      material_(o.material_),
      shared_material_(o.shared_material_) {}

Collider::~Collider() {
  if (world_ && native_) world_->drop_collider(*this);
}

void Collider::on_attached() {
  world_ = &engine().service<Physics3D>().world();
  refresh();
}

void Collider::on_detached() {
  // Set before refresh(), because the world is handed only the collider and has to read the flag
  // from it.
  detaching_ = true;
  refresh();
}

void Collider::on_object_active_changed(bool) {
  refresh();
}

void Collider::refresh() {
  if (world_) world_->refresh_collider(*this);
}

void Collider::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  refresh();
}

void Collider::set_is_trigger(bool on) {
  if (on == is_trigger_) return;
  is_trigger_ = on;
  if (world_ && native_) world_->collider_trigger_changed(*this);
}

void Collider::set_center(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  geometry_changed();
}

void Collider::geometry_changed() {
  if (world_ && native_) world_->collider_shape_changed(*this);
}

Rigidbody* Collider::attached_rigidbody() const {
  // Host is null for a static collider too, so null does not mean unsimulated.
  return native_ ? native_->host : nullptr;
}

Bounds Collider::bounds() const {
  if (!native_ || !native_->shape) return {};
  btVector3 lo, hi;
  native_->shape->getAabb(world_->collider_world_transform(*this), lo, hi);
  return Bounds::from_min_max(detail::to_vec(lo), detail::to_vec(hi));
}

int Collider::layer() const {
  return attached() ? object().layer() : 0;
}

}  // namespace engine
