/*
 * Lets callers set up and control a tween through its id alone. Each call looks up the current
 * pool and then the slot, and does nothing, or returns false or zero, when either is gone, so a
 * handle may outlive its tween. Values needed on each step live in the slot, while names and
 * callbacks live in the extra record at the same index. Setters return the handle for chaining,
 * and the Sequence methods pass on to the pool's timeline builders.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace engine {

using namespace tween_detail;

namespace {
// Returns true when the call must be ignored, and logs why. The parent's timeline was laid out
// with the child's delay and loops, and it alone moves the child, so these can't change
// afterwards.
bool warn_nested(const Slot& s, const char* what) {
  if (!(s.flags & f_nested)) return false;
  Log::warning("tween", std::string(what) + " has no effect on a tween inside a sequence");
  return true;
}
}  // namespace

TweenHandle TweenHandle::set_ease(Ease e) const {
  // Allowed at any time, as the curve is read afresh on each step. A change halfway makes the
  // value jump to the new curve.
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) s->ease = e;
  return *this;
}

TweenHandle TweenHandle::set_delay(float seconds) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_); s && !warn_nested(*s, "set_delay") && !(s->flags & f_started))
      s->delay = s->delay_left = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::set_loops(int count, LoopType type) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_); s && !warn_nested(*s, "set_loops")) {
      // Any negative count means endless and is stored as -1; 0 becomes 1, as a tween plays at
      // least once.
      s->loops = count < 0 ? -1 : std::max(1, count);
      s->loop_type = type;
    }
  return *this;
}

TweenHandle TweenHandle::set_relative(bool on) const {
  // Refused after the start, because that is when the flag is used to work out the change.
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_); s && !(s->flags & f_started)) s->flags = on ? uint16_t(s->flags | f_relative) : uint16_t(s->flags & ~f_relative);
  return *this;
}

TweenHandle TweenHandle::set_unscaled(bool on) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) s->flags = on ? uint16_t(s->flags | f_unscaled) : uint16_t(s->flags & ~f_unscaled);
  return *this;
}

TweenHandle TweenHandle::set_snapping(bool on) const {
  // Read on each step, so it can be switched while the tween runs.
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) s->flags = on ? uint16_t(s->flags | f_snapping) : uint16_t(s->flags & ~f_snapping);
  return *this;
}

TweenHandle TweenHandle::set_id(std::string id) const {
  if (Tweens* tw = Tweens::current())
    if (tw->find(id_)) tw->extras_[id_.index].id = std::move(id);
  return *this;
}

TweenHandle TweenHandle::set_target(Object* target) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) {
      // Replaces the object only; a component set as guard earlier still ends the tween when it
      // dies.
      s->object = Handle<Object>(target);
      // Without this flag the death checks are skipped. Passing null doesn't clear it, but an
      // unset handle is ignored there.
      if (target) s->flags |= f_guarded;
    }
  return *this;
}

TweenHandle TweenHandle::set_target(Component* target) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) {
      s->guard = Handle<Component>(target);
      // Ties the tween to the component's object as well, so the loss of either one ends it.
      s->object = Handle<Object>(target ? &target->object() : nullptr);
      if (target) s->flags |= f_guarded;
    }
  return *this;
}

TweenHandle TweenHandle::on_complete(std::function<void()> fn) const {
  if (Tweens* tw = Tweens::current())
    if (tw->find(id_)) tw->extras_[id_.index].on_complete = std::move(fn);
  return *this;
}

TweenHandle TweenHandle::on_update(std::function<void()> fn) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) {
      // The flag mirrors whether a callback is set. It must be worked out before the move below,
      // after which fn's content can't be relied on.
      s->flags = fn ? uint16_t(s->flags | f_has_update) : uint16_t(s->flags & ~f_has_update);
      tw->extras_[id_.index].on_update = std::move(fn);
    }
  return *this;
}

TweenHandle TweenHandle::on_step_complete(std::function<void()> fn) const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_)) {
      // As in on_update, fn is tested before it is moved away.
      s->flags = fn ? uint16_t(s->flags | f_has_step) : uint16_t(s->flags & ~f_has_step);
      tw->extras_[id_.index].on_step = std::move(fn);
    }
  return *this;
}

void TweenHandle::pause() const {
  // Clears the playing flag only: position, loop and remaining delay stay for play to carry on
  // from.
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_); s && !warn_nested(*s, "pause")) s->flags &= uint16_t(~f_playing);
}

void TweenHandle::play() const {
  if (Tweens* tw = Tweens::current())
    if (Slot* s = tw->find(id_); s && !warn_nested(*s, "play")) s->flags |= f_playing;
}

void TweenHandle::restart() const {
  if (Tweens* tw = Tweens::current())
    if (tw->find(id_)) tw->restart_slot(id_.index);
}

void TweenHandle::kill(bool complete) const {
  Tweens* tw = Tweens::current();
  if (!tw || !tw->find(id_)) return;
  // A child of a sequence is never completed from here, even when asked; it is simply killed, and
  // the timeline passes over it from then on.
  if (complete && !(tw->slots_[id_.index].flags & f_nested)) {
    tw->complete_slot(id_.index);
    return;
  }
  tw->kill_slot(id_.index);
  // While the pool is busy its slots may be in use further up the call stack, so the flush is left
  // out then.
  if (tw->busy_ == 0) tw->flush();
}

void TweenHandle::complete() const {
  if (Tweens* tw = Tweens::current())
    if (tw->find(id_)) tw->complete_slot(id_.index);
}

bool TweenHandle::is_active() const {
  const Tweens* tw = Tweens::current();
  return tw && tw->find(id_);
}

bool TweenHandle::is_playing() const {
  const Tweens* tw = Tweens::current();
  const Slot* s = tw ? tw->find(id_) : nullptr;
  // The flag alone decides, so a tween that hasn't started yet can count as playing.
  return s && (s->flags & f_playing);
}

float TweenHandle::elapsed() const {
  const Tweens* tw = Tweens::current();
  const Slot* s = tw ? tw->find(id_) : nullptr;
  if (!s || !(s->flags & f_started)) return 0;
  // Time over all loops, without the delay: with a duration of 2, position 0.5 in loop 1 gives
  // 2.5.
  return float(s->loop_index) * s->duration + s->position;
}

float TweenHandle::duration() const {
  const Tweens* tw = Tweens::current();
  const Slot* s = tw ? tw->find(id_) : nullptr;
  // The length of one loop, without delay or repeats. For a sequence it grows as items are added.
  return s ? s->duration : 0;
}

// ---------------------------------------------------------------- sequences

Sequence Sequence::append(TweenHandle t) const {
  // The time of 0 is ignored here: append takes the sequence's present end instead.
  if (Tweens* tw = Tweens::current()) tw->seq_insert(id_, 0, t.raw_id(), false, true);
  return *this;
}

Sequence Sequence::join(TweenHandle t) const {
  // Starts with the tween inserted last; in a sequence that has none yet, that is wherever
  // last_insert stands initially.
  if (Tweens* tw = Tweens::current()) tw->seq_insert(id_, 0, t.raw_id(), true, false);
  return *this;
}

Sequence Sequence::insert(float time, TweenHandle t) const {
  // May lie past the present end, in which case the sequence grows to cover the tween.
  if (Tweens* tw = Tweens::current()) tw->seq_insert(id_, time, t.raw_id(), false, false);
  return *this;
}

Sequence Sequence::append_interval(float seconds) const {
  if (Tweens* tw = Tweens::current()) tw->seq_interval(id_, seconds);
  return *this;
}

Sequence Sequence::append_callback(std::function<void()> fn) const {
  if (Tweens* tw = Tweens::current()) tw->seq_callback(id_, 0, true, std::move(fn));
  return *this;
}

Sequence Sequence::insert_callback(float time, std::function<void()> fn) const {
  // An empty fn is ignored by the pool, and a negative time counts as 0.
  if (Tweens* tw = Tweens::current()) tw->seq_callback(id_, time, false, std::move(fn));
  return *this;
}

}  // namespace engine
