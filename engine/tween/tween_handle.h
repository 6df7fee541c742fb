#pragma once
// Handles to tweens: small generation-checked ids with fluent options and controls.
// Every call on a handle whose tween is gone (finished, killed, or its engine
// shut down) does nothing, so keeping a stale handle is harmless.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.h"

namespace engine {

class Object;
class Component;

enum class LoopType : uint8_t {
  restart,      // every loop starts again from the start value
  yoyo,         // every other loop plays backwards
  incremental,  // every loop continues from where the last one ended
};

// How Euler-angle rotations travel.
enum class RotateMode : uint8_t {
  fast,       // the shortest way to the end orientation
  beyond360,  // the angles themselves are interpolated: 720 degrees spins twice
};

// How a shake picks each new direction from the previous one.
enum class ShakeRandomness : uint8_t {
  full,      // anywhere within the randomness angle
  harmonic,  // a more even back-and-forth
};

struct TweenId {
  uint32_t index = 0;
  uint32_t serial = 0;  // unique per tween for the whole run; 0 is "none"
  friend bool operator==(TweenId, TweenId) = default;
};

class TweenHandle {
 public:
  TweenHandle() = default;

  // --- Options; each returns the handle for chaining. ---
  TweenHandle set_ease(Ease e) const;
  // Seconds to wait before starting; the start value is read when the wait ends.
  TweenHandle set_delay(float seconds) const;
  // count = -1 loops for ever.
  TweenHandle set_loops(int count, LoopType type = LoopType::restart) const;
  // The end value is an offset from the start value.
  TweenHandle set_relative(bool on = true) const;
  // Runs on unscaled time, so a time scale of 0 does not freeze it.
  TweenHandle set_unscaled(bool on = true) const;
  // Vector values are rounded to whole numbers.
  TweenHandle set_snapping(bool on = true) const;
  TweenHandle set_id(std::string id) const;
  // For kill_target. A tween whose target is destroyed ends silently; a component
  // target also guards getter/setter tweens that reach into that component.
  TweenHandle set_target(Object* target) const;
  TweenHandle set_target(Component* target) const;
  // After the last loop (once).
  TweenHandle on_complete(std::function<void()> fn) const;
  // After every frame that moved the tween.
  TweenHandle on_update(std::function<void()> fn) const;
  // After every loop, the last one included.
  TweenHandle on_step_complete(std::function<void()> fn) const;

  // --- Control. ---
  void pause() const;
  void play() const;
  // Back to the start value and the start of the delay, playing.
  void restart() const;
  // With complete, jumps to the end first and fires on_complete.
  void kill(bool complete = false) const;
  // Jumps to the end (the end of the current loop for endless tweens), fires on_complete, ends.
  void complete() const;

  [[nodiscard]] bool is_active() const;   // the tween still exists
  [[nodiscard]] bool is_playing() const;  // exists and is not paused
  // Seconds played since the delay ended, loops included.
  [[nodiscard]] float elapsed() const;
  // Seconds of one loop.
  [[nodiscard]] float duration() const;
  [[nodiscard]] TweenId raw_id() const { return id_; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.id_ == b.id_; }

 protected:
  friend class Tweens;
  explicit TweenHandle(TweenId id) : id_(id) {}
  TweenId id_{};
};

// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay,
// ease and callbacks apply to the whole). Tweens put into a sequence are driven by
// it; they may not loop for ever and their delays become gaps on the timeline.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  // At the end of the timeline.
  Sequence append(TweenHandle t) const;
  Sequence append_interval(float seconds) const;
  Sequence append_callback(std::function<void()> fn) const;
  // Together with the tween appended or inserted last.
  Sequence join(TweenHandle t) const;
  // At a given time of the timeline.
  Sequence insert(float time, TweenHandle t) const;
  Sequence insert_callback(float time, std::function<void()> fn) const;

 private:
  friend class Tweens;
  explicit Sequence(TweenId id) : TweenHandle(id) {}
};

}  // namespace engine
