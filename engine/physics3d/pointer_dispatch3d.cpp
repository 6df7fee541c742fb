/*
 * Turns a screen position into the object and world point under it by casting a camera ray into
 * the physics world. The constructor gives the shared dispatcher two callbacks: a hit test, and a
 * way to place a pointer in the world at an object's depth. Both resolve the camera afresh on each
 * call, so a changed camera takes effect at once.
 */
#include "engine/physics3d/pointer_dispatch3d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"

namespace engine {

PointerEvents3D::PointerEvents3D(Engine& engine)
    : engine_(engine),
      dispatcher_([this](Vec2 screen) { return hit_test(screen); },
                  [this](Vec2 screen, const Object* at) { return world_point(screen, at); }) {
  dispatcher_.feed_from_input(engine, true);
}

void PointerEvents3D::set_camera(Camera* camera) {
  camera_ = Handle<Camera>(camera);
}

Camera* PointerEvents3D::camera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::main(engine_);
}

PointerHit PointerEvents3D::hit_test(Vec2 screen) const {
  PointerHit hit;
  Camera* cam = camera();
  auto* physics = engine_.find_service<Physics3D>();
  if (!cam || !physics) return hit;
  const Ray ray = cam->screen_point_to_ray(screen);
  // Both masks must hold a layer's bit for it to be hit.
  const auto found = physics->raycast(ray, cam->far_clip - cam->near_clip, layer_mask_ & cam->culling_mask);
  if (!found) return hit;
  hit.collider = found->collider;
  // A hit on a child's collider goes to the body's object.
  hit.target = found->rigidbody ? &found->rigidbody->object() : &found->collider->object();
  hit.world = found->point;
  return hit;
}

// The point under the pointer at the object's depth from the camera (for drags away from it).
Vec3 PointerEvents3D::world_point(Vec2 screen, const Object* at) const {
  Camera* cam = camera();
  if (!cam) return Vec3(screen, 0);
  const Transform& ct = cam->transform();
  // Depth is measured along the view direction: an object 4 ahead and 3 aside gives 4, not 5.
  const float depth = at ? glm::dot(at->transform().position() - ct.position(), ct.forward()) : cam->near_clip;
  return cam->screen_to_world(Vec3(screen, depth));
}

}  // namespace engine
