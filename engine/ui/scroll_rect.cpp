/*
 * Moves a content rectangle inside a view by drag, wheel, scrollbar or inertia, and holds it at
 * the ends as movement_type asks. Bounds, gaps and pointer positions live in the view's local
 * space, anchored positions and velocity in that of the content's parent; view_to_content() and
 * content_to_view() carry differences across. Pointer handlers move the content at once, while
 * late_update() reads the scrollbars, applies spring or glide, samples the drag speed and reports
 * changes. calculate_offset() works from cached bounds, so update_bounds() has to run after the
 * content moves.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/ui/ui_geometry.h"

namespace engine {

namespace {

// How far content dragged past an end moves: less and less the further it goes.
float rubber_delta(float over, float view_size) {
  if (view_size <= 0) return 0;
  // The result levels off towards view_size: 100 past the end of a 100-unit view yields about 35.
  return (1 - 1 / (std::abs(over) * 0.55f / view_size + 1)) * view_size * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target (the classic game-gems smoothing).
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2 / smooth_time;
  const float x = omega * dt;
  // Approximates exp(-x). It stays between 0 and 1 for any positive step, so a long frame cannot
  // make the spring blow up.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

// Without a viewport the object's own rect serves as the view. The result can be null, which
// callers check.
RectTransform* ScrollRect::view_rect() const {
  if (RectTransform* v = viewport.get()) return v;
  return attached() ? object().get_component<RectTransform>() : nullptr;
}

void ScrollRect::update_bounds() {
  RectTransform* view = view_rect();
  RectTransform* c = content.get();
  if (!view) return;
  const Rect vr = view->rect();
  view_bounds_ = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
  if (!c) {
    content_bounds_ = {};
    return;
  }
  // Starts inverted so the first corner sets both ends. All four corners are taken because the
  // content may be rotated relative to the view.
  Bounds b{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const Vec3& w : c->world_corners()) {
    const Vec2 p(view->transform().inverse_transform_point(w));
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // Content smaller than the view counts as view-sized, grown around its pivot.
  const Vec2 excess = view_bounds_.size() - b.size();
  // With a view 100 high, content 60 high and pivot y 1, the missing 40 is all added below, so the
  // content rests at the top.
  const Vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      b.min[a] -= excess[a] * pivot[a];
      b.max[a] += excess[a] * (1 - pivot[a]);
    }
  content_bounds_ = b;
}

// Returns the move, in view space, that closes the gap left once the content has shifted by delta.
// A view of 0..100 and content at 10..210 give -10. Gaps up to 0.001 count as none, so rounding
// does not keep the spring running.
Vec2 ScrollRect::calculate_offset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movement_type == MovementType::unrestricted) return offset;
  const Vec2 min = content_bounds_.min + delta, max = content_bounds_.max + delta;
  if (horizontal) {
    const float min_off = view_bounds_.min.x - min.x, max_off = view_bounds_.max.x - max.x;
    if (min_off < -0.001f) {
      offset.x = min_off;
    } else if (max_off > 0.001f) {
      offset.x = max_off;
    }
  }
  if (vertical) {
    const float min_off = view_bounds_.min.y - min.y, max_off = view_bounds_.max.y - max.y;
    if (max_off > 0.001f) {
      offset.y = max_off;
    } else if (min_off < -0.001f) {
      offset.y = min_off;
    }
  }
  return offset;
}

Vec2 ScrollRect::view_to_content(Vec2 v) const {
  RectTransform* view = view_rect();
  RectTransform* c = content.get();
  if (!view || !c) return v;
  // A w of 0 treats the value as a direction: rotation and scale apply, translation does not.
  const Vec3 world = Vec3(view->transform().local_to_world() * Vec4(v, 0, 0));
  const Transform* parent = c->transform().parent();
  return parent ? Vec2(parent->world_to_local() * Vec4(world, 0)) : Vec2(world);
}

Vec2 ScrollRect::content_to_view(Vec2 v) const {
  RectTransform* view = view_rect();
  RectTransform* c = content.get();
  if (!view || !c) return v;
  const Transform* parent = c->transform().parent();
  const Vec3 world = parent ? Vec3(parent->local_to_world() * Vec4(v, 0, 0)) : Vec3(v, 0);
  return Vec2(view->transform().world_to_local() * Vec4(world, 0));
}

// Axes that are switched off keep their current coordinate. The bounds are refreshed after a move
// so the next offset starts from the new place.
void ScrollRect::set_content_position(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vec2 now = c->anchored_position();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) {
    c->set_anchored_position(p);
    update_bounds();
  }
}

float ScrollRect::normalized(int axis) {
  update_bounds();
  const float content_size = content_bounds_.size()[axis], view_size = view_bounds_.size()[axis];
  // Content that fits leaves nothing to divide by, so the answer is simply one of the two ends.
  if (content_size <= view_size + 1e-4f) return view_bounds_.min[axis] > content_bounds_.min[axis] ? 1.0f : 0.0f;
  // View 0..100 and content -50..250: 50 of the 200 hidden units lie before the view, giving 0.25.
  return (view_bounds_.min[axis] - content_bounds_.min[axis]) / (content_size - view_size);
}

Vec2 ScrollRect::normalized_position() {
  return {normalized(0), normalized(1)};
}

void ScrollRect::set_normalized_position(Vec2 p) {
  set_normalized(p.x, 0);
  set_normalized(p.y, 1);
}

void ScrollRect::set_normalized(float v, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  update_bounds();
  const float hidden = content_bounds_.size()[axis] - view_bounds_.size()[axis];
  // The inverse of normalized(): 0.25 with 200 hidden puts the content's minimum 50 before the
  // view's.
  const float wanted_min = view_bounds_.min[axis] - v * hidden;
  Vec2 delta(0.0f);
  delta[axis] = wanted_min - content_bounds_.min[axis];
  if (std::abs(delta[axis]) <= 0.01f) return;
  c->set_anchored_position(c->anchored_position() + view_to_content(delta));
  // Leftover speed would carry the content away from the position just set.
  velocity_[axis] = 0;
  update_bounds();
}

void ScrollRect::on_initialize_potential_drag(PointerEventData&) {
  // Stops a running glide before a drag can begin.
  velocity_ = Vec2(0.0f);
}

void ScrollRect::on_begin_drag(PointerEventData& data) {
  RectTransform* view = view_rect();
  if (!is_active_and_enabled() || !view || !content) return;
  const auto p = ui_screen_to_local(view->transform(), data.position, ui_camera(object()));
  if (!p) return;
  update_bounds();
  // Both starting points are kept for the whole drag; on_drag() measures from them.
  pointer_start_ = *p;
  content_start_ = content->anchored_position();
  dragging_ = true;
}

void ScrollRect::on_drag(PointerEventData& data) {
  RectTransform* view = view_rect();
  if (!dragging_ || !is_active_and_enabled() || !view || !content) return;
  const auto p = ui_screen_to_local(view->transform(), data.position, ui_camera(object()));
  if (!p) return;
  update_bounds();
  // Measured from the start of the drag, not from the last event, so resistance at the ends does
  // not build up and the content meets the pointer again on the way back.
  Vec2 position = content_start_ + view_to_content(*p - pointer_start_);
  const Vec2 offset = calculate_offset(content_to_view(position - content->anchored_position()));
  // First puts the content exactly at the end; elastic movement then lets it out again by the
  // damped amount, so 100 past a 100-unit view shows as about 35.
  position += view_to_content(offset);
  if (movement_type == MovementType::elastic) {
    Vec2 rubber(0.0f);
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) rubber[a] = rubber_delta(offset[a], view_bounds_.size()[a]);
    position -= view_to_content(rubber);
  }
  set_content_position(position);
}

void ScrollRect::on_end_drag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::on_scroll(PointerEventData& data) {
  if (!is_active_and_enabled() || !content) return;
  update_bounds();
  Vec2 delta = data.scroll_delta;
  delta.y = -delta.y;  // the wheel turned up shows what is above
  if (vertical && !horizontal) {
    // With a single scrolling axis, the stronger of the two wheel directions drives it.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 position = content->anchored_position() + view_to_content(delta * scroll_sensitivity);
  // Clamped movement is cut at the end here; elastic overshoot is left to the spring in
  // late_update().
  if (movement_type == MovementType::clamped)
    position += view_to_content(calculate_offset(content_to_view(position - content->anchored_position())));
  set_content_position(position);
}

void ScrollRect::on_disable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
}

// Compares change counts, not values. update_scrollbars() records the count after its own writes,
// so those are not taken for a move of the bar.
void ScrollRect::follow_scrollbars() {
  // A bar wired since the last frame is brought in line with the view first.
  if (Scrollbar* h = horizontal_scrollbar.get(); h && h != synced_h_.get()) seen_h_changes_ = h->change_count();
  if (Scrollbar* v = vertical_scrollbar.get(); v && v != synced_v_.get()) seen_v_changes_ = v->change_count();
  if (Scrollbar* h = horizontal_scrollbar.get(); h && h->change_count() != seen_h_changes_) {
    seen_h_changes_ = h->change_count();
    set_normalized(h->value(), 0);
  }
  if (Scrollbar* v = vertical_scrollbar.get(); v && v->change_count() != seen_v_changes_) {
    seen_v_changes_ = v->change_count();
    set_normalized(v->value(), 1);
  }
}

void ScrollRect::update_scrollbars(Vec2 offset) {
  if (Scrollbar* h = horizontal_scrollbar.get()) {
    const float cs = content_bounds_.size().x;
    // The handle shows the visible share and shrinks past an end: view 100, content 300 and 20
    // over give 80 / 300, about 0.27.
    h->set_size(cs > 0 ? std::clamp((view_bounds_.size().x - std::abs(offset.x)) / cs, 0.0f, 1.0f) : 1.0f);
    h->set_value_without_notify(normalized(0));
    seen_h_changes_ = h->change_count();
  }
  if (Scrollbar* v = vertical_scrollbar.get()) {
    const float cs = content_bounds_.size().y;
    v->set_size(cs > 0 ? std::clamp((view_bounds_.size().y - std::abs(offset.y)) / cs, 0.0f, 1.0f) : 1.0f);
    v->set_value_without_notify(normalized(1));
    seen_v_changes_ = v->change_count();
  }
}

void ScrollRect::remember_state() {
  prev_view_ = view_bounds_;
  prev_content_ = content_bounds_;
  prev_position_ = content ? content->anchored_position() : Vec2(0.0f);
  has_prev_ = true;
}

void ScrollRect::late_update() {
  RectTransform* c = content.get();
  if (!c) return;
  // Bars come first, so a move made through them is part of this frame's bounds and change report.
  follow_scrollbars();
  update_bounds();
  const float dt = engine().time().unscaled_delta_time();
  const Vec2 offset = calculate_offset(Vec2(0.0f));
  if (!dragging_ && dt > 0 && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
    Vec2 position = c->anchored_position();
    const Vec2 back = view_to_content(offset);
    for (int a = 0; a < 2; ++a) {
      if (!movable(a)) {
        velocity_[a] = 0;
        continue;
      }
      if (movement_type == MovementType::elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // The target is the current position plus the remaining gap, so it is worked out anew each
        // frame. Zeroing a small speed does not end the return, since the gap alone keeps this
        // branch running.
        position[a] = smooth_damp(position[a], position[a] + back[a], speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // deceleration_rate is the share of speed kept after one second, whatever the frame rate:
        // at 0.1, a speed of 500 falls to 50.
        velocity_[a] *= std::pow(deceleration_rate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movement_type == MovementType::clamped)
      position += view_to_content(calculate_offset(content_to_view(position - c->anchored_position())));
    set_content_position(position);
  }
  if (dragging_ && inertia && dt > 0 && has_prev_) {
    const Vec2 now = (c->anchored_position() - prev_position_) / dt;
    // Moves the stored velocity part of the way to the measured one, 20% for a 0.02 s frame, so a
    // single uneven frame does not decide the glide after release.
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
  }
  const bool new_bars = synced_h_.get() != horizontal_scrollbar.get() || synced_v_.get() != vertical_scrollbar.get();
  // Also true on the first pass, so listeners hear the starting position once. A newly wired bar
  // gets its size and value here even if nothing moved.
  if (new_bars || !has_prev_ || view_bounds_ != prev_view_ || content_bounds_ != prev_content_ ||
      c->anchored_position() != prev_position_) {
    synced_h_ = horizontal_scrollbar;
    synced_v_ = vertical_scrollbar;
    update_scrollbars(calculate_offset(Vec2(0.0f)));
    on_value_changed.invoke(normalized_position());
    remember_state();
  }
}

}  // namespace engine
