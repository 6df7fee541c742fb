/*
 * Turns a value and a size, both 0..1, into the handle's anchors on its track, and pointer
 * positions back into a value. A press either grabs the handle or steps a page, and drags act only
 * on a grab made by that press. Both routes end in set, which clamps, moves the handle and then
 * tells listeners, while set_size and on_enable only place the handle again.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_geometry.h"

namespace engine {

void Scrollbar::on_enable() {
  Selectable::on_enable();
  update_visuals();
}

float Scrollbar::value() const {
  if (number_of_steps > 1) return std::round(value_ * float(number_of_steps - 1)) / float(number_of_steps - 1);
  return value_;
}

void Scrollbar::set(float v, bool notify) {
  // Compares the stepped values, not the raw ones: with 5 steps, going from 0.30 to 0.35 stays at
  // 0.25 and no listener is called.
  const float before = value();
  value_ = std::clamp(v, 0.0f, 1.0f);
  update_visuals();
  if (notify && value() != before) {
    ++changes_;
    on_value_changed.invoke(value());
  }
}

void Scrollbar::set_value(float v) {
  set(v, true);
}
void Scrollbar::set_value_without_notify(float v) {
  set(v, false);
}

void Scrollbar::set_size(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  update_visuals();
}

void Scrollbar::update_visuals() {
  RectTransform* handle = handle_rect.get();
  if (!handle) return;
  const int a = axis();
  Vec2 lo(0.0f), hi(1.0f);
  // The handle slides over what its own length leaves free: value 0.25 and size 0.2 give 0.2..0.4,
  // or 0.6..0.8 when reversed.
  float start = value() * (1 - size_);
  if (reversed()) start = 1 - size_ - start;
  lo[a] = start;
  hi[a] = start + size_;
  handle->set_anchors(lo, hi);
}

void Scrollbar::on_pointer_down(PointerEventData& data) {
  Selectable::on_pointer_down(data);
  // Cleared before the early returns, so a press that fails them cannot leave an old grab for
  // on_drag.
  grabbed_ = false;
  if (!is_active_and_enabled() || !is_interactable()) return;
  RectTransform* handle = handle_rect.get();
  RectTransform* track = handle ? handle->parent_rect() : nullptr;
  if (!track) return;
  const Camera* cam = ui_camera(object());
  const auto p = ui_screen_to_local(track->transform(), data.position, cam);
  if (!p) return;
  const Rect hr = handle->rect();
  const Vec2 centre(
      track->transform().inverse_transform_point(handle->transform().transform_point(Vec3(hr.center(), 0))));
  if (ui_rect_contains(*handle, data.position, cam)) {
    grabbed_ = true;
    grab_offset_ = *p - centre;
    return;
  }
  // The track: one page towards the pointer.
  const int a = axis();
  float step = (*p)[a] > centre[a] ? size_ : -size_;
  if (reversed()) step = -step;
  set_value(value_ + (size_ > 0 ? step : 0.1f * (step >= 0 ? 1.0f : -1.0f)));
}

void Scrollbar::on_initialize_potential_drag(PointerEventData& data) {
  data.use_drag_threshold = false;
}

void Scrollbar::on_begin_drag(PointerEventData&) {}

void Scrollbar::on_drag(PointerEventData& data) {
  if (!grabbed_ || !is_active_and_enabled() || !is_interactable()) return;
  drag_to(data.position);
}

void Scrollbar::drag_to(Vec2 screen) {
  RectTransform* handle = handle_rect.get();
  RectTransform* track = handle ? handle->parent_rect() : nullptr;
  if (!track) return;
  const auto p = ui_screen_to_local(track->transform(), screen, ui_camera(object()));
  if (!p) return;
  const int a = axis();
  const Rect tr = track->rect();
  const float track_len = a == 0 ? tr.width : tr.height;
  const float room = track_len * (1 - size_);
  if (room <= 0) return;
  // Where the handle's low end would be, measured from the track's low end.
  const float centre = (*p)[a] - grab_offset_[a] - (a == 0 ? tr.x : tr.y);
  // Takes off half the handle to get its low end: on a track of 200 with size 0.2, a centre at 100
  // gives (100 - 20) / 160 = 0.5.
  float v = (centre - track_len * size_ * 0.5f) / room;
  if (reversed()) v = 1 - v;
  set_value(v);
}

}  // namespace engine
