#pragma once
// Pointer events on 3D colliders (see engine/input/collider_pointer_events.h, shared
// with the 2D world), a service: engine.service<PointerEvents3D>(). The input
// layer (or a test) feeds it the pointers of each frame, after the UI had its
// turn. The collider under a pointer is the first one a ray from the camera
// through the pointer hits.
#include <span>
#include <vector>

#include "engine/input/collider_pointer_events.h"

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
  void dispatch_pointer(const PointerSample& sample) { dispatcher_.dispatch_pointer(sample); }
  // Every pointer of a frame; pointers seen before and missing here leave.
  void dispatch_pointers(std::span<const PointerSample> samples) { dispatcher_.dispatch_pointers(samples); }

  // Layers the pointer can hit, on top of the camera's culling mask (all but
  // "ignore raycast" by default).
  void set_layer_mask(uint32_t mask) { layer_mask_ = mask; }
  [[nodiscard]] uint32_t layer_mask() const { return layer_mask_; }
  // On by default: each frame's touches and mouse, after the UI took its share.
  void set_feed_from_input(bool on) { dispatcher_.feed_from_input(engine_, on); }
  // The camera to look through; null (the default) is the main camera.
  void set_camera(Camera* camera);

  // What a pointer is over and what it pressed (null when nothing).
  [[nodiscard]] Object* hovered(int pointer_id) const { return dispatcher_.hovered(pointer_id); }
  [[nodiscard]] Object* pressed(int pointer_id) const { return dispatcher_.pressed(pointer_id); }

 private:
  [[nodiscard]] PointerHit hit_test(Vec2 screen) const;
  [[nodiscard]] Vec3 world_point(Vec2 screen, const Object* at) const;
  [[nodiscard]] Camera* camera() const;

  Engine& engine_;
  Handle<Camera> camera_;
  uint32_t layer_mask_ = ~(1u << 2);
  PointerDispatcher dispatcher_;
};

}  // namespace engine
