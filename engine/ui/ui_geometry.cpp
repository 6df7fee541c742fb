/*
 * Converts points between world space, screen pixels and an object's local plane, and does the 2D
 * tests that drawing and pointer hits rely on. A null camera means an overlay, where world x and y
 * already are pixels. Rects are tested in their own local space, quads by their corners on screen.
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Camera* ui_camera(const Object& o) {
  Canvas* nearest = nullptr;
  // The walk goes on to the top of the tree, so the result is the outermost enabled canvas.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (auto* c = t->object().get_component<Canvas>(); c && c->enabled()) nearest = c;
  return nearest ? nearest->event_camera() : nullptr;
}

Vec2 ui_world_to_screen(const Vec3& world, const Camera* cam) {
  if (!cam) return Vec2(world);
  return Vec2(cam->world_to_screen(world));
}

std::optional<Vec2> ui_screen_to_local(const Transform& t, Vec2 screen, const Camera* cam) {
  if (!cam) {
    // Overlay: screen pixels are world coordinates; take the point on the plane z = 0 of t.
    const Mat4 inv = t.world_to_local();
    // w is 1 for a point and 0 for a direction, which keeps translation out of the direction.
    const Vec3 o = Vec3(inv * Vec4(screen, 0, 1));
    const Vec3 d = Vec3(inv * Vec4(0, 0, 1, 0));
    if (std::abs(d.z) < 1e-9f) return Vec2(o);
    return Vec2(o - d * (o.z / d.z));
  }
  const Ray ray = cam->screen_point_to_ray(screen);
  const Mat4 inv = t.world_to_local();
  const Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
  const Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
  // A ray parallel to the plane has no single meeting point.
  if (std::abs(d.z) < 1e-9f) return std::nullopt;
  const float k = -o.z / d.z;
  return Vec2(o + d * k);
}

std::array<Vec2, 4> ui_screen_corners(const RectTransform& r, const Camera* cam) {
  const auto w = r.world_corners();
  return {ui_world_to_screen(w[0], cam), ui_world_to_screen(w[1], cam), ui_world_to_screen(w[2], cam),
          ui_world_to_screen(w[3], cam)};
}

bool ui_rect_contains(const RectTransform& r, Vec2 screen, const Camera* cam) {
  const auto local = ui_screen_to_local(r.transform(), screen, cam);
  return local && r.rect().contains(*local);
}

bool point_in_quad(const std::array<Vec2, 4>& q, Vec2 p) {
  bool pos = false, neg = false;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 a = q[i], b = q[(i + 1) % 4];
    // The sign tells which side of the edge p is on. For a 10 by 10 square listed from bottom-left
    // by top-left, (5, 5) gives -50 on each edge; (15, 5) gives -150 on the first and 50 on the
    // third, so it is outside.
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 1e-4f) pos = true;
    if (cross < -1e-4f) neg = true;
    if (pos && neg) return false;
  }
  return pos || neg;  // a quad with no area holds nothing
}

Rect bounds_of(const std::array<Vec2, 4>& q) {
  Vec2 lo = q[0], hi = q[0];
  for (const Vec2& p : q) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that don't overlap give size zero, not a negative one: 0..10 and 20..30 give x 20, width
  // 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
