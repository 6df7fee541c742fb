#pragma once
// The world's view of input: what toys and other game code read.
//
// It is the Input service's touches and mouse less every claimed finger (one
// that landed on the UI, or that a panel took): such a finger never shows
// here, for its whole life, even after it slides off the UI. A finger the
// world saw in an earlier frame reads as lifted (ended) for the rest of the
// frame it is claimed in and is gone the next, and a canceled touch reads as
// ended too: whatever a touch began, the world always sees it end.
//
// While the first touch drives the mouse (Input::mouse_follows_touch), the
// mouse's first button and position here follow the world's own touches, so
// a finger on the UI neither presses nor moves this mouse.
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/touch.h"

namespace engine {

class Input;

class WorldInput {
 public:
  [[nodiscard]] int touch_count() const { return int(touches_.size()); }
  // Out of range reads a canceled touch, as Input::get_touch does.
  [[nodiscard]] const Touch& get_touch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }

  // Buttons: 0 primary (as above), 1 secondary and 2 middle (as the Input service has them).
  [[nodiscard]] bool mouse_button_down(int button) const;
  [[nodiscard]] bool mouse_button(int button) const;
  [[nodiscard]] bool mouse_button_up(int button) const;
  [[nodiscard]] Vec2 mouse_position() const { return mouse_position_; }

 private:
  friend class Input;
  explicit WorldInput(const Input& input) : input_(input) {}
  // At the start of a sample, before its events apply.
  void begin_sample();
  // After the sample's events, and again after each claim.
  void rebuild();

  const Input& input_;
  std::vector<Touch> touches_;
  bool held_ = false, held_before_ = false;  // button 0
  Vec2 mouse_position_{0.0f}, position_before_{0.0f};
};

}  // namespace engine
