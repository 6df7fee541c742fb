/*
 * Ties the Box2D world to the engine. The constructor creates the world and adds a physics stage
 * that steps it by the fixed delta; the destructor removes that stage. Gravity, layer and
 * ignored-pair settings are forwarded to the world, while the iteration counts stay here and are
 * handed over with each step.
 */
#include "engine/physics2d/physics2d.h"

#include "engine/physics2d/pointer_dispatch2d.h"

#include <cstring>

#include "engine/core/engine.h"
#include "engine/physics2d/world2d.h"

namespace engine {

Object* RaycastHit2D::object() const { return collider ? &collider->object() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(std::make_unique<detail::World2D>(*this, engine)) {
  stage_token_ = engine.add_stage(Stage::physics, [this] {
    // The flag is read on each run of the stage, so switching it takes effect without registering
    // the stage again.
    if (auto_simulation_) simulate(engine_.time().fixed_delta_time());
  });
  engine.service<PointerEvents2D>();  // pointer events reach colliders wherever there is a world
}

// The stage's function captures this object, so it must not stay registered after the object is
// gone.
Physics2D::~Physics2D() { engine_.remove_stage(stage_token_); }

Vec2 Physics2D::gravity() const { return detail::to_vec2(world_->world().GetGravity()); }

void Physics2D::set_gravity(Vec2 g) {
  world_->world().SetGravity(detail::to_b2(g));
  world_->wake_all();
}

// Both counts are kept at 1 or more: (0, 5) stores 1 and 5.
void Physics2D::set_iterations(int velocity, int position) {
  velocity_iterations_ = velocity < 1 ? 1 : velocity;
  position_iterations_ = position < 1 ? 1 : position;
}

void Physics2D::simulate(float dt) { world_->simulate(dt, velocity_iterations_, position_iterations_); }
void Physics2D::sync_transforms() { world_->sync_transforms(); }

void Physics2D::set_layers_collide(int a, int b, bool collide) { world_->set_layers_collide(a, b, collide); }
bool Physics2D::layers_collide(int a, int b) const { return world_->layers_collide(a, b); }
void Physics2D::ignore_collision(Collider2D& a, Collider2D& b, bool ignore) { world_->ignore_collision(a, b, ignore); }
bool Physics2D::is_collision_ignored(const Collider2D& a, const Collider2D& b) const {
  return world_->is_ignored(a, b);
}

int Physics2D::body_count() const { return world_->world().GetBodyCount(); }
int Physics2D::contact_count() const { return world_->contacts().touching_count(); }
long long Physics2D::step_count() const { return world_->step_count(); }

// Mixes the raw bits of the floats, so even 0.0 and -0.0 differ. The order of Box2D's body list
// counts too, so the same bodies created in another order can give another hash.
uint64_t Physics2D::state_hash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      h ^= (bits >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (const b2Body* b = world_->world().GetBodyList(); b; b = b->GetNext()) {
    mix(b->GetPosition().x);
    mix(b->GetPosition().y);
    mix(b->GetAngle());
    mix(b->GetLinearVelocity().x);
    mix(b->GetLinearVelocity().y);
    mix(b->GetAngularVelocity());
  }
  return h;
}

}  // namespace engine
