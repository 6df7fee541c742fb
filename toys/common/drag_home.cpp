/*
 * Turns pointer events into a drag at fixed camera depth. The press records the home position and
 * the finger's offset, each drag event places the object from those two, and the release sends it
 * home by tween or at once. Drag and release events do nothing unless a press was accepted first.
 */
#include "toys/common/drag_home.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "toys/common/ad_panel.h"

namespace toys::scene {

engine::Vec3 pointer_on_plane(engine::Engine& e, engine::Vec2 screen, engine::Vec3 depth_of) {
  const engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return engine::Vec3(screen, depth_of.z);
  const float depth = cam->world_to_screen(depth_of).z;
  return cam->screen_to_world(engine::Vec3(screen, depth));
}

void DragHome::on_pointer_down(const engine::PointerEvent& e) {
  if (dragging_ || ad_panel_open()) return;
  dragging_ = true;
  // A glide home may still be running and would pull against the finger, so it ends before the
  // position is read.
  engine().service<engine::Tweens>().kill_target(&object());
  home_ = transform().position();
  // Keeps the gap between finger and object, so the object does not jump to the finger on the
  // first drag.
  offset_ = home_ - pointer_on_plane(engine(), e.screen_position, home_);
  if (on_grab) on_grab();
}

void DragHome::on_pointer_drag(const engine::PointerEvent& e) {
  if (!dragging_) return;
  transform().set_position(pointer_on_plane(engine(), e.screen_position, home_) + offset_);
}

void DragHome::on_pointer_up(const engine::PointerEvent& /*e*/) {
  if (!dragging_) return;
  // Cleared before on_release, so that callback reads dragging() as false; it runs as the glide
  // starts, not when it ends.
  dragging_ = false;
  if (return_seconds > 0)
    engine().service<engine::Tweens>().move(&object(), home_, return_seconds).set_ease(engine::Ease::OutBack);
  else
    transform().set_position(home_);
  if (on_release) on_release();
}

}  // namespace toys::scene
