/*
 * Maps pointer positions along a track to a value between two limits, and the value back to
 * anchors for the fill and handle. Presses and drags go through update_drag to a 0..1 position,
 * then through set, which clamps, places the visuals and tells listeners last. The offset recorded
 * at the press is used by the drags that follow it.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_geometry.h"

namespace engine {

void Slider::on_enable() {
  Selectable::on_enable();
  update_visuals();
}

float Slider::clamp_value(float v) const {
  // The limits may stand in either order, but std::clamp needs the lower one first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  const float c = clamp_value(v);
  if (c == value_) return;
  value_ = c;
  update_visuals();
  if (notify) on_value_changed.invoke(value_);
}

void Slider::set_value(float v) {
  set(v, true);
}
void Slider::set_value_without_notify(float v) {
  set(v, false);
}

void Slider::set_min_value(float v) {
  min_ = v;
  set(value_, true);
  update_visuals();
}
void Slider::set_max_value(float v) {
  max_ = v;
  set(value_, true);
  // set returns early when the value stands, yet the handle must still move: value 5 in 0..10 sits
  // at 0.5, but at 0.25 once max is 20.
  update_visuals();
}
void Slider::set_whole_numbers(bool on) {
  whole_ = on;
  set(value_, true);
  update_visuals();
}

float Slider::normalized_value() const {
  if (min_ == max_) return 0;
  // Holds for swapped limits too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float n) {
  set_value(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::update_visuals() {
  const float n = normalized_value();
  const int a = axis();
  if (RectTransform* fill = fill_rect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    if (reversed()) {
      lo[a] = 1 - n;
    } else {
      hi[a] = n;
    }
    fill->set_anchors(lo, hi);
  }
  if (RectTransform* handle = handle_rect.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    lo[a] = hi[a] = reversed() ? 1 - n : n;
    handle->set_anchors(lo, hi);
  }
}

// Anchors are fractions of the parent, so pointers are measured in the handle's parent, or else
// the fill's; a slider with neither uses its own rect.
RectTransform* Slider::click_rect() const {
  if (RectTransform* h = handle_rect.get(); h && h->parent_rect()) return h->parent_rect();
  if (RectTransform* f = fill_rect.get(); f && f->parent_rect()) return f->parent_rect();
  return &RectTransform::of(object());
}

void Slider::on_pointer_down(PointerEventData& data) {
  Selectable::on_pointer_down(data);
  if (!is_active_and_enabled() || !is_interactable()) return;
  // Cleared so that a press on the track brings the handle's centre to the pointer, without the
  // last grab's offset.
  grab_offset_ = Vec2(0.0f);
  RectTransform* handle = handle_rect.get();
  RectTransform* track = click_rect();
  const Camera* cam = ui_camera(object());
  if (handle && track && ui_rect_contains(*handle, data.position, cam)) {
    // Pressing the handle keeps it under the finger where it was grabbed.
    const auto p = ui_screen_to_local(track->transform(), data.position, cam);
    const Rect hr = handle->rect();
    const Vec3 centre = handle->transform().transform_point(Vec3(hr.center(), 0));
    const Vec2 c(track->transform().inverse_transform_point(centre));
    if (p) grab_offset_ = *p - c;
    return;
  }
  update_drag(data);  // a press on the track jumps there
}

void Slider::on_initialize_potential_drag(PointerEventData& data) {
  data.use_drag_threshold = false;
}

void Slider::on_drag(PointerEventData& data) {
  if (!is_active_and_enabled() || !is_interactable()) return;
  update_drag(data);
}

void Slider::update_drag(const PointerEventData& data) {
  RectTransform* track = click_rect();
  if (!track) return;
  const auto p = ui_screen_to_local(track->transform(), data.position, ui_camera(object()));
  if (!p) return;
  const Rect r = track->rect();
  const int a = axis();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0) return;
  const float start = a == 0 ? r.x : r.y;
  // On a track from -100 with length 200, a pointer at 30 grabbed 10 past the centre gives (30 -
  // 10 + 100) / 200 = 0.6, or 0.4 reversed.
  float n = std::clamp(((*p)[a] - grab_offset_[a] - start) / size, 0.0f, 1.0f);
  if (reversed()) n = 1 - n;
  set_normalized_value(n);
}

}  // namespace engine
