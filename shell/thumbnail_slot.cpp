#include "shell/thumbnail_slot.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "shell/catalogue_entry.h"

namespace shell {

namespace {

struct Span {
  float lo, hi;
};

// The vertical and horizontal extent of a rect transform in world space.
std::pair<Span, Span> extent(const engine::RectTransform& rt) {
  const auto c = rt.world_corners();
  Span x{c[0].x, c[0].x}, y{c[0].y, c[0].y};
  for (const auto& p : c) {
    x = {std::min(x.lo, p.x), std::max(x.hi, p.x)};
    y = {std::min(y.lo, p.y), std::max(y.hi, p.y)};
  }
  return {x, y};
}

bool overlaps(Span a, Span b, float margin) {
  return a.hi >= b.lo - margin && a.lo <= b.hi + margin;
}

}  // namespace

void ThumbnailSlot::awake() {
  image_ = get_component<engine::UiImage>();
  rect_ = get_component<engine::RectTransform>();
  if (image_) shown_alpha_ = image_->color.a;
}

void ThumbnailSlot::update() {
  engine::UiImage* img = image_.get();
  if (!img || !img->sprite || img->sprite.get() == settled_) return;
  const engine::SpritePtr& sprite = img->sprite;
  if (!sprite->texture && !resolve(sprite)) {
    img->color.a = 0;  // the card shows until the picture does
    return;
  }
  if (fading_ == sprite.get())
    fade_ = std::min(1.0f, fade_ + engine().time().unscaled_delta_time() / std::max(1e-3f, fade_seconds));
  else
    fade_ = 1;
  img->color.a = shown_alpha_ * fade_;
  if (fade_ >= 1) settled_ = sprite.get();
}

bool ThumbnailSlot::resolve(const engine::SpritePtr& sprite) {
  // The view: the root canvas' rect, in the same world space as ours.
  engine::Transform* root = &transform();
  while (root->parent()) root = root->parent();
  if (!view_ || &view_->transform() != root) view_ = root->object().get_component<engine::RectTransform>();
  if (!view_ || !rect_) return false;
  const auto [vx, vy] = extent(*view_);
  const auto [ox, oy] = extent(*rect_);
  const float screen = vy.hi - vy.lo;
  if (!overlaps(ox, vx, 0) || !overlaps(oy, vy, screen)) return false;
  request_thumbnail(engine(), sprite);
  const bool seen = overlaps(oy, vy, 0);
  const bool wait = thumbnails_wait();
  // A frame that never waits gives a picture that came early its texture
  // before it is seen, so that tiles scrolled into view have theirs already.
  if (!seen && wait) return false;
  if (resolve_thumbnail(engine(), sprite, seen && wait)) return true;
  if (seen) {
    fading_ = sprite.get();  // seen without its picture: it fades in when it comes
    fade_ = 0;
  }
  return false;
}

}  // namespace shell
