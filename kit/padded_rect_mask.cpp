#include "kit/padded_rect_mask.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/render/sprite_mask.h"

namespace kit {

void PaddedRectMask::on_attached() {
  if (!object().get_component<engine::RectMask>()) object().add_component<engine::RectMask>();
  apply();
}

void PaddedRectMask::set_area(engine::Rect r) {
  area_ = r;
  apply();
}

void PaddedRectMask::set_padding(glm::vec4 p) {
  padding_ = p;
  apply();
}

void PaddedRectMask::set_top(float top) {
  padding_.w = top;
  apply();
}

engine::Rect PaddedRectMask::clip_rect() const {
  const float x0 = area_.x + padding_.x, y0 = area_.y + padding_.y;
  const float x1 = std::max(x0, area_.x + area_.width - padding_.z);
  const float y1 = std::max(y0, area_.y + area_.height - padding_.w);
  return {x0, y0, x1 - x0, y1 - y0};
}

void PaddedRectMask::apply() const {
  if (!attached()) return;
  auto* mask = object().get_component<engine::RectMask>();
  if (!mask) return;
  const engine::Rect r = clip_rect();
  mask->rect = r;
  // An empty clip would still round to a pixel row on screen: move it far
  // off instead, so nothing gets through.
  if (r.width <= 0 || r.height <= 0) mask->rect = {area_.x, area_.y - 1e6f, 0, 0};
}

}  // namespace kit
