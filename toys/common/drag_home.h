#pragma once
// Drags its object with the finger on a plane of constant camera depth and,
// on release, glides it back where it was picked up. Presses are refused
// while the ad panel is up.
#include <functional>

#include "engine/core/component.h"
#include "engine/input/collider_pointer_events.h"

namespace toys::scene {

// The world point under `screen` at the camera depth of `depth_of`.
[[nodiscard]] engine::Vec3 pointer_on_plane(engine::Engine& e, engine::Vec2 screen, engine::Vec3 depth_of);

class DragHome : public engine::Cloneable<DragHome>, public engine::PointerListener {
 public:
  float return_seconds = 0.25f;  // 0: back at once
  std::function<void()> on_grab;
  std::function<void()> on_release;

  [[nodiscard]] bool dragging() const { return dragging_; }
  [[nodiscard]] engine::Vec3 home() const { return home_; }

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

 private:
  bool dragging_ = false;
  engine::Vec3 home_{0.0f};
  engine::Vec3 offset_{0.0f};
};

}  // namespace toys::scene
