/*
 * Turns queued touch, mouse and accelerometer events into one steady state per frame. The feeding
 * calls only append to a queue; sample(), registered as an input stage callback, ages the previous
 * frame's touches, runs the queue through apply() and keeps back what has to wait. Buttons and
 * pointer movement are then derived, from the touches when these drive the mouse, and the world's
 * view is rebuilt from the result. Claims act between samples: they hide a finger from that view
 * while the readers here still report it.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Input is sampled before anything else that runs in the input stage (the UI reads it).
constexpr int sample_order = -100;

bool contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}
}  // namespace

Input::Input(Engine& engine) : engine_(engine), world_(*this) {
  // The callback captures this, so the destructor has to remove the stage by its token.
  stage_token_ = engine_.add_stage(
      Stage::input, [this] { sample(); }, sample_order);
}

Input::~Input() {
  engine_.remove_stage(stage_token_);
}

// ---------------------------------------------------------------- reading

const Touch& Input::get_touch(int index) const {
  static const Touch none{};
  if (index < 0 || index >= touch_count()) {
    Log::warning("input",
                 "get_touch(" + std::to_string(index) + ") with " + std::to_string(touch_count()) + " touches");
    return none;
  }
  // The reference points into the touch list, which the next sample edits, so copy the touch to
  // keep it longer.
  return touches_[size_t(index)];
}

bool Input::mouse_button_down(int button) const {
  // An edge is the difference between this sample's held state and the last one's, so it reads the
  // same throughout a frame.
  return button >= 0 && button < button_count && held_[size_t(button)] && !held_before_[size_t(button)];
}
bool Input::mouse_button(int button) const {
  return button >= 0 && button < button_count && held_[size_t(button)];
}
bool Input::mouse_button_up(int button) const {
  return button >= 0 && button < button_count && !held_[size_t(button)] && held_before_[size_t(button)];
}

float Input::get_axis(std::string_view name) const {
  if (name == "Mouse X") return pointer_delta_.x * pointer_axis_per_pixel;
  if (name == "Mouse Y") return pointer_delta_.y * pointer_axis_per_pixel;
  // Unknown names are remembered so that a read repeated each frame warns once instead of flooding
  // the log.
  if (std::find(warned_axes_.begin(), warned_axes_.end(), name) == warned_axes_.end()) {
    warned_axes_.emplace_back(name);
    Log::warning("input", "no axis named \"" + std::string(name) + "\"");
  }
  return 0;
}

void Input::set_consumed(int finger, bool consumed) {
  const bool has = contains(consumed_, finger);
  if (consumed && !has) consumed_.push_back(finger);
  if (!consumed && has) std::erase(consumed_, finger);
}
bool Input::is_consumed(int finger) const {
  return contains(consumed_, finger);
}

void Input::claim(int finger) {
  // A repeated claim must not replace the first, whose lift_sample decides whether the world still
  // sees the lift.
  if (find_claim(finger)) return;
  Claim c;
  c.finger = finger;
  if (finger == mouse_pointer) {
    if (!held_[0]) return;
  } else {
    const auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger_id == finger; });
    if (it == touches_.end()) return;
    // A finger the world saw in an earlier frame reads as lifted for the rest
    // of this one; claimed in the frame it landed, it never shows.
    const auto& seen = world_.touches();
    // The phase test is needed because the world's list already holds a finger that landed this
    // frame; without it, such a finger would show as ended without having been seen before.
    const bool world_saw = it->phase != TouchPhase::began &&
                           std::any_of(seen.begin(), seen.end(), [finger](const Touch& t) { return t.finger_id == finger; });
    // The rebuild shows a claimed finger as ended only while this equals the current sample index,
    // so the next sample hides it.
    if (world_saw) c.lift_sample = sample_index_;
  }
  claims_.push_back(c);
  world_.rebuild();
}

bool Input::is_claimed(int finger) const {
  return find_claim(finger) != nullptr;
}

const Input::Claim* Input::find_claim(int finger) const {
  for (const Claim& c : claims_)
    if (c.finger == finger) return &c;
  return nullptr;
}

void Input::drop_finished_claims() {
  // A finger's claim ends with its touch; the mouse's when its button is up.
  std::erase_if(claims_, [this](const Claim& c) {
    // Runs before held_ is refreshed, so it tests the previous sample's button: the claim still
    // covers the frame in which the button goes up.
    if (c.finger == mouse_pointer) return !held_[0];
    return std::none_of(touches_.begin(), touches_.end(), [&c](const Touch& t) { return t.finger_id == c.finger; });
  });
}

// ---------------------------------------------------------------- feeding

void Input::press(int finger, Vec2 position) {
  queue_.push_back({EventKind::press, finger, Vec3(position, 0)});
}
void Input::move(int finger, Vec2 position) {
  queue_.push_back({EventKind::move, finger, Vec3(position, 0)});
}
void Input::release(int finger, Vec2 position) {
  queue_.push_back({EventKind::release, finger, Vec3(position, 0)});
}
void Input::cancel(int finger) {
  queue_.push_back({EventKind::cancel, finger});
}
void Input::set_mouse(Vec2 position) {
  queue_.push_back({EventKind::mouse_position, 0, Vec3(position, 0)});
}
void Input::set_mouse_button(int button, bool down) {
  // The button number later indexes fed_buttons_ unchecked, so bad ones are stopped here.
  if (button < 0 || button >= button_count) {
    Log::warning("input", "no mouse button " + std::to_string(button));
    return;
  }
  queue_.push_back({EventKind::mouse_button, button, Vec3(0.0f), down});
}
void Input::set_acceleration(Vec3 g) {
  queue_.push_back({EventKind::acceleration, 0, g});
}

// ---------------------------------------------------------------- sampling

Touch* Input::find_touch(int finger) {
  for (auto& t : touches_)
    if (t.finger_id == finger) return &t;
  return nullptr;
}

bool Input::changed_this_sample(int finger) const {
  return contains(touched_this_sample_, finger);
}

bool Input::apply(const Event& ev, double now) {
  const Vec2 pos(ev.value);
  switch (ev.kind) {
    case EventKind::press: {
      if (changed_this_sample(ev.finger)) return false;
      // The check above has passed, so this nested call cannot be refused.
      if (find_touch(ev.finger)) return apply({EventKind::move, ev.finger, ev.value}, now);  // pressed twice: a move
      Touch t;
      t.finger_id = ev.finger;
      t.phase = TouchPhase::began;
      t.position = pos;
      // With a tap that ended at 1.0 s with count 1, a press at 1.2 s within 40 pixels gets count
      // 2, and one at 1.4 s starts again at 1. The 1e-9 keeps a gap of exactly 0.3 s from failing
      // through rounding.
      const bool again = now - last_tap_.ended_at <= tap_interval_seconds + 1e-9 &&
                         glm::length(pos - last_tap_.position) <= tap_slop_pixels;
      t.tap_count = again ? last_tap_.count + 1 : 1;
      touches_.push_back(t);
      touched_this_sample_.push_back(ev.finger);
      return true;
    }
    case EventKind::move: {
      if (changed_this_sample(ev.finger)) return false;  // began this frame: moves start next frame
      Touch* t = find_touch(ev.finger);
      if (!t || pos == t->position) return true;
      // Adds up over the sample: moves from x 10 to 13 and then 18 leave a delta of 8.
      t->delta_position += pos - t->position;
      t->position = pos;
      t->phase = TouchPhase::moved;
      return true;
    }
    case EventKind::release:
    case EventKind::cancel: {
      if (changed_this_sample(ev.finger)) return false;
      Touch* t = find_touch(ev.finger);
      if (!t) return true;
      if (ev.kind == EventKind::release) {
        t->delta_position += pos - t->position;
        t->position = pos;
        t->phase = TouchPhase::ended;
        // Only a release is recorded, so a canceled touch neither extends nor resets the tap
        // chain.
        last_tap_ = {pos, now, t->tap_count};
      } else {
        t->phase = TouchPhase::canceled;
      }
      touched_this_sample_.push_back(ev.finger);
      return true;
    }
    case EventKind::mouse_position:
      mouse_position_ = pos;
      return true;
    case EventKind::mouse_button: {
      auto& fed = fed_buttons_[size_t(ev.finger)];
      // A repeated report of the same state is dropped without using up the frame's one button
      // change.
      if (fed == ev.down) return true;
      if (mouse_button_changed_) return false;  // one change of the mouse per frame
      fed = ev.down;
      mouse_button_changed_ = true;
      return true;
    }
    case EventKind::acceleration:
      acceleration_ = ev.value;
      return true;
  }
  return true;
}

void Input::update_mouse_from_touch() {
  // The first finger still down drives the pointer; while none is down, the one lifting does.
  const Touch* driver = &touches_.front();
  bool any_down = false;
  for (const Touch& t : touches_)
    if (is_down(t.phase)) {
      if (!any_down) driver = &t;
      any_down = true;
    }
  held_[0] = held_[0] || any_down;
  mouse_position_ = driver->position;
  // Uses the finger's own movement, not the change in mouse position, so a handover from one
  // finger to another does not read as a jump.
  pointer_delta_ = driver->delta_position;
}

void Input::sample() {
  const double now = engine_.time().unscaled_time();
  ++sample_index_;
  world_.begin_sample();
  consumed_.clear();
  touched_this_sample_.clear();
  mouse_button_changed_ = false;
  // Lifted touches were seen for one frame; the rest start the frame stationary.
  std::erase_if(touches_, [](const Touch& t) { return !is_down(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta_position = Vec2(0.0f);
  }
  drop_finished_claims();  // before new presses, which may reuse a finger id
  held_before_ = held_;
  mouse_before_ = mouse_position_;

  // Events apply in order; once one has to wait, the later ones of its finger
  // (or of the mouse) wait behind it.
  std::vector<Event>& waiting = waiting_;
  std::vector<int>& blocked_fingers = blocked_fingers_;
  waiting.clear();
  blocked_fingers.clear();
  bool mouse_blocked = false;
  for (const Event& ev : queue_) {
    const bool mouse = ev.kind == EventKind::mouse_position || ev.kind == EventKind::mouse_button;
    const bool touch = !mouse && ev.kind != EventKind::acceleration;
    const bool blocked = mouse ? mouse_blocked : touch && contains(blocked_fingers, ev.finger);
    // Press, release and press of one finger queued together take three samples: the first press
    // applies, then the release, then the second press.
    if (!blocked && apply(ev, now)) continue;
    waiting.push_back(ev);
    if (mouse) mouse_blocked = true;
    if (touch && !contains(blocked_fingers, ev.finger)) blocked_fingers.push_back(ev.finger);
  }
  // Swapping makes the waiting events the next queue, still in order, and both buffers keep their
  // capacity.
  queue_.swap(waiting);

  // Restarts from the fed buttons, so a hold that came from a touch does not outlast it.
  held_ = fed_buttons_;
  pointer_delta_ = mouse_position_ - mouse_before_;
  if (mouse_follows_touch_ && !touches_.empty()) update_mouse_from_touch();
  // Comes last because it reads the final touches, button and mouse position.
  world_.rebuild();
}

}  // namespace engine
