// Sequences: building a timeline and playing it, nested tweens included.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace engine {

using namespace tween_detail;

namespace {
constexpr const char* kTag = "tween";
}

// Puts a child on the timeline by one of three rules: append starts it at the present end,
// from_last_insert starts it with the tween inserted last, and otherwise `at` is used, raised to 0
// if negative. A refused child is left as it was, still running on its own.
void Tweens::seq_insert(TweenId seq, float at, TweenId child, bool from_last_insert, bool append) {
  Slot* s = find(seq);
  if (!s || s->kind != Kind::sequence) return;
  if (s->flags & f_started) {
    Log::warning(kTag, "a sequence cannot change once it has started");
    return;
  }
  Slot* c = find(child);
  if (!c) {
    Log::warning(kTag, "the tween to put into a sequence is gone");
    return;
  }
  if (c->flags & (f_nested | f_started)) {
    Log::warning(kTag, "only a fresh tween can go into a sequence (this one is running or in one already)");
    return;
  }
  // The sequence may not end up inside the tween it takes.
  for (uint32_t up = seq.index + 1; up != 0; up = extras_[up - 1].parent)
    if (up - 1 == child.index) {
      Log::warning(kTag, "a sequence cannot contain itself");
      return;
    }
  Extra& x = extras_[seq.index];
  float t0 = append ? s->duration : from_last_insert ? x.last_insert : std::max(0.0f, at);
  // An endless child would have no end time, and the timeline needs one.
  if (c->loops < 0) {
    Log::warning(kTag, "endless loops are not allowed inside a sequence; the tween plays once");
    c->loops = 1;
  }
  t0 += c->delay;  // a delay becomes a gap on the timeline
  c->delay = c->delay_left = 0;
  c->flags |= f_nested;
  // From here the parent drives the child, so it leaves the live count.
  --live_;
  extras_[child.index].parent = seq.index + 1;
  // The item's span covers all its loops: placed at 1 with a delay of 0.5, a duration of 2 and 3
  // loops, it runs from 1.5 to 7.5.
  const float end = t0 + c->duration * float(std::max(1, c->loops));
  x.items.push_back(SeqItem{t0, end, child, {}});
  // Recorded with the delay included, so a tween joined next starts together with this one's
  // motion and not with its gap.
  x.last_insert = t0;
  s->duration = std::max(s->duration, end);
}

void Tweens::seq_callback(TweenId seq, float at, bool append, std::function<void()> fn) {
  Slot* s = find(seq);
  if (!s || s->kind != Kind::sequence || !fn) return;
  if (s->flags & f_started) {
    Log::warning(kTag, "a sequence cannot change once it has started");
    return;
  }
  // A callback takes no time and leaves last_insert alone: a join after it still lines up with the
  // last tween.
  const float t0 = append ? s->duration : std::max(0.0f, at);
  extras_[seq.index].items.push_back(SeqItem{t0, t0, {}, std::move(fn)});
  s->duration = std::max(s->duration, t0);
}

void Tweens::seq_interval(TweenId seq, float seconds) {
  Slot* s = find(seq);
  if (!s || s->kind != Kind::sequence) return;
  if (s->flags & f_started) {
    Log::warning(kTag, "a sequence cannot change once it has started");
    return;
  }
  // Only the end moves. What is appended next starts after the gap, and with nothing appended the
  // sequence just lasts longer.
  s->duration += std::max(0.0f, seconds);
}

// Moves one child to a time on its own clock, starting it first if needed. Returns whether the
// parent is still alive, as user code run on the way may kill it; the caller must stop at once on
// false.
bool Tweens::seek_child(uint32_t parent, uint32_t parent_serial, const SeqItem& item, float local_time) {
  const uint32_t c = item.tween.index;
  const uint32_t serial = item.tween.serial;
  // Clamped to the item's span, so a big step lands the child exactly on its end or its start.
  const float local = std::clamp(local_time, 0.0f, item.end - item.at);
  if (!(slots_[c].flags & f_started) && !start(c)) return still(parent, parent_serial);
  if (still(c, serial)) seek(c, local);
  return still(parent, parent_serial);
}

// Plays the timeline of loop `loop` from where it stands to `pos`. Going forwards,
// items run in order and callbacks in (previous, pos] fire; going backwards (the
// odd loops of a yoyo), items run in reverse order.
void Tweens::seq_goto(uint32_t i, int loop, float pos) {
  Slot& s = slots_[i];
  // Kept to check after each callback or seek that the slot still belongs to this sequence.
  const uint32_t serial = s.serial;
  const float d = s.duration;
  const bool reversed = s.loop_type == LoopType::yoyo && (loop & 1);
  const Ease curve = s.ease;
  auto timeline = [&](float raw) {
    float p = reversed ? d - raw : raw;
    // The sequence's own ease bends the whole timeline: with OutQuad and a length of 4, raw time 2
    // becomes 0.75 * 4 = 3.
    if (curve != Ease::Linear && d > 0) p = ease(curve, p / d) * d;
    return p;
  };
  const float a = (s.flags & f_fresh_loop) ? -1.0f : timeline(s.position);  // -1: before anything at 0
  const float b = timeline(pos);
  s.flags &= uint16_t(~f_fresh_loop);
  const size_t n = extras_[i].items.size();  // fixed once the sequence has started

  if (b >= a) {
    for (size_t j = 0; j < n; ++j) {
      const SeqItem& item = extras_[i].items[j];
      if (item.tween.serial == 0) {
        // Open at a and closed at b, so a callback fires once: at time 2 it fires on the move from
        // 1 to 2 and not on the next from 2 to 3.
        if (a < item.at && item.at <= b) {
          item.callback();
          if (!still(i, serial)) return;
        }
        continue;
      }
      if (item.at > b || !still(item.tween.index, item.tween.serial)) continue;
      // Finished before this step began. A child that ends within the step still passes, to get
      // its final value.
      if ((slots_[item.tween.index].flags & f_completed) && item.end <= a) continue;
      if (!seek_child(i, serial, item, b - item.at)) return;
    }
    return;
  }
  for (size_t j = n; j-- > 0;) {
    const SeqItem& item = extras_[i].items[j];
    if (item.tween.serial == 0) {
      // The mirrored window, closed at b and open at a: moving back from 3 to 2 fires a callback
      // at 2, and going on to 1 doesn't repeat it.
      if (b <= item.at && item.at < a) {
        item.callback();
        if (!still(i, serial)) return;
      }
      continue;
    }
    if (!still(item.tween.index, item.tween.serial)) continue;
    // Leaves out children that never ran, begin after the old position or end before the new one.
    if (!(slots_[item.tween.index].flags & f_started) || item.at > a || item.end < b) continue;
    if (!seek_child(i, serial, item, b - item.at)) return;
  }
}

// Puts every started item back to its start, last first, so the earliest wins.
void Tweens::seq_rewind(uint32_t i) {
  const uint32_t serial = slots_[i].serial;
  for (size_t j = extras_[i].items.size(); j-- > 0;) {
    const SeqItem& item = extras_[i].items[j];
    if (item.tween.serial == 0 || !still(item.tween.index, item.tween.serial)) continue;
    if (!(slots_[item.tween.index].flags & f_started)) continue;
    seek(item.tween.index, 0);
    if (!still(i, serial)) return;
    // Marks a nested sequence as being before its timeline again, so its items at time 0 count on
    // the next pass.
    if (still(item.tween.index, item.tween.serial) && slots_[item.tween.index].kind == Kind::sequence)
      slots_[item.tween.index].flags |= f_fresh_loop;
  }
}

}  // namespace engine
