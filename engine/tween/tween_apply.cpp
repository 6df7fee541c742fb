// Per-kind work of the tween pool: reading start values and writing eased values.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/random.h"
#include "engine/tween/tweens.h"

namespace engine {

using namespace tween_detail;

namespace {

// Rotations share the slot's Vec4 fields with the other kinds. The order differs: x, y, z, w in
// the vector, but w first in the quaternion's constructor.
Vec4 quat_vec(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
Quat vec_quat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

// Bits 1, 2 and 4 of axes select x, y and z; 5 gives (1, 0, 1, 0).
Vec4 axis_mask(uint8_t axes) { return Vec4(axes & 1 ? 1.0f : 0.0f, axes & 2 ? 1.0f : 0.0f, axes & 4 ? 1.0f : 0.0f, 0.0f); }

// True once an object or component the tween was tied to has died. A handle with index 0 was never
// set and so doesn't count as dead.
bool target_gone(const Slot& s) {
  return ((s.flags & f_guarded) && ((s.object.id().index != 0 && !s.object) || (s.guard.id().index != 0 && !s.guard)));
}

Vec3 read(const Transform& t, Kind kind) {
  switch (kind) {
    case Kind::move:
    case Kind::jump: return t.position();
    case Kind::scale: return t.local_scale();
    default: return t.local_position();
  }
}

void write(Transform& t, Kind kind, const Vec3& v) {
  switch (kind) {
    case Kind::move:
    case Kind::jump: t.set_position(v); break;
    case Kind::scale: t.set_local_scale(v); break;
    default: t.set_local_position(v); break;
  }
}

Quat read_rotation(const Transform& t, Kind kind) {
  return kind == Kind::rotate || kind == Kind::rotate_quat ? t.rotation() : t.local_rotation();
}

void write_rotation(Transform& t, Kind kind, const Quat& q) {
  if (kind == Kind::rotate || kind == Kind::rotate_quat)
    t.set_rotation(q);
  else
    t.set_local_rotation(q);
}

// q raised to a whole number of turns, for incremental loops of orientations.
Quat quat_power(const Quat& q, float times) {
  // q and -q are the same rotation; the one with w >= 0 has an angle of at most 180 degrees, so
  // the power follows the short way round.
  const Quat n = q.w < 0 ? -q : q;
  const float angle = 2.0f * std::acos(std::clamp(n.w, -1.0f, 1.0f));
  const float s = std::sqrt(std::max(0.0f, 1.0f - n.w * n.w));
  // With almost no rotation there is no axis to divide out, and s would be close to zero.
  if (angle < 1e-6f || s < 1e-6f) return Quat(1, 0, 0, 0);
  // A quarter turn with times 2 gives a half turn about the same axis.
  return glm::angleAxis(angle * times, Vec3(n.x, n.y, n.z) / s);
}

Vec3 snapped(const Vec3& v, bool snap) { return snap ? glm::round(v) : v; }

}  // namespace

// Runs when the tween first plays, not when it is made, so it begins from wherever the target is
// by then. Fills from and change for apply to use. Returns false when the tween has ended, and the
// caller must then leave the slot alone.
bool Tweens::start(uint32_t i) {
  Slot& s = slots_[i];
  const uint32_t serial = s.serial;
  // Set before the getter below runs, so user code called from there already finds the tween
  // started.
  s.flags |= f_started | f_fresh_loop;
  if (target_gone(s)) {
    kill_slot(i);
    return false;
  }
  const bool relative = s.flags & f_relative;
  switch (s.kind) {
    case Kind::move:
    case Kind::local_move:
    case Kind::scale:
    case Kind::jump:
    case Kind::local_jump:
    case Kind::shake: {
      Transform* t = s.transform.get();
      if (!t) break;
      // Local jumps and shakes read the local position; the others read through their own kind.
      s.from = Vec4(read(*t, s.kind == Kind::local_jump || s.kind == Kind::shake ? Kind::local_move : s.kind), 0);
      if (s.kind == Kind::shake) {
        make_shake_waypoints(i);
        return true;
      }
      // From 2 with an end of 5, an absolute tween changes by 3 and a relative one by 5.
      s.change = relative ? s.end : s.end - s.from;
      // Unselected axes get no change. Jumps skip this, as apply has no axis handling for them.
      if (s.kind != Kind::jump && s.kind != Kind::local_jump) s.change *= axis_mask(s.option);
      return true;
    }
    case Kind::rotate:
    case Kind::local_rotate: {
      Transform* t = s.transform.get();
      if (!t) break;
      const Quat q = read_rotation(*t, s.kind);
      if (RotateMode(s.option) == RotateMode::beyond360) {
        // Angles are interpolated as numbers, so a change of 720 spins twice.
        s.from = Vec4(euler_from_quat(q), 0);
        s.change = relative ? s.end : s.end - s.from;
      } else {
        const Vec3 to = relative ? euler_from_quat(q) + Vec3(s.end) : Vec3(s.end);
        s.from = quat_vec(q);
        // For slerp, change holds the target orientation itself, not a difference; apply reads it
        // that way.
        s.change = quat_vec(quat_from_euler(to));
      }
      return true;
    }
    case Kind::rotate_quat:
    case Kind::local_rotate_quat: {
      Transform* t = s.transform.get();
      if (!t) break;
      const Quat q = read_rotation(*t, s.kind);
      s.from = quat_vec(q);
      // The relative rotation is multiplied on the right, so it turns about the object's own axes.
      s.change = quat_vec(relative ? q * vec_quat(s.end) : vec_quat(s.end));
      return true;
    }
    case Kind::value4:
    case Kind::fade: {
      const Vec4 from = extras_[i].get();  // user code: the pool may grow meanwhile
      if (!still(i, serial)) return false;
      // Looked up afresh, since s may dangle if the getter made the pool grow.
      Slot& t = slots_[i];
      t.from = from;
      t.change = relative ? t.end : t.end - from;
      return true;
    }
    case Kind::value: s.change = relative ? s.end : s.end - s.from; return true;
    case Kind::delayed:
    case Kind::sequence: return true;
  }
  kill_slot(i);  // the transform is gone: end silently
  return false;
}

// Writes the value for position pos within the given loop. Everything is worked out from from and
// change, not from the last frame's value, so any position can be sought in any order. Kills the
// slot if the target or its transform is gone.
void Tweens::apply(uint32_t i, int loop, float pos) {
  Slot& s = slots_[i];
  if (target_gone(s)) {
    kill_slot(i);
    return;
  }
  // A tween of no duration goes straight to its end value.
  float u = s.duration > 0 ? pos / s.duration : 1.0f;
  // Mirrored before easing, so the way back retraces the way out exactly.
  if (s.loop_type == LoopType::yoyo && (loop & 1)) u = 1 - u;
  const float done = s.loop_type == LoopType::incremental ? float(loop) : 0.0f;  // whole loops already added
  const bool snap = s.flags & f_snapping;
  switch (s.kind) {
    case Kind::move:
    case Kind::local_move:
    case Kind::scale:
    case Kind::jump:
    case Kind::local_jump: {
      Transform* t = s.transform.get();
      if (!t) break;
      const float e = ease(s.ease, u);
      // In an incremental tween from 0 with a change of 3, halfway through loop 2 with a linear
      // ease gives 3 * 2.5 = 7.5.
      Vec3 v = Vec3(s.from + s.change * (done + e));
      if (s.kind == Kind::jump || s.kind == Kind::local_jump) {
        // Each hop is a parabola over an equal share of the eased progress.
        const float hops = std::clamp(e, 0.0f, 1.0f) * s.param.y;
        const float f = hops - std::floor(hops);
        // 4f(1 - f) is 0 at both ends of a hop and 1 in the middle, so param.x is the height,
        // added on top of the straight path.
        v.y += s.param.x * 4.0f * f * (1.0f - f);
      } else if (s.option != kAllAxes) {
        // Single-axis tweens leave the other axes to whoever else moves them.
        const Vec3 now = read(*t, s.kind);
        for (int a = 0; a < 3; ++a)
          if (!(s.option & (1 << a))) v[a] = now[a];
      }
      write(*t, s.kind, snapped(v, snap));
      return;
    }
    case Kind::rotate:
    case Kind::local_rotate:
    case Kind::rotate_quat:
    case Kind::local_rotate_quat: {
      Transform* t = s.transform.get();
      if (!t) break;
      const float e = ease(s.ease, u);
      if ((s.kind == Kind::rotate || s.kind == Kind::local_rotate) && RotateMode(s.option) == RotateMode::beyond360) {
        write_rotation(*t, s.kind, quat_from_euler(Vec3(s.from + s.change * (done + e))));
        return;
      }
      const Quat from = vec_quat(s.from), to = vec_quat(s.change);
      Quat q = glm::slerp(from, to, e);
      // Adds the full rotation of each finished loop in front of this loop's share.
      if (done > 0) q = quat_power(to * glm::inverse(from), done) * q;
      write_rotation(*t, s.kind, q);
      return;
    }
    case Kind::shake: {
      Transform* t = s.transform.get();
      if (!t) break;
      const std::vector<Vec3>& points = extras_[i].waypoints;
      if (points.empty()) return;
      // Straight runs between the shake points, each eased on its own.
      const float along = std::clamp(u, 0.0f, 1.0f) * float(points.size());
      // At u = 1, along equals the number of points; the min keeps it in the last run, where the
      // ease then gives exactly its end point. With 5 points, u = 0.5 is halfway from point 1 to
      // point 2.
      const size_t seg = std::min(size_t(along), points.size() - 1);
      const Vec3 prev = seg ? points[seg - 1] : Vec3(0.0f);
      const Vec3 offset = glm::mix(prev, points[seg], ease(s.ease, along - float(seg)));
      t->set_local_position(snapped(Vec3(s.from) + offset, snap));
      return;
    }
    case Kind::value4:
    case Kind::value: {
      Vec4 v = s.from + s.change * (done + ease(s.ease, u));
      if (snap) v = glm::round(v);
      extras_[i].set(v);
      return;
    }
    case Kind::fade: {
      const float alpha = s.from.w + s.change.w * (done + ease(s.ease, u));
      Extra& x = extras_[i];
      // Reads the colour anew on each step and replaces only w, so changes made to the other
      // channels meanwhile are kept.
      Vec4 c = x.get();
      c.w = alpha;
      x.set(c);
      return;
    }
    case Kind::delayed:
    case Kind::sequence: return;
  }
  kill_slot(i);  // the transform is gone: end silently
}

// Builds the offsets from the start position that a shake visits, in equal shares of its time.
// Made once at start, so every loop repeats the same path.
void Tweens::make_shake_waypoints(uint32_t i) {
  const Slot& s = slots_[i];
  Extra& x = extras_[i];
  const Vec3 strength(s.param);
  // With param.w = 10 and a duration of 0.5 there are 5 points. At least two are needed: one push
  // and the return.
  const int count = std::max(2, int(s.param.w * s.duration));
  const bool harmonic = s.option & 1;
  const bool fade_out = s.option & 2;
  const float spread = std::clamp(x.randomness, 0.0f, 180.0f);
  x.waypoints.assign(size_t(count), Vec3(0.0f));
  float angle = Random::range(0.0f, 360.0f);
  // Stops one short: the last point stays zero and brings the object back to where it began.
  for (int k = 0; k + 1 < count; ++k) {
    // Each push turns roughly back against the previous one.
    if (k > 0) angle = angle - 180.0f + (harmonic ? Random::range(0.0f, spread) : Random::range(-spread, spread));
    // With 5 points the pushes shrink as 1, 0.8, 0.6 and 0.4 before the final zero.
    const float magnitude = fade_out ? 1.0f - float(k) / float(count) : 1.0f;
    const float rad = glm::radians(angle);
    const Vec3 dir(std::cos(rad), std::sin(rad), strength.z != 0 ? Random::range(-1.0f, 1.0f) : 0.0f);
    x.waypoints[size_t(k)] = dir * strength * magnitude;
  }
}

}  // namespace engine
