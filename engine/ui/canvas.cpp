/*
 * Works out how large a UI tree is, where it sits and which settings its subtrees share.
 * fit_to_screen() takes its scale from scale_factor(), which asks the CanvasScaler on the same
 * object, and turns it into a rect size and a transform. The canvas methods branch on
 * effective_mode() rather than render_mode, so they agree on when a canvas counts as an overlay.
 * group_state() stands apart: it climbs from an object towards the root, combining the
 * CanvasGroups it meets.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

// ---------------------------------------------------------------- Canvas

void Canvas::on_attached() {
  RectTransform::of(object());
  registration_ = engine().service<UiSystem>().add_canvas(*this);
}

void Canvas::on_detached() {
  if (auto* ui = engine().find_service<UiSystem>()) ui->remove_canvas(*this);
}

float Canvas::scale_factor() const {
  if (effective_mode() == CanvasRenderMode::world_space) return 1.0f;
  auto* scaler = get_component<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  const Screen& s = engine().service<Screen>();
  return scaler->compute_scale({float(s.width), float(s.height)});
}

// Climbs to the top without stopping at the first match, so the last enabled canvas found is the
// outermost. A disabled one on the way is skipped, and those above it still count.
Canvas* Canvas::root_canvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->object().get_component<Canvas>(); c && c->enabled()) root = c;
  return root;
}

// fit_to_screen() relies on this fallback: it dereferences world_camera without a check once the
// mode is screen_camera.
CanvasRenderMode Canvas::effective_mode() const {
  if (render_mode == CanvasRenderMode::screen_camera && !world_camera) return CanvasRenderMode::screen_overlay;
  return render_mode;
}

Camera* Canvas::event_camera() const {
  switch (effective_mode()) {
    case CanvasRenderMode::screen_overlay:
      return nullptr;
    case CanvasRenderMode::screen_camera:
      return world_camera.get();
    case CanvasRenderMode::world_space:
      return world_camera ? world_camera.get() : Camera::main(engine());
  }
  return nullptr;
}

void Canvas::fit_to_screen(Vec2 screen) {
  const CanvasRenderMode mode = effective_mode();
  if (mode == CanvasRenderMode::world_space) return;  // placed and sized by its own rect
  RectTransform& rt = rect_transform();
  // A constant_pixel_size scaler returns its factor unchecked, so zero or less is raised here
  // before the division below.
  const float scale = std::max(scale_factor(), 1e-6f);
  if (rt.anchor_min() != Vec2(0.0f) || rt.anchor_max() != Vec2(0.0f)) rt.set_anchors(Vec2(0.0f), Vec2(0.0f));
  if (rt.pivot() != Vec2(0.5f)) rt.set_pivot(Vec2(0.5f));
  // At scale 0.5 a 540x960 screen gives a 1080x1920 rect, which the transform's 0.5 scale brings
  // back to 540x960 pixels.
  const Vec2 size = screen / scale;
  if (rt.size_delta() != size) rt.set_size_delta(size);
  Transform& t = transform();
  if (mode == CanvasRenderMode::screen_overlay) {
    const Vec3 pos(screen * 0.5f, 0.0f);
    if (t.position() != pos) t.set_position(pos);
    if (t.rotation() != Quat(1, 0, 0, 0)) t.set_rotation(Quat(1, 0, 0, 0));
    if (t.lossy_scale() != Vec3(scale)) t.set_local_scale(Vec3(scale));
    return;
  }
  // In front of the camera, filling its view at plane_distance.
  const Camera& cam = *world_camera;
  const Transform& ct = cam.transform();
  const float view_height = cam.orthographic ? cam.orthographic_size * 2.0f
                                             : 2.0f * plane_distance * std::tan(glm::radians(cam.field_of_view) * 0.5f);
  // With orthographic_size 5 the view is 10 units high, so a 1000 pixel tall screen gives 0.01
  // units per pixel. At canvas scale 2 the rect is 500 high and the transform scale 0.02, which
  // fills the 10 units.
  const float world_per_pixel = view_height / std::max(screen.y, 1.0f);
  const Vec3 pos = ct.position() + ct.forward() * plane_distance;
  if (t.position() != pos) t.set_position(pos);
  if (t.rotation() != ct.rotation()) t.set_rotation(ct.rotation());
  const Vec3 s(world_per_pixel * scale);
  if (t.local_scale() != s) t.set_local_scale(s);
}

// ---------------------------------------------------------------- CanvasScaler

void CanvasScaler::set_match_width_or_height(float m) {
  match_ = std::clamp(m, 0.0f, 1.0f);
}

float CanvasScaler::compute_scale(Vec2 screen) const {
  if (ui_scale_mode == ScaleMode::constant_pixel_size) return scale_factor;
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float rw = screen.x / reference_resolution.x, rh = screen.y / reference_resolution.y;
  switch (screen_match_mode) {
    case ScreenMatchMode::expand:
      // The smaller ratio keeps the canvas at least as large as the reference on both axes; the
      // larger one, used by shrink, keeps it no larger.
      return std::min(rw, rh);
    case ScreenMatchMode::shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::match_width_or_height:
      break;
  }
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
  const float lw = std::log2(rw), lh = std::log2(rh);
  // For ratios 2 and 1 with match 0.5 the logs are 1 and 0, the blend is 0.5 and the scale about
  // 1.41.
  return std::exp2(lw + (lh - lw) * match_);
}

// ---------------------------------------------------------------- CanvasGroup

GroupState group_state(const Object& o) {
  GroupState s;
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    bool stop = false;
    t->object().for_each_component<CanvasGroup>([&](const CanvasGroup& g) {
      if (!g.enabled()) return;
      s.alpha *= g.alpha;
      s.interactable = s.interactable && g.interactable;
      s.blocks_raycasts = s.blocks_raycasts && g.blocks_raycasts;
      // Only noted here, so the other groups on this same object still count before the climb
      // ends.
      stop = stop || g.ignore_parent_groups;
    });
    if (stop) break;
  }
  return s;
}

}  // namespace engine
