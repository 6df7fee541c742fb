#include "engine/input/world_input.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

const Touch& WorldInput::get_touch(int index) const {
  static const Touch none{};
  if (index < 0 || index >= touch_count()) {
    Log::warning("input",
                 "world get_touch(" + std::to_string(index) + ") with " + std::to_string(touch_count()) + " touches");
    return none;
  }
  return touches_[size_t(index)];
}

bool WorldInput::mouse_button_down(int button) const {
  return button == 0 ? held_ && !held_before_ : input_.mouse_button_down(button);
}
bool WorldInput::mouse_button(int button) const {
  return button == 0 ? held_ : input_.mouse_button(button);
}
bool WorldInput::mouse_button_up(int button) const {
  return button == 0 ? !held_ && held_before_ : input_.mouse_button_up(button);
}

void WorldInput::begin_sample() {
  held_before_ = held_;
  position_before_ = mouse_position_;
}

void WorldInput::rebuild() {
  touches_.clear();
  for (const Touch& t : input_.touches_) {
    const Input::Claim* claim = input_.find_claim(t.finger_id);
    if (claim && claim->lift_sample != input_.sample_index_) continue;
    Touch seen = t;
    if (claim || seen.phase == TouchPhase::canceled) seen.phase = TouchPhase::ended;
    touches_.push_back(seen);
  }

  if (input_.mouse_follows_touch_ && !input_.touches_.empty()) {
    // The first of the world's fingers still down drives the mouse; while none is, the one lifting does.
    const Touch* driver = touches_.empty() ? nullptr : &touches_.front();
    held_ = false;
    for (const Touch& t : touches_)
      if (is_down(t.phase)) {
        if (!held_) driver = &t;
        held_ = true;
      }
    // A mouse that fingers on the UI alone drive stays where the world last saw it.
    mouse_position_ = driver ? driver->position : position_before_;
    return;
  }
  // A claimed mouse reads up: if the world saw it held, that is its lift.
  held_ = input_.held_[0] && !input_.find_claim(Input::mouse_pointer);
  mouse_position_ = input_.mouse_position_;
}

}  // namespace engine
