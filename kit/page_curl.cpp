/*
 * Works out the geometry of a turning leaf and applies sizes, pivots and visibility to the books'
 * images. The functions fit together as a chain: screen_to_panel brings the pointer into panel
 * space, constrain_corner holds it within the leaf's reach, fold_angle makes a fold line of the
 * held corner, and a clip-angle function makes a mask rotation of that line. No state is kept
 * between calls, so the steps of one turn must be given the same CurlPoints.
 */
#include "kit/page_curl.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

// For a 6 x 4 panel the spine runs from (0, -2) to (0, 2), radius1 is 3 and radius2 is sqrt(9 +
// 16) = 5.
CurlPoints curl_points(Vec2 size) {
  CurlPoints p;
  p.sb = Vec3(0, -size.y / 2, 0);
  p.st = Vec3(0, size.y / 2, 0);
  p.ebr = Vec3(size.x / 2, -size.y / 2, 0);
  p.ebl = Vec3(-size.x / 2, -size.y / 2, 0);
  p.radius1 = glm::length(p.sb - p.ebr);
  p.radius2 = std::sqrt(size.x / 2 * size.x / 2 + size.y * size.y);
  return p;
}

Vec3 constrain_corner(const CurlPoints& p, Vec3 follow) {
  Vec3 c = follow;
  if (glm::length(Vec2(follow - p.sb)) >= p.radius1) {
    const float theta = std::atan2(follow.y - p.sb.y, follow.x - p.sb.x);
    c = p.sb + p.radius1 * Vec3(std::cos(theta), std::sin(theta), 0);
  }
  // Tests the corner already held by the first circle, not the raw pointer. On a 6 x 4 panel a
  // pointer at (0, -9) is first pulled to (0, -5), then to (0, -3). This second pull can't break
  // the first limit, because sb itself lies inside the circle around st.
  if (glm::length(Vec2(c - p.st)) > p.radius2) {
    const float phi = std::atan2(c.y - p.st.y, c.x - p.st.x);
    c = p.st + p.radius2 * Vec3(std::cos(phi), std::sin(phi), 0);
  }
  c.z = 0;
  return c;
}

float fold_angle(const CurlPoints& p, Vec3 c, Vec3 corner, Vec3& t1) {
  const Vec3 t0 = (c + corner) / 2.0f;
  const float alpha = std::atan2(corner.y - t0.y, corner.x - t0.x);
  // Follows the perpendicular through the midpoint t0 down to the corner's height, so the corner
  // must lie on the bottom edge. With corner (3, -2) and c (1, 0), t0 is (2, -1), alpha is -45
  // degrees and x1 = 2 - 1 = 1; the line's angle is then -135.
  float x1 = t0.x - (corner.y - t0.y) * std::tan(alpha);
  // The fold never crosses the spine.
  if ((corner.x < p.sb.x && x1 > p.sb.x) || (corner.x > p.sb.x && x1 < p.sb.x)) x1 = p.sb.x;
  t1 = Vec3(x1, p.sb.y, 0);
  return std::atan2(t1.y - t0.y, t1.x - t0.x) * kCurlDegrees;
}

// A fold of -135 gives -45, and one of -45 gives -135. At exactly -90 the result is -180, or 0 for
// book1.
float forward_clip_angle(float fold, bool book1) {
  const bool turn = book1 ? fold > -90 : fold >= -90;
  return (turn ? fold - 180 : fold) + 90;
}

float backward_clip_angle(float fold, bool book1) {
  // Adding 180 first keeps the fmod operand from going negative for angles from fold_angle. A fold
  // of 45 gives -45 on both paths; 180 gives -90 here and 90 below.
  if (book1) return std::fmod(fold + 180, 180.0f) - 90;
  return (fold >= 0 ? fold : fold + 180) - 90;
}

CurlSizes curl_sizes(float pw, float ph) {
  CurlSizes s;
  s.clip = Vec2(2 * pw + ph, 3 * ph);
  s.next_clip = Vec2(pw, 3 * ph);
  // The shadow reaches half a page width below its pivot and a page diagonal above it. A 3 x 4
  // page gives h = 1.5 + 5 = 6.5 and a pivot at about 0.23.
  const float h = pw / 2 + std::sqrt(pw * pw + ph * ph);
  s.shadow = Vec2(pw, h);
  s.shadow_pivot_y = pw / 2 / h;
  return s;
}

Vec3 screen_to_panel(const engine::Canvas* canvas, const engine::RectTransform& panel, Vec2 screen) {
  const engine::Transform& t = panel.transform();
  Vec3 world(screen, 0);
  if (canvas) {
    const engine::Camera* cam = canvas->event_camera();
    switch (canvas->effective_mode()) {
      case engine::CanvasRenderMode::screen_camera:
        if (cam) world = cam->screen_to_world(Vec3(screen, canvas->plane_distance));
        break;
      case engine::CanvasRenderMode::world_space:
        if (cam) {
          // The camera's ray through the pointer meets the book's plane.
          const engine::Ray ray = cam->screen_point_to_ray(screen);
          const Vec2 size = panel.size();
          const Vec3 a = t.transform_point(Vec3(size.x / 2, -size.y / 2, 0));
          const Vec3 b = t.transform_point(Vec3(-size.x / 2, -size.y / 2, 0));
          const Vec3 d = t.transform_point(Vec3(0, size.y / 2, 0));
          // Three transformed points of the panel span its plane, so its rotation and scale are
          // followed. The sign of n doesn't matter, since it cancels in the division below.
          const Vec3 n = glm::cross(b - a, d - a);
          const float den = glm::dot(n, ray.direction);
          // A ray almost parallel to the plane has no usable hit; world then keeps the raw screen
          // point.
          if (std::abs(den) > 1e-6f) world = ray.origin + ray.direction * (glm::dot(n, a - ray.origin) / den);
        }
        break;
      default:
        break;
    }
  }
  return t.inverse_transform_point(world);
}

engine::Quat z_rotation(float degrees) {
  return engine::angle_axis(degrees, Vec3(0, 0, 1));
}

bool pointer_down_at(const engine::Input& input, int pointer, Vec2& out) {
  if (pointer == engine::mouse_pointer_id) {
    out = input.mouse_position();
    return input.mouse_button(0);
  }
  // A finger missing from the list leaves out untouched, so out means nothing new unless the
  // finger was found. A found finger writes its position even when its phase no longer counts as
  // down.
  for (const engine::Touch& t : input.touches())
    if (t.finger_id == pointer) {
      out = t.position;
      return engine::is_down(t.phase);
    }
  return false;
}

void show_image(const engine::Handle<engine::UiImage>& image, bool on) {
  if (image) image->object().set_active(on);
}

void pivot_image(const engine::Handle<engine::UiImage>& image, Vec2 pivot) {
  if (image) engine::RectTransform::of(image->object()).set_pivot(pivot);
}

void reparent_image(const engine::Handle<engine::UiImage>& image, engine::Transform& to) {
  if (image) image->transform().set_parent(&to, true);
}

void size_curl_shadow(const engine::Handle<engine::UiImage>& shadow, const CurlSizes& s, float pivot_x) {
  if (!shadow) return;
  engine::RectTransform& r = engine::RectTransform::of(shadow->object());
  r.set_size(s.shadow);
  r.set_pivot(engine::Vec2(pivot_x, s.shadow_pivot_y));
}

}  // namespace kit
