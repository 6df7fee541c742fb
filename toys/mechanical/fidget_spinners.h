#pragma once
// The fidget spinners toy: one spinner on screen at a time, chosen from a row
// of item buttons. The finger grabs the spinner and turns it about its centre;
// letting go flicks it with a torque that grows with the flick's length, and
// the body spins down under its own angular drag. A looping whirr fades in
// while the spinner turns and out when it stops.
//
// Per spinner object: a Rigidbody2D pinned at its centre, a Collider2D,
// MakeSpinner (touch to motion) and RotateViaMouseXY (the whirr, on the
// object's own looping AudioSource). Per scene: SpinnerManager.
//
// SpinnerDrag, kept with the spinners, drags an object with the pointer and
// works the fence roller's sound.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/input/collider_pointer_events.h"
#include "engine/ui/ui_event.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace kit {
class FenceSoundManager;
}

namespace toys {

// Touch to motion: grab, turn with the finger, flick on release.
class MakeSpinner : public engine::Cloneable<MakeSpinner> {
 public:
  engine::Handle<engine::Rigidbody2D> rb;  // editor-set
  bool isDragging = false;
  float initialAngleOffset = 0;  // degrees: pointer angle minus the spinner's angle at the grab
  engine::Vec3 startDragPosition{0.0f};  // the last press that hit the spinner (z 0)
  engine::Vec3 endDragPosition{0.0f};    // the last release (z 0)
  float spinForceMultiplier = 10;        // torque per world unit of flick
  float maxSpinSpeed = 1000;             // upper bound of the torque

  // The torque of a flick along d (x and y are used).
  [[nodiscard]] float flick_torque(engine::Vec3 d) const;

  // What the last release did, for the scene's feel: its torque (0 for a
  // release without movement) and a count of releases so far.
  [[nodiscard]] float last_torque() const { return last_torque_; }
  [[nodiscard]] int release_count() const { return release_count_; }

 protected:
  void update() override;

 private:
  void Flick();
  float last_torque_ = 0;
  int release_count_ = 0;
};

// The whirr: the spinner counts as spinning while it turns fast or its angle
// keeps changing, and the loop's volume follows.
class RotateViaMouseXY : public engine::Cloneable<RotateViaMouseXY> {
 public:
  static constexpr float kSpinningSpeed = 20;  // degrees per second
  static constexpr float kFadeRate = 1.2f;     // volume per second
  static constexpr float kLoudest = 0.7f;

  engine::Handle<engine::Rigidbody2D> rb;         // the object's own, taken at start
  engine::Handle<engine::AudioSource> bgMusic;    // the object's own looping source, taken at start
  float angle = 0;     // the z angle at the last check
  bool isLoop = false;  // counts as spinning

 protected:
  void start() override;
  void update() override;
  // The fade runs after the frame's routines, so an angle check that found
  // the spinner turning (a hand turn has no angular velocity) counts at once.
  void late_update() override;
  void on_disable() override;

 private:
  void fade_step();
  engine::Routine CheckAngle();
};

// The spinner collection ("Fidgets"): item buttons, lock badges, rewarded unlocks.
class SpinnerManager : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::Object>> Spinners;  // editor-set, in item order
  std::vector<engine::Handle<engine::Object>> btns;      // editor-set; child 1 of each is its lock badge
  int _index = 0;                                        // the item last asked for

  SpinnerManager();

  // Bound to item button `index`.
  void changeSpinners(int index);
  // The reward callback.
  void Rewarded();
  // Shows spinner _index only.
  void FidgetChange();

  [[nodiscard]] const shell::ItemCollection& items() const { return items_; }
  // The spinner on screen, or null; its place in Spinners, or -1.
  [[nodiscard]] engine::Object* shown() const;
  [[nodiscard]] int shown_index() const;

 protected:
  void awake() override;
  void start() override;

 private:
  void sync_buttons();
  shell::ItemCollection items_;
};

// Drags its object with the pointer: a press remembers where the object was
// and how far from the pointer it sits, a drag keeps that offset. While an ad
// panel is up a press turns the object's box collider off for good (when the
// object may return to its place), so it takes no more presses in the scene;
// in the game the panel's block keeps fingers from colliders, so only a
// pointer dispatched by hand gets that far.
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
  engine::Handle<kit::FenceSoundManager> fSound;  // editor-set; optional

  // Raises ActionMoveEvent.
  void _rem_event_function();

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;

 private:
  [[nodiscard]] engine::Vec3 pointer_world(engine::Vec2 screen) const;
};

}  // namespace toys
