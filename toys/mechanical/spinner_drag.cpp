/*
 * Moves an object with the pointer and tells listeners about press, move and release. The press
 * stores the offset that each later drag adds to the pointer's world point, so a drag relies on a
 * press having come first. An open ad panel blocks moves and changes what a press does.
 */
#include "toys/mechanical/spinner_drag.h"

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/camera.h"
#include "toys/mechanical/fence_sound_manager.h"

namespace toys {

namespace {

bool ad_panel_open() {
  return ads::AdCaller::_inst && ads::AdCaller::_inst->isAdPanelOPen;
}

}  // namespace

engine::Vec3 SpinnerDrag::pointer_world(engine::Vec2 screen) const {
  const engine::Camera* cam = engine::Camera::main(engine());
  // With no main camera the screen coordinates themselves serve as the world point.
  return cam ? cam->screen_to_world(engine::Vec3(screen, screenPoint.z)) : engine::Vec3(screen, screenPoint.z);
}

void SpinnerDrag::_rem_event_function() {
  ActionMoveEvent.invoke();
}

void SpinnerDrag::on_pointer_down(const engine::PointerEvent& e) {
  if (!ad_panel_open()) {
    // An object at x = 2 pressed at x = 1.5 keeps 0.5, so a drag to 3 puts it at 3.5.
    offset = transform().position() - pointer_world(e.screen_position);
    ActionDownEvent.invoke();
    old_position = transform().position();
    old_scale = transform().local_scale();
    if (FenceSoundManager* s = fSound.get()) s->rollerPlay();
    return;
  }
  if (!is_allowed_to_return) return;
  if (auto* box = get_component<engine::BoxCollider2D>()) box->set_enabled(false);
  if (FenceSoundManager* s = fSound.get())
    if (engine::AudioSource* roller = s->rollerSource.get()) roller->stop();
}

void SpinnerDrag::on_pointer_drag(const engine::PointerEvent& e) {
  if (ad_panel_open()) return;
  transform().set_position(pointer_world(e.screen_position) + offset);
  ActionMoveEvent.invoke();
}

void SpinnerDrag::on_pointer_up(const engine::PointerEvent& /*e*/) {
  // Raised whether or not an ad panel is open, so listeners can get a release whose press raised
  // no ActionDownEvent.
  ActionUpEvent.invoke();
}

}  // namespace toys
