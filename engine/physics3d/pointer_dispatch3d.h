#pragma once
// Pointer events on 3D colliders (see engine/physics2d/pointer_events.h, shared
// with the 2D world), a service: engine.service<PointerEvents3D>(). The input
// layer (or a test) feeds it the pointers of each frame, after the UI had its
// turn. The collider under a pointer is the first one a ray from the camera
// through the pointer hits.
#include <span>
#include <vector>

#include "engine/physics2d/pointer_events.h"

namespace engine {

class Engine;
class Camera;
class Collider;

class PointerEvents3D {
 public:
  explicit PointerEvents3D(Engine& engine);
  PointerEvents3D(const PointerEvents3D&) = delete;
  PointerEvents3D& operator=(const PointerEvents3D&) = delete;

  // One sample of one pointer.
  void dispatch_pointer(const PointerSample& sample);
  // Every pointer of a frame; pointers seen before and missing here leave.
  void dispatch_pointers(std::span<const PointerSample> samples);

  // Layers the pointer can hit, on top of the camera's culling mask (all but
  // "ignore raycast" by default).
  void set_layer_mask(uint32_t mask) { layer_mask_ = mask; }
  [[nodiscard]] uint32_t layer_mask() const { return layer_mask_; }
  // The camera to look through; null (the default) is the main camera.
  void set_camera(Camera* camera);

  // What a pointer is over and what it pressed (null when nothing).
  [[nodiscard]] Object* hovered(int pointer_id) const;
  [[nodiscard]] Object* pressed(int pointer_id) const;

 private:
  struct Hit {
    Object* target = nullptr;
    Collider* collider = nullptr;
    Vec3 world{0.0f};
  };
  struct State {
    int id = 0;
    Handle<Object> hover;
    Handle<Collider> hover_collider;
    Handle<Object> press;
    Handle<Collider> press_collider;
  };
  [[nodiscard]] Hit hit_test(Vec2 screen) const;
  [[nodiscard]] Vec3 world_point(Vec2 screen, const Object* at) const;
  [[nodiscard]] Camera* camera() const;
  State& state_for(int id);
  const State* find_state(int id) const;

  Engine& engine_;
  Handle<Camera> camera_;
  uint32_t layer_mask_ = ~(1u << 2);
  std::vector<State> pointers_;
};

}  // namespace engine
