/*
 * Keeps the tween pool and moves it through time. A creation call takes a slot and records the
 * goal; from the next update on, advance uses up the delay, starts the tween and steps it, handing
 * over to seek when a loop boundary is reached. Slots and extras share an index, and a serial
 * tells a tween from a later one in the same slot. User code may grow the slot array, so slot
 * references are fetched again after it runs. Killed slots wait on a dead list until no Busy
 * stretch is open.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

using namespace tween_detail;

namespace {
Tweens* g_current = nullptr;
uint32_t g_last_serial = 0;  // shared by every engine of the run, so an old handle never matches
// Time sums of float frame steps land a hair short of round numbers; this much counts as there.
constexpr float kEps = 1e-5f;
// A seek that crosses more loops than this (a tiny duration, a long frame) skips the rest.
constexpr int kMaxLoopsPerSeek = 10000;

uint32_t next_serial() {
  // Skips 0 when the counter wraps, because serial 0 means "none" and find rejects it.
  if (++g_last_serial == 0) ++g_last_serial;
  return g_last_serial;
}
}  // namespace

// While user code may run, killed tweens keep their storage (the running callback
// may be one of them); it is released when the outermost stretch ends.
struct Tweens::Busy {
  // Stretches nest: a callback inside update may call kill_all, which opens its own, and only the
  // closing of the outermost one flushes.
  explicit Busy(Tweens& t) : tweens(t) { ++tweens.busy_; }
  ~Busy() {
    if (--tweens.busy_ == 0) tweens.flush();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  Tweens& tweens;
};

Tweens::Tweens(Engine& engine) : engine_(engine) {
  g_current = this;
  engine_.add_stage(Stage::tweens, [this] {
    const Time& t = engine_.time();
    update(t.delta_time(), t.unscaled_delta_time());
  });
}

Tweens::~Tweens() {
  // Another engine may have taken over as current since; its pointer must survive this one's end.
  if (g_current == this) g_current = nullptr;
}

Tweens* Tweens::current() { return g_current; }

// ---------------------------------------------------------------- pool

uint32_t Tweens::make(Kind kind, float duration) {
  // Reclaims slots killed outside a Busy stretch, which nothing else has flushed yet. Within a
  // stretch they must stay, since a callback stored in one may be running.
  if (busy_ == 0) flush();
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    extras_.emplace_back();
  }
  Slot& s = slots_[i];
  s = Slot{};
  s.serial = next_serial();
  s.flags = f_alive | f_playing;
  s.kind = kind;
  // Negative and NaN durations both fail the comparison and become 0, which seek treats as nothing
  // to play.
  s.duration = duration > 0 ? duration : 0;
  s.created_update = update_count_;  // not advanced by an update already running
  // Linear by default, so that the tweens inside are not eased a second time by their timeline.
  if (kind == Kind::sequence) s.ease = Ease::Linear;
  ++live_;
  return i;
}

TweenHandle Tweens::make_transform(Kind kind, TweenTarget t, const Vec4& end, float duration, uint8_t option) {
  if (!t.transform) {
    Log::warning("tween", "a transform tween needs a target; none was made");
    return {};
  }
  const uint32_t i = make(kind, duration);
  Slot& s = slots_[i];
  s.transform = Handle<Transform>(t.transform);
  s.object = Handle<Object>(&t.transform->object());
  s.end = end;
  s.option = option;
  return TweenHandle(TweenId{i, s.serial});
}

TweenHandle Tweens::make_getset(Kind kind, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                                const Vec4& end, float duration) {
  // Kind::value carries its own start value, so it alone may come without a getter.
  if (!set || (kind != Kind::value && !get)) {
    Log::warning("tween", "a value tween needs a getter and a setter; none was made");
    return {};
  }
  const uint32_t i = make(kind, duration);
  slots_[i].end = end;
  extras_[i].get = std::move(get);
  extras_[i].set = std::move(set);
  return TweenHandle(TweenId{i, slots_[i].serial});
}

// The pointer holds only until slots_ grows, so don't keep it across a call that can make a tween
// or run user code.
Tweens::Slot* Tweens::find(TweenId id) {
  if (id.serial == 0 || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  return s.serial == id.serial && (s.flags & f_alive) ? &s : nullptr;
}

const Tweens::Slot* Tweens::find(TweenId id) const { return const_cast<Tweens*>(this)->find(id); }

// Marks the tween dead and leaves its storage for flush; a second kill does nothing. A sequence
// takes its live children along, but only top-level tweens count in live_: killing a sequence of
// three tweens queues four slots and lowers live_ by one.
void Tweens::kill_slot(uint32_t i) {
  Slot& s = slots_[i];
  if (!(s.flags & f_alive)) return;
  s.flags &= uint16_t(~f_alive);
  if (!(s.flags & f_nested)) --live_;
  dead_.push_back(i);
  if (s.kind == Kind::sequence)
    for (const SeqItem& item : extras_[i].items)
      if (item.tween.serial != 0 && still(item.tween.index, item.tween.serial)) kill_slot(item.tween.index);
}

void Tweens::flush() {
  if (flushing_) return;  // a destructor of a released callback may kill more
  flushing_ = true;
  while (!dead_.empty()) {
    std::vector<uint32_t> batch;
    batch.swap(dead_);
    for (uint32_t i : batch) {
      // The old callbacks are destroyed at the end of each pass, when the slot is already reset
      // and listed as free. A captured object's destructor may therefore make or kill tweens; new
      // kills land in dead_, not in the batch being walked, and the outer loop picks them up.
      Extra old = std::move(extras_[i]);
      extras_[i] = Extra{};
      slots_[i] = Slot{};
      free_.push_back(i);
    }
  }
  flushing_ = false;
}

// Runs one callback, if set, and tells whether the tween outlived it. Callers must stop touching
// the tween on false. The Busy stretch around the caller keeps the function object alive even when
// it kills its own tween.
bool Tweens::fire(uint32_t i, uint32_t serial, Callback which) {
  Extra& x = extras_[i];  // deque element: stays put while the callback makes tweens
  std::function<void()>& fn = which == Callback::complete ? x.on_complete : which == Callback::update ? x.on_update : x.on_step;
  if (fn) fn();
  return still(i, serial);
}

// ---------------------------------------------------------------- time

void Tweens::update(float scaled_dt, float unscaled_dt) {
  Busy busy(*this);
  ++update_count_;
  const uint32_t n = static_cast<uint32_t>(slots_.size());  // tweens made by callbacks wait a frame
  for (uint32_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if ((s.flags & (f_alive | f_playing | f_nested)) != (f_alive | f_playing)) continue;
    // A callback can be given a free slot further along this walk, below n. Its created_update
    // equals the current count, so it waits; a tween made between updates 5 and 6 carries 5 and
    // moves in update 6.
    if (s.created_update == update_count_) continue;
    const float dt = (s.flags & f_unscaled) ? unscaled_dt : scaled_dt;
    // With a time scale of 0, scaled tweens neither start nor fire on_update.
    if (dt > 0) advance(i, dt);
  }
}

void Tweens::advance(uint32_t i, float dt) {
  Slot& s = slots_[i];
  if (s.delay_left > 0) {
    s.delay_left -= dt;
    if (s.delay_left > kEps) return;
    // Time left over from the delay goes into the motion: with 0.010 s to wait and a step of 0.016
    // s, the tween moves 0.006 s in this same frame.
    dt = std::max(0.0f, -s.delay_left);
    s.delay_left = 0;
  }
  const uint32_t serial = s.serial;
  if (!(s.flags & f_started) && !start(i)) return;
  if (!still(i, serial)) return;
  const Slot& t = slots_[i];
  const float pos = t.position + dt;
  if (pos < t.duration - kEps) {
    // The usual frame: inside the current loop, nothing to cross.
    goto_in_loop(i, t.loop_index, pos);
    if (!still(i, serial)) return;
    slots_[i].position = pos;
    if (slots_[i].flags & f_has_update) fire(i, serial, Callback::update);
    return;
  }
  // Hands seek the total time since the start, in double because a long-running endless tween
  // would lose small steps in float. Loop 2 of 0.5 s at 0.4 s plus a step of 0.2 s gives 1.6 s,
  // which is loop 3 at 0.1 s.
  seek(i, double(t.loop_index) * t.duration + t.position + dt);
}

// Sets the values only; storing loop_index and position is left to the caller.
void Tweens::goto_in_loop(uint32_t i, int loop, float pos) {
  if (slots_[i].kind == Kind::sequence)
    seq_goto(i, loop, pos);
  else
    apply(i, loop, pos);
}

// Moves a started tween to `target` seconds after its start, firing what lies on the
// way. Returns false once the tween is gone (finished at top level, killed, target lost).
bool Tweens::seek(uint32_t i, double target) {
  Slot* s = &slots_[i];
  const uint32_t serial = s->serial;
  const float d = s->duration;
  const int loops = s->loops < 0 ? INT_MAX : std::max(1, s->loops);
  int k;
  float pos;
  bool at_end = false;
  if (d <= kEps) {
    // Nothing to play: straight to the end state, whatever the loops.
    k = s->loops < 0 ? 0 : loops - 1;
    pos = d;
    at_end = true;
    // Setting the index here keeps the loop below from running, so skipped loops fire no on_step
    // of their own. An endless tween of no length ends too.
    s->loop_index = k;
  } else {
    const double total = s->loops < 0 ? std::numeric_limits<double>::infinity() : double(d) * loops;
    target = std::max(0.0, target);
    if (target >= total - kEps) {
      at_end = true;
      k = loops - 1;
      pos = d;
    } else {
      double whole = std::floor(target / d);
      pos = float(target - whole * d);
      // A hair before a boundary counts as the next loop's start: with d = 0.5, a target of
      // 0.999995 gives loop 1 at 0.499995, which becomes loop 2 at 0.
      if (pos >= d - kEps) {
        whole += 1;
        pos = 0;
      }
      // Capped before the conversion, as a double beyond the int range can't be converted, and so
      // that loop + 1 can't overflow.
      k = whole >= double(INT_MAX - 1) ? INT_MAX - 1 : int(whole);
    }
  }

  // Loops passed on the way: finish each, tell, and set up the next.
  int crossed = 0;
  // Each loop is played to its exact end before the next begins, so going from loop 0 to loop 2
  // shows two end states and fires on_step twice.
  while (s->loop_index < k) {
    if (++crossed > kMaxLoopsPerSeek) {
      s->loop_index = k;
      if (s->kind == Kind::sequence) s->flags |= f_fresh_loop;
      break;
    }
    const int loop = s->loop_index;
    goto_in_loop(i, loop, d);
    if (!still(i, serial)) return false;
    if ((slots_[i].flags & f_has_step) && !fire(i, serial, Callback::step)) return false;
    s = &slots_[i];
    s->loop_index = loop + 1;
    s->position = 0;
    // The children of a sequence must return to their starts before the next pass. A yoyo loop
    // runs back from where this one ended, so it needs no rewind.
    if (s->kind == Kind::sequence && s->loop_type != LoopType::yoyo) {
      seq_rewind(i);
      if (!still(i, serial)) return false;
      s = &slots_[i];
      s->flags |= f_fresh_loop;
    }
  }
  if (k < s->loop_index) s->loop_index = k;  // a nested tween rewound by its sequence

  goto_in_loop(i, k, pos);
  if (!still(i, serial)) return false;
  s = &slots_[i];
  s->loop_index = k;
  s->position = pos;
  if ((s->flags & f_has_update) && !fire(i, serial, Callback::update)) return false;
  s = &slots_[i];
  if (!at_end) {
    // Cleared so that a nested tween moved back from its end can complete again.
    s->flags &= uint16_t(~f_completed);
    return true;
  }
  if (s->flags & f_completed) return true;  // a nested tween already at its end
  // Set before the callbacks, so a complete() called from on_step stops at the check above instead
  // of firing them again.
  s->flags |= f_completed;
  if ((s->flags & f_has_step) && !fire(i, serial, Callback::step)) return false;
  if (slots_[i].flags & f_nested) return fire(i, serial, Callback::complete);
  // Killed before on_complete runs, so the callback finds the tween gone: its handle is inactive,
  // and a kill by target or id can't end it twice. The callback itself survives in extras_ until
  // the flush.
  kill_slot(i);
  fire(i, serial, Callback::complete);
  return false;
}

void Tweens::restart_slot(uint32_t i) {
  Busy busy(*this);
  const uint32_t serial = slots_[i].serial;
  if (slots_[i].flags & f_nested) {
    Log::warning("tween", "a tween inside a sequence is steered by the sequence");
    return;
  }
  // A tween still in its delay has moved nothing, so there is nothing to put back. f_started is
  // not cleared here, so a started tween replays from the start value it first read.
  if (slots_[i].flags & f_started) {
    if (slots_[i].kind == Kind::sequence)
      seq_rewind(i);
    else
      apply(i, 0, 0);
    if (!still(i, serial)) return;
  }
  Slot& s = slots_[i];
  s.loop_index = 0;
  s.position = 0;
  s.delay_left = s.delay;
  s.flags |= f_playing | f_fresh_loop;
  s.flags &= uint16_t(~f_completed);
}

void Tweens::complete_slot(uint32_t i) {
  Busy busy(*this);
  const uint32_t serial = slots_[i].serial;
  if (slots_[i].flags & f_nested) {
    Log::warning("tween", "a tween inside a sequence is steered by the sequence");
    return;
  }
  slots_[i].delay_left = 0;
  // Even a tween still in its delay has to be started, because its end value becomes a change only
  // then.
  if (!(slots_[i].flags & f_started) && !start(i)) return;
  if (!still(i, serial)) return;
  Slot& s = slots_[i];
  // At loop_index 4 this makes loops 5, so seek ends at the end of the current loop. A finite
  // tween instead passes through all its remaining loops, firing on_step for each.
  if (s.loops < 0) s.loops = s.loop_index + 1;  // endless: this loop is the last
  seek(i, std::numeric_limits<double>::max());
}

// ---------------------------------------------------------------- killing

int Tweens::kill_matching(const std::function<bool(const Slot&, const Extra&)>& match, bool complete) {
  Busy busy(*this);
  int count = 0;
  // Together with the fixed n, this keeps a callback that makes a matching tween from having it
  // ended in the same call.
  const uint32_t newest = g_last_serial;  // tweens made by on_complete callbacks below stay
  const uint32_t n = static_cast<uint32_t>(slots_.size());
  for (uint32_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if ((s.flags & (f_alive | f_nested)) != f_alive || s.serial > newest || !match(s, extras_[i])) continue;
    ++count;
    if (complete) complete_slot(i);
    // Still alive if it couldn't be started, or if completion was not asked for. Busy keeps the
    // slot from being reused meanwhile, so the flag belongs to the tween just matched.
    if (slots_[i].flags & f_alive) kill_slot(i);
  }
  return count;
}

int Tweens::kill_target(const Object* target, bool complete) {
  if (!target) return 0;
  const SlotId id = target->slot();
  return kill_matching([id](const Slot& s, const Extra&) { return s.object.id() == id; }, complete);
}

int Tweens::kill_target(const Component* target, bool complete) {
  if (!target) return 0;
  const SlotId id = target->slot();
  // A component matches as the guard given by set_target, and also as the transform being moved.
  return kill_matching([id](const Slot& s, const Extra&) { return s.guard.id() == id || s.transform.id() == id; }, complete);
}

int Tweens::kill_id(std::string_view id, bool complete) {
  return kill_matching([id](const Slot&, const Extra& x) { return x.id == id; }, complete);
}

int Tweens::kill_all(bool complete) {
  return kill_matching([](const Slot&, const Extra&) { return true; }, complete);
}

bool Tweens::is_tweening(const Object* target) const {
  if (!target) return false;
  const SlotId id = target->slot();
  // Walks the whole pool. Paused tweens and those waiting in their delay count; tweens inside a
  // sequence don't.
  for (const Slot& s : slots_)
    if ((s.flags & (f_alive | f_nested)) == f_alive && s.object.id() == id) return true;
  return false;
}

// ---------------------------------------------------------------- creation

namespace {
Vec4 v4(const Vec3& v) { return Vec4(v, 0); }
}  // namespace

TweenHandle Tweens::move(TweenTarget t, const Vec3& to, float duration) { return make_transform(Kind::move, t, v4(to), duration); }
// The last argument is the axis mask: 1 for x, 2 for y, 4 for z. Without it, kAllAxes (7 = 1 + 2 +
// 4) applies, so the zeros here are not goals for y and z.
TweenHandle Tweens::move_x(TweenTarget t, float to, float duration) { return make_transform(Kind::move, t, Vec4(to, 0, 0, 0), duration, 1); }
TweenHandle Tweens::move_y(TweenTarget t, float to, float duration) { return make_transform(Kind::move, t, Vec4(0, to, 0, 0), duration, 2); }
TweenHandle Tweens::move_z(TweenTarget t, float to, float duration) { return make_transform(Kind::move, t, Vec4(0, 0, to, 0), duration, 4); }
TweenHandle Tweens::local_move(TweenTarget t, const Vec3& to, float duration) {
  return make_transform(Kind::local_move, t, v4(to), duration);
}
TweenHandle Tweens::local_move_x(TweenTarget t, float to, float duration) {
  return make_transform(Kind::local_move, t, Vec4(to, 0, 0, 0), duration, 1);
}
TweenHandle Tweens::local_move_y(TweenTarget t, float to, float duration) {
  return make_transform(Kind::local_move, t, Vec4(0, to, 0, 0), duration, 2);
}
TweenHandle Tweens::local_move_z(TweenTarget t, float to, float duration) {
  return make_transform(Kind::local_move, t, Vec4(0, 0, to, 0), duration, 4);
}

TweenHandle Tweens::rotate(TweenTarget t, const Vec3& euler, float duration, RotateMode mode) {
  return make_transform(Kind::rotate, t, v4(euler), duration, uint8_t(mode));
}
TweenHandle Tweens::local_rotate(TweenTarget t, const Vec3& euler, float duration, RotateMode mode) {
  return make_transform(Kind::local_rotate, t, v4(euler), duration, uint8_t(mode));
}
TweenHandle Tweens::rotate(TweenTarget t, const Quat& to, float duration) {
  return make_transform(Kind::rotate_quat, t, Vec4(to.x, to.y, to.z, to.w), duration);
}
TweenHandle Tweens::local_rotate(TweenTarget t, const Quat& to, float duration) {
  return make_transform(Kind::local_rotate_quat, t, Vec4(to.x, to.y, to.z, to.w), duration);
}

TweenHandle Tweens::scale(TweenTarget t, const Vec3& to, float duration) { return make_transform(Kind::scale, t, v4(to), duration); }
TweenHandle Tweens::scale(TweenTarget t, float uniform, float duration) { return scale(t, Vec3(uniform), duration); }

TweenHandle Tweens::jump(TweenTarget t, const Vec3& to, float height, int jumps, float duration) {
  TweenHandle h = make_transform(Kind::jump, t, v4(to), duration);
  // find returns null for the empty handle of a failed creation. Fewer than one jump counts as
  // one.
  if (Slot* s = find(h.id_)) s->param = Vec4(height, float(std::max(1, jumps)), 0, 0);
  return h;
}
TweenHandle Tweens::local_jump(TweenTarget t, const Vec3& to, float height, int jumps, float duration) {
  TweenHandle h = make_transform(Kind::local_jump, t, v4(to), duration);
  if (Slot* s = find(h.id_)) s->param = Vec4(height, float(std::max(1, jumps)), 0, 0);
  return h;
}

TweenHandle Tweens::shake_position(TweenTarget t, float duration, float strength, int vibrato, float randomness, bool fade_out,
                                   ShakeRandomness mode) {
  return shake_position(t, duration, Vec3(strength, strength, 0), vibrato, randomness, fade_out, mode);
}
TweenHandle Tweens::shake_position(TweenTarget t, float duration, const Vec3& strength, int vibrato, float randomness, bool fade_out,
                                   ShakeRandomness mode) {
  // Two switches share the byte: bit 0 for harmonic, bit 1 for fading out, so harmonic with
  // fade-out is 3.
  const uint8_t option = uint8_t((mode == ShakeRandomness::harmonic ? 1 : 0) | (fade_out ? 2 : 0));
  TweenHandle h = make_transform(Kind::shake, t, Vec4(0.0f), duration, option);
  if (Slot* s = find(h.id_)) {
    s->param = Vec4(strength, float(std::max(1, vibrato)));
    // Kept in extras_ because strength and vibrato already fill all four parts of param.
    extras_[h.id_.index].randomness = randomness;
  }
  return h;
}

TweenHandle Tweens::to_float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  // Checked before wrapping: a lambda around an empty function is itself not empty, so it would
  // pass the check in make_getset and throw when called. The null pair gets the usual warning and
  // an empty handle.
  if (!get || !set) return make_getset(Kind::value4, nullptr, nullptr, {}, duration);
  return make_getset(
      Kind::value4, [g = std::move(get)] { return Vec4(g(), 0, 0, 0); }, [f = std::move(set)](const Vec4& v) { f(v.x); },
      Vec4(to, 0, 0, 0), duration);
}
TweenHandle Tweens::to_vec2(std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to, float duration) {
  if (!get || !set) return make_getset(Kind::value4, nullptr, nullptr, {}, duration);
  return make_getset(
      Kind::value4, [g = std::move(get)] { return Vec4(g(), 0, 0); }, [f = std::move(set)](const Vec4& v) { f(Vec2(v)); },
      Vec4(to, 0, 0), duration);
}
TweenHandle Tweens::to_vec3(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration) {
  if (!get || !set) return make_getset(Kind::value4, nullptr, nullptr, {}, duration);
  return make_getset(
      Kind::value4, [g = std::move(get)] { return Vec4(g(), 0); }, [f = std::move(set)](const Vec4& v) { f(Vec3(v)); }, v4(to),
      duration);
}
TweenHandle Tweens::to_color(std::function<Vec4()> get, std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
  return make_getset(Kind::value4, std::move(get), std::move(set), to, duration);
}
TweenHandle Tweens::fade(std::function<Vec4()> get, std::function<void(const Vec4&)> set, float alpha, float duration) {
  return make_getset(Kind::fade, std::move(get), std::move(set), Vec4(0, 0, 0, alpha), duration);
}
TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> on_value) {
  if (!on_value) return make_getset(Kind::value, nullptr, nullptr, {}, duration);
  TweenHandle h = make_getset(Kind::value, nullptr, [f = std::move(on_value)](const Vec4& v) { f(v.x); }, Vec4(to, 0, 0, 0), duration);
  // Given now rather than read at the start, as this kind has no getter.
  if (Slot* s = find(h.id_)) s->from = Vec4(from, 0, 0, 0);
  return h;
}

TweenHandle Tweens::delayed_call(float delay, std::function<void()> fn) {
  // The wait is stored as the duration, not as the slot's delay, so fn is simply the on_complete
  // of a tween that moves nothing.
  const uint32_t i = make(Kind::delayed, delay);
  extras_[i].on_complete = std::move(fn);
  return TweenHandle(TweenId{i, slots_[i].serial});
}

Sequence Tweens::sequence() {
  // Starts with no length; stepped while still empty, it would take the zero-duration path in seek
  // and end at once.
  const uint32_t i = make(Kind::sequence, 0);
  return Sequence(TweenId{i, slots_[i].serial});
}

}  // namespace engine
