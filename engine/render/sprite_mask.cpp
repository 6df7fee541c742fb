/*
 * Works out the area a sprite mask covers and keeps sprite masks, rectangle masks and lights
 * listed with the Graphics service. Attaching, detaching and activity changes all end in sync(),
 * which decides afresh whether the component belongs in the list. The enabled flags of the two
 * masks play no part in that decision.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"

namespace engine {

Rect SpriteMask::local_rect() const {
  if (!sprite || !sprite->texture) return {};
  const Rect px = sprite->pixel_rect();
  const float ppu = sprite->pixels_per_unit > 0 ? sprite->pixels_per_unit : 100.0f;
  const Vec2 s = Vec2(px.width, px.height) / ppu;
  return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

Bounds SpriteMask::bounds() const {
  const Rect r = local_rect();
  return Bounds::from_min_max(Vec3(r.x, r.y, 0), Vec3(r.x + r.width, r.y + r.height, 0)).transformed(transform().local_to_world());
}

// Registration of the small scene parts the Graphics service keeps lists of:
// listed while their object is active in a live scene.
namespace {
template <class T>
void sync(T& c, bool attached_now) {
  // Detaching passes false, which forces removal even while the object is still active. Removal
  // looks Graphics up with find_service and does nothing if that returns null.
  const bool want = attached_now && c.object().active_in_hierarchy() && !c.object().is_template();
  Engine& e = c.engine();
  Graphics* g = want ? &e.template service<Graphics>() : e.template find_service<Graphics>();
  if (g) g->sync_listed(c, want);
}
}  // namespace

void SpriteMask::on_attached() {
  registry_index_ = -1;
  sync(*this, true);
}
void SpriteMask::on_detached() { sync(*this, false); }
// The argument is ignored because sync() reads the object's state in the hierarchy itself.
void SpriteMask::on_object_active_changed(bool) { sync(*this, true); }

void RectMask::on_attached() {
  registry_index_ = -1;
  sync(*this, true);
}
void RectMask::on_detached() { sync(*this, false); }
void RectMask::on_object_active_changed(bool) { sync(*this, true); }

void Light::on_attached() {
  registry_index_ = -1;
  sync(*this, true);
}
void Light::on_detached() { sync(*this, false); }
void Light::on_object_active_changed(bool) { sync(*this, true); }

}  // namespace engine
