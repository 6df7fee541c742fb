/*
 * Derives a control's state from counts of the pointers over and pressing it, and tints its
 * graphic to match. The pointer handlers only change the counts; update works out the wanted tint
 * and starts or advances a fade towards it. Enabling snaps to the tint without a fade, and
 * disabling clears the counts and turns the graphic's tint white.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Selectable::on_attached() {
  RectTransform::of(object());
  if (!target_graphic) target_graphic = get_component<Graphic>();
}

bool Selectable::is_interactable() const {
  return interactable_ && group_state(object()).interactable;
}

SelectionState Selectable::state() const {
  if (!is_interactable()) return SelectionState::disabled;
  if (is_pointer_down() && is_pointer_inside()) return SelectionState::pressed;
  if (is_pointer_inside()) return SelectionState::highlighted;
  return SelectionState::normal;
}

Color Selectable::target_tint() const {
  Color c = colors.normal;
  switch (state()) {
    case SelectionState::normal:
      c = colors.normal;
      break;
    case SelectionState::highlighted:
      c = colors.highlighted;
      break;
    case SelectionState::pressed:
      c = colors.pressed;
      break;
    case SelectionState::disabled:
      c = colors.disabled;
      break;
  }
  return c * colors.color_multiplier;
}

void Selectable::snap_tint() {
  fade_to_ = target_tint();
  fading_ = false;
  if (Graphic* g = target_graphic.get(); g && color_tint) g->tint = fade_to_;
}

void Selectable::on_enable() {
  if (!target_graphic) target_graphic = get_component<Graphic>();  // a graphic added after the control
  snap_tint();
}

void Selectable::on_disable() {
  // A release or exit may not follow, so the counts restart from zero; the handlers' floor at 0
  // absorbs one that arrives late.
  inside_ = down_ = 0;
  if (Graphic* g = target_graphic.get(); g && color_tint) g->tint = Color(1.0f);
}

void Selectable::update() {
  Graphic* g = target_graphic.get();
  if (!g || !color_tint) return;
  const Color want = target_tint();
  if (want != fade_to_) {
    // Starts from the tint on show, so a change of state halfway through a fade causes no jump.
    fade_from_ = g->tint;
    fade_to_ = want;
    fade_time_ = 0;
    fading_ = true;
  }
  if (!fading_) return;
  fade_time_ += engine().time().unscaled_delta_time();
  // With a duration of 0.1, k is 0.25 after 0.025 seconds; a duration of 0 finishes at once
  // without dividing.
  const float k = colors.fade_duration > 0 ? std::min(1.0f, fade_time_ / colors.fade_duration) : 1.0f;
  g->tint = fade_from_ + (fade_to_ - fade_from_) * k;
  if (k >= 1) fading_ = false;
}

void Selectable::on_pointer_down(PointerEventData&) {
  ++down_;
}
void Selectable::on_pointer_up(PointerEventData&) {
  down_ = std::max(0, down_ - 1);
}
void Selectable::on_pointer_enter(PointerEventData&) {
  ++inside_;
}
void Selectable::on_pointer_exit(PointerEventData&) {
  inside_ = std::max(0, inside_ - 1);
}

}  // namespace engine
