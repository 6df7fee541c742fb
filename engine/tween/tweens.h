#pragma once
// The tween service: one flat pool of tweens per engine, advanced once a frame in
// Stage::tweens. Create tweens here, tune and steer them through their handles:
//
//   auto& tw = engine.service<Tweens>();
//   tw.move(obj, {0, 2, 0}, 0.5f).set_ease(Ease::OutBack).on_complete([] { ... });
//
// Start values are read when a tween starts (after its delay). A tween whose
// target is destroyed ends silently: no callback, no access to the target.
// Callbacks may create and kill tweens, their own included.
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_slot.h"

namespace engine {

class Engine;

// What a transform tween moves: an object (its transform) or a transform.
struct TweenTarget {
  TweenTarget(Transform& t) : transform(&t) {}
  TweenTarget(Transform* t) : transform(t) {}
  TweenTarget(Object& o) : transform(&o.transform()) {}
  TweenTarget(Object* o) : transform(o ? &o->transform() : nullptr) {}
  Transform* transform;
};

class Tweens {
 public:
  explicit Tweens(Engine& engine);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  // The service of the running engine, or nullptr.
  [[nodiscard]] static Tweens* current();

  // --- Transforms (the tween's target is the transform's object). ---
  TweenHandle move(TweenTarget t, const Vec3& to, float duration);
  TweenHandle move_x(TweenTarget t, float to, float duration);
  TweenHandle move_y(TweenTarget t, float to, float duration);
  TweenHandle move_z(TweenTarget t, float to, float duration);
  TweenHandle local_move(TweenTarget t, const Vec3& to, float duration);
  TweenHandle local_move_x(TweenTarget t, float to, float duration);
  TweenHandle local_move_y(TweenTarget t, float to, float duration);
  TweenHandle local_move_z(TweenTarget t, float to, float duration);
  // Euler angles in degrees.
  TweenHandle rotate(TweenTarget t, const Vec3& euler, float duration, RotateMode mode = RotateMode::fast);
  TweenHandle local_rotate(TweenTarget t, const Vec3& euler, float duration, RotateMode mode = RotateMode::fast);
  // To an orientation, the shortest way.
  TweenHandle rotate(TweenTarget t, const Quat& to, float duration);
  TweenHandle local_rotate(TweenTarget t, const Quat& to, float duration);
  TweenHandle scale(TweenTarget t, const Vec3& to, float duration);
  TweenHandle scale(TweenTarget t, float uniform, float duration);
  // Hops to a position: `jumps` arcs, each rising `height` above the straight path.
  TweenHandle jump(TweenTarget t, const Vec3& to, float height, int jumps, float duration);
  TweenHandle local_jump(TweenTarget t, const Vec3& to, float height, int jumps, float duration);
  // Shakes the local position around where it is and comes back to it. A single
  // strength shakes in the x-y plane; a vector strength shakes on each axis.
  TweenHandle shake_position(TweenTarget t, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool fade_out = true,
                             ShakeRandomness mode = ShakeRandomness::full);
  TweenHandle shake_position(TweenTarget t, float duration, const Vec3& strength, int vibrato = 10,
                             float randomness = 90, bool fade_out = true,
                             ShakeRandomness mode = ShakeRandomness::full);

  // --- Values through a getter and a setter. Other modules plug their properties
  // in with one line, for example a sprite's colour:
  //   tw.to_color([s] { return s->color(); }, [s](const Vec4& c) { s->set_color(c); }, red, 1).set_target(s);
  // (set_target on the component makes the tween end silently when it goes.) ---
  TweenHandle to_float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  TweenHandle to_vec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration);
  TweenHandle to_vec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
  TweenHandle to_color(std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to, float duration);
  // Only the alpha (w) changes; the colour is read again every frame.
  TweenHandle fade(std::function<Vec4()> get, std::function<void(const Vec4&)> set, float alpha, float duration);
  // From a value to another, handing each frame's value to on_value.
  TweenHandle value(float from, float to, float duration, std::function<void(float)> on_value);
  // Calls fn after delay seconds (a tween with nothing to move).
  TweenHandle delayed_call(float delay, std::function<void()> fn);
  // An empty timeline; fill it in the frame it is made.
  Sequence sequence();

  // --- Ending tweens; each returns how many it ended. With complete, each jumps
  // to its end and fires on_complete first. Tweens inside sequences go with their sequence. ---
  int kill_target(const Object* target, bool complete = false);
  int kill_target(const Component* target, bool complete = false);
  int kill_id(std::string_view id, bool complete = false);
  int kill_all(bool complete = false);
  [[nodiscard]] bool is_tweening(const Object* target) const;
  // Live tweens outside sequences (a sequence counts once).
  [[nodiscard]] size_t active_count() const { return live_; }

  // The frame step (run by Stage::tweens; public for tools and benchmarks).
  void update(float scaled_dt, float unscaled_dt);

 private:
  friend class TweenHandle;
  friend class Sequence;
  using Slot = tween_detail::Slot;
  using Extra = tween_detail::Extra;
  using Kind = tween_detail::Kind;
  enum class Callback : uint8_t { complete, update, step };
  struct Busy;  // marks a stretch in which user code may run

  // Pool.
  uint32_t make(Kind kind, float duration);
  TweenHandle make_transform(Kind kind, TweenTarget t, const Vec4& end, float duration, uint8_t option = tween_detail::kAllAxes);
  TweenHandle make_getset(Kind kind, std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& end, float duration);
  [[nodiscard]] Slot* find(TweenId id);
  [[nodiscard]] const Slot* find(TweenId id) const;
  [[nodiscard]] bool still(uint32_t i, uint32_t serial) const {
    return slots_[i].serial == serial && (slots_[i].flags & tween_detail::f_alive);
  }
  void kill_slot(uint32_t i);
  void flush();
  bool fire(uint32_t i, uint32_t serial, Callback which);
  int kill_matching(const std::function<bool(const Slot&, const Extra&)>& match, bool complete);

  // Time.
  void advance(uint32_t i, float dt);
  bool seek(uint32_t i, double target);
  void goto_in_loop(uint32_t i, int loop, float pos);
  void restart_slot(uint32_t i);
  void complete_slot(uint32_t i);

  // Values (tween_apply.cpp).
  bool start(uint32_t i);
  void apply(uint32_t i, int loop, float pos);
  void make_shake_waypoints(uint32_t i);

  // Sequences (sequence.cpp).
  void seq_insert(TweenId seq, float at, TweenId child, bool from_last_insert, bool append);
  void seq_callback(TweenId seq, float at, bool append, std::function<void()> fn);
  void seq_interval(TweenId seq, float seconds);
  void seq_goto(uint32_t i, int loop, float pos);
  void seq_rewind(uint32_t i);
  bool seek_child(uint32_t parent, uint32_t parent_serial, const tween_detail::SeqItem& item, float local_time);

  Engine& engine_;
  std::vector<Slot> slots_;
  std::deque<Extra> extras_;  // same index as slots_; a deque so callbacks never move
  std::vector<uint32_t> free_;
  std::vector<uint32_t> dead_;  // killed; released when no user code is running
  uint32_t update_count_ = 0;
  int busy_ = 0;
  bool flushing_ = false;
  size_t live_ = 0;
};

}  // namespace engine
