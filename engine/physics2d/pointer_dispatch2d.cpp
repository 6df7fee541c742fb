/*
 * Finds what lies under the pointer in the 2D world. The dispatcher, fed from the engine's input,
 * calls back into hit_test for the collider at a screen position and into world_point for a
 * position at an object's depth. Both use the same camera: the one set, else the main one.
 */
#include "engine/physics2d/pointer_dispatch2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"

namespace engine {

PointerEvents2D::PointerEvents2D(Engine& engine)
    : engine_(engine),
      dispatcher_([this](Vec2 screen) { return hit_test(screen); },
                  [this](Vec2 screen, const Object* at) { return world_point(screen, at); }) {
  dispatcher_.feed_from_input(engine, true);
}

void PointerEvents2D::set_camera(Camera* camera) { camera_ = Handle<Camera>(camera); }

Camera* PointerEvents2D::camera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::main(engine_);
}

PointerHit PointerEvents2D::hit_test(Vec2 screen) const {
  PointerHit hit;
  Camera* cam = camera();
  auto* physics = engine_.find_service<Physics2D>();
  if (!cam || !physics) return hit;
  const Ray ray = cam->screen_point_to_ray(screen);
  // A collider's layer must be in both the pointer mask and the camera's culling mask to be hit.
  const auto found = physics->ray_intersection(ray, cam->far_clip - cam->near_clip, layer_mask_ & cam->culling_mask);
  if (!found) return hit;
  hit.collider = found->collider;
  hit.target = found->rigidbody ? &found->rigidbody->object() : &found->collider->object();
  hit.world = ray.point_at(found->distance);
  return hit;
}

// The point under the pointer at the depth of the object (for drags away from it).
Vec3 PointerEvents2D::world_point(Vec2 screen, const Object* at) const {
  Camera* cam = camera();
  if (!cam) return Vec3(screen, 0);
  const Ray ray = cam->screen_point_to_ray(screen);
  const float z = at ? at->transform().position().z : 0.0f;
  if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
  // From z = 10 with direction z = -1 to an object at z = 2, this is (2 - 10) / -1 = 8 along the
  // ray. The check above keeps the divisor away from zero.
  return ray.point_at((z - ray.origin.z) / ray.direction.z);
}

}  // namespace engine
