/*
 * Keeps each collider's settings and mirrors them into the physics world. Attaching stores the
 * world pointer, and refresh() then tells the world whether the collider should take part. Setters
 * store their value first and pass it on while native_ exists; a geometry change goes through
 * geometry_changed(), which asks for a refixture. The shape classes at the end supply
 * build_shapes(), which hands their stored sizes or points to a ShapeBuilder2D.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/world2d.h"

namespace engine {

// ---------------------------------------------------------------- Collider2D

Collider2D::Collider2D() = default;

// The copy starts with no native shapes, world, listeners or contact pairs; it gets its world when
// it is attached itself.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o),
      enabled_(o.enabled_),
      is_trigger_(o.is_trigger_),
      offset_(o.offset_),
      density_(o.density_),
      material_(o.material_),
      shared_material_(o.shared_material_) {}

// Contact pairs hold raw pointers to the collider, so remaining pairs need the world's attention
// even when native_ is already gone.
Collider2D::~Collider2D() {
  if (world_ && (native_ || pair_count_ > 0)) world_->discard_collider(*this);
}

void Collider2D::on_attached() {
  world_ = &engine().service<Physics2D>().world();
  refresh();
}
// Passes false outright instead of deriving it through refresh(). world_ stays set, so the
// destructor can still reach the world.
void Collider2D::on_detached() {
  if (world_) world_->refresh_collider(*this, false);
}
void Collider2D::on_object_active_changed(bool) { refresh(); }
// A collider takes part when it is attached, enabled and on a really active object; one failing
// condition is enough to take it out. Before the first attach there is no world and this does
// nothing.
void Collider2D::refresh() {
  if (world_) world_->refresh_collider(*this, attached() && enabled_ && detail::World2D::really_active(object()));
}

void Collider2D::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refresh();
}

void Collider2D::set_is_trigger(bool on) {
  if (is_trigger_ == on) return;
  is_trigger_ = on;
  if (native_) world_->apply_trigger(*this);
}

void Collider2D::set_offset(Vec2 offset) {
  offset_ = offset;
  geometry_changed();
}

void Collider2D::set_density(float density) {
  density_ = std::max(density, 0.0f);
  geometry_changed();
}

void Collider2D::set_material(const PhysicsMaterial2D& m) {
  material_ = m;
  // While a shared material is set it hides the collider's own one, so the new value is just
  // stored.
  if (native_ && !shared_material_) world_->apply_material(*this);
}

void Collider2D::set_shared_material(std::shared_ptr<PhysicsMaterial2D> m) {
  shared_material_ = std::move(m);
  if (!native_) return;
  world_->track_shared_material(*this);
  world_->apply_material(*this);
}

// Without native shapes nothing needs rebuilding: the new values wait in the fields that
// build_shapes() reads.
void Collider2D::geometry_changed() {
  if (native_ && world_) world_->refixture(*this);
}

// While simulating, the answer is the body the shapes were really built on; otherwise it is looked
// up through the parents.
Rigidbody2D* Collider2D::attached_rigidbody() const {
  if (native_) return native_->host;
  if (!attached()) return nullptr;
  return object().get_component_in_parent<Rigidbody2D>();
}

bool Collider2D::overlap_point(Vec2 world_point) const {
  if (!native_) return false;
  for (b2Fixture* f : native_->fixtures)
    if (f->TestPoint(detail::to_b2(world_point))) return true;
  return false;
}

// Reports the state as of the last delivery, so a touch that began since then does not count yet.
bool Collider2D::is_touching(const Collider2D& other) const {
  if (!world_) return false;
  const detail::ContactPair* p = world_->contacts().find(*this, other);
  return p && p->delivered;
}

Rect Collider2D::bounds() const {
  if (!native_ || native_->fixtures.empty()) return {};
  // A fixture has no proxies while its Box2D body is disabled, and GetAABB(0) would then read out
  // of range.
  if (detail::proxy_count(native_->fixtures.front()) == 0) return {};
  // Starts from a real box, since combining with an empty one at the origin would stretch the
  // result to include (0, 0).
  b2AABB box = native_->fixtures.front()->GetAABB(0);
  for (b2Fixture* f : native_->fixtures)
    for (int32 i = 0; i < detail::proxy_count(f); ++i) box.Combine(f->GetAABB(i));
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

int Collider2D::layer() const { return attached() ? object().layer() : layer_; }

// ---------------------------------------------------------------- shapes

void BoxCollider2D::set_size(Vec2 size) {
  // Mirrored and flat sizes still give a usable shape: (-2, 0) becomes (2, 0.0001).
  size_ = glm::max(glm::abs(size), Vec2(1e-4f));
  geometry_changed();
}
void BoxCollider2D::build_shapes(detail::ShapeBuilder2D& b) const { b.add_box(Vec2(0.0f), size_); }

void CircleCollider2D::set_radius(float r) {
  radius_ = std::max(std::abs(r), 1e-4f);
  geometry_changed();
}
void CircleCollider2D::build_shapes(detail::ShapeBuilder2D& b) const { b.add_circle(Vec2(0.0f), radius_); }

void CapsuleCollider2D::set_size(Vec2 size) {
  size_ = glm::max(glm::abs(size), Vec2(1e-4f));
  geometry_changed();
}
void CapsuleCollider2D::set_direction(CapsuleDirection2D d) {
  direction_ = d;
  geometry_changed();
}
void CapsuleCollider2D::build_shapes(detail::ShapeBuilder2D& b) const { b.add_capsule(Vec2(0.0f), size_, direction_); }

// A unit square around the origin, counter-clockwise, the same area as the default box.
PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}
void PolygonCollider2D::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  geometry_changed();
}
void PolygonCollider2D::build_shapes(detail::ShapeBuilder2D& b) const { b.add_polygon(points_); }

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}
void EdgeCollider2D::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  geometry_changed();
}
// ChainCollider2D inherits this and differs just by being able to set loop_.
void EdgeCollider2D::build_shapes(detail::ShapeBuilder2D& b) const { b.add_edges(points_, loop_); }

void ChainCollider2D::set_loop(bool on) {
  loop_ = on;
  geometry_changed();
}

}  // namespace engine
