/*
 * Puts the public face of the 3D physics service over a World3D it owns, which holds the
 * simulation and answers the queries. Little is decided here: solver counts are clamped, a query's
 * trigger choice becomes a plain yes or no, and overlap tests get their Bullet shape. Stepping
 * comes from a callback in the engine's physics stage, or from calling simulate by hand; both take
 * the same path.
 */
#include "engine/physics3d/physics3d.h"

#include "engine/physics3d/pointer_dispatch3d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/world3d.h"

namespace engine {

Object* RaycastHit::object() const {
  return collider ? &collider->object() : nullptr;
}
Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

Physics3D::Physics3D(Engine& engine) : engine_(engine), world_(std::make_unique<detail::World3D>(engine)) {
  // The flag is read each time the stage runs, so switching auto simulation needs no new
  // registration.
  stage_token_ = engine_.add_stage(Stage::physics, [this] {
    if (auto_simulation_) simulate(engine_.time().fixed_delta_time());
  });
  engine.service<PointerEvents3D>();  // pointer events reach colliders wherever there is a world
}

Physics3D::~Physics3D() {
  // The callback holds this object's pointer, so it must be gone before the world is destroyed.
  engine_.remove_stage(stage_token_);
}

Vec3 Physics3D::gravity() const {
  return world_->gravity();
}
void Physics3D::set_gravity(const Vec3& g) {
  world_->set_gravity(g);
}

int Physics3D::substeps() const {
  return world_->substeps;
}
void Physics3D::set_substeps(int n) {
  // The fixed step is split into this many parts, so 0 or less becomes 1.
  world_->substeps = std::max(1, n);
}
int Physics3D::solver_iterations() const {
  return world_->solver_iterations();
}
void Physics3D::set_solver_iterations(int n) {
  world_->set_solver_iterations(std::max(1, n));
}

float Physics3D::sleep_threshold() const {
  return world_->sleep_threshold;
}
void Physics3D::set_sleep_threshold(float speed) {
  world_->set_sleep_threshold(speed);
}

void Physics3D::simulate(float dt) {
  world_->simulate(dt);
}
void Physics3D::sync_transforms() {
  world_->sync_transforms();
}

void Physics3D::set_layers_collide(int a, int b, bool collide) {
  world_->set_layers_collide(a, b, collide);
}
bool Physics3D::layers_collide(int a, int b) const {
  return world_->layers_collide(a, b);
}

namespace {
// An explicit choice wins over the world's setting: only collide sees triggers, whatever the
// global flag says.
bool sees_triggers(QueryTriggers q, bool global) {
  return q == QueryTriggers::use_global ? global : q == QueryTriggers::collide;
}
}  // namespace

std::optional<RaycastHit> Physics3D::raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                             uint32_t mask, QueryTriggers triggers) {
  return world_->raycast(origin, direction, max_distance, mask, sees_triggers(triggers, queries_hit_triggers_));
}

std::vector<RaycastHit> Physics3D::raycast_all(const Vec3& origin, const Vec3& direction, float max_distance,
                                               uint32_t mask, QueryTriggers triggers) {
  return world_->raycast_all(origin, direction, max_distance, mask, sees_triggers(triggers, queries_hit_triggers_));
}

std::vector<Collider*> Physics3D::overlap_sphere(const Vec3& center, float radius, uint32_t mask,
                                                 QueryTriggers triggers) {
  // Written as a negation so that NaN is turned away along with negative radii. A radius of 0
  // passes and is raised to a tiny sphere.
  if (!(radius >= 0)) return {};
  btSphereShape shape(std::max(radius, 1e-4f));
  return world_->overlap(shape, btTransform(btQuaternion::getIdentity(), detail::to_bt(center)), mask,
                         sees_triggers(triggers, queries_hit_triggers_));
}

std::vector<Collider*> Physics3D::overlap_box(const Vec3& center, const Vec3& half_extents, const Quat& rotation,
                                              uint32_t mask, QueryTriggers triggers) {
  // Negative extents count by their size, and a flat box gets a little thickness.
  const Vec3 h = glm::max(glm::abs(half_extents), Vec3(1e-4f));
  btBoxShape shape(detail::to_bt(h));
  // Bullet's box keeps its margin inside the extents, so the margin must stay well below the
  // smallest one: a half extent of 0.1 gives 0.02, and from 0.2 up it stays at 0.04.
  shape.setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
  return world_->overlap(shape, detail::to_bt(center, glm::normalize(rotation)), mask,
                         sees_triggers(triggers, queries_hit_triggers_));
}

int Physics3D::body_count() const {
  return world_->body_count();
}
int Physics3D::collider_count() const {
  return world_->collider_count();
}
int Physics3D::contact_count() const {
  return world_->contact_count();
}
long long Physics3D::step_count() const {
  return world_->step_count();
}

}  // namespace engine
