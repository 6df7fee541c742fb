#pragma once
// Drags its object with the pointer: a press remembers where the object was
// and how far from the pointer it sits, a drag keeps that offset. While an ad
// panel is up a press turns the object's box collider off for good (when the
// object may return to its place), so it takes no more presses in the scene.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/input/collider_pointer_events.h"
#include "engine/ui/ui_event.h"

namespace toys {

class FenceSoundManager;

class SpinnerDrag : public engine::Cloneable<SpinnerDrag>, public engine::PointerListener {
 public:
  bool is_allowed_to_return = true;
  engine::Vec3 old_position{0.0f};
  engine::Vec3 old_scale{1.0f};
  engine::Vec3 screenPoint{0.0f};  // z: the depth the pointer is taken at
  engine::Vec3 offset{0.0f};       // object position minus pointer world point at the press
  // Parameterless; subscribe with add_listener, unsubscribe with remove_listener.
  engine::UiEvent<> ActionDownEvent;
  engine::UiEvent<> ActionMoveEvent;
  engine::UiEvent<> ActionUpEvent;
  engine::Handle<FenceSoundManager> fSound;  // editor-set; optional

  // Raises ActionMoveEvent.
  void _rem_event_function();

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

 private:
  [[nodiscard]] engine::Vec3 pointer_world(engine::Vec2 screen) const;
};

}  // namespace toys
