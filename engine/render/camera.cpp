/*
 * Builds camera matrices and converts points between world, viewport and screen space. The pixel
 * figures come from target_size() by way of pixel_rect() and are worked out anew on each call, so
 * a changed target or viewport takes effect at once. Conversions between world and screen pass
 * through viewport space in both directions. The attach, detach and activity hooks keep the camera
 * listed in the Graphics service, and that list is what main() searches.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/render/graphics.h"

namespace engine {

// Asked many times a frame (pointer rays, screen conversions): read the
// registry of active cameras rather than walking every object.
Camera* Camera::main(Engine& e) {
  // sync_registration() ignores the enabled flag, so disabled cameras stay in the list and have to
  // be skipped here. With several matches the first in list order wins.
  for (Camera* c : e.service<Graphics>().cameras())
    if (c->enabled && c->object().compare_tag("MainCamera")) return c;
  return nullptr;
}

Vec2 Camera::target_size() const {
  if (target_texture) return {float(target_texture->width()), float(target_texture->height())};
  // Both sides must be positive, so set_target_size(0, 0) hands the choice back to the Screen
  // service.
  if (target_w_ > 0 && target_h_ > 0) return {float(target_w_), float(target_h_)};
  if (attached()) {
    const Screen& s = engine().service<Screen>();
    return {float(s.width), float(s.height)};
  }
  // Not attached means no engine to ask; a fixed portrait size keeps the conversions usable.
  return {1080.0f, 1920.0f};
}

Rect Camera::pixel_rect() const {
  const Vec2 t = target_size();
  return {viewport.x * t.x, viewport.y * t.y, viewport.width * t.x, viewport.height * t.y};
}

float Camera::aspect() const {
  const Rect r = pixel_rect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::view_matrix() const {
  const Transform& t = transform();
  // The object's scale is left out, so scaling a camera or its parent does not stretch the view.
  Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::toMat4(t.rotation());
  // Our cameras look along +z; GL looks along -z.
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projection_matrix() const {
  if (orthographic) {
    // Size 5 at aspect 0.5 gives hw = 2.5: a view 10 units high and 5 wide.
    const float hh = orthographic_size, hw = orthographic_size * aspect();
    return glm::ortho(-hw, hw, -hh, hh, near_clip, far_clip);
  }
  return glm::perspective(glm::radians(field_of_view), aspect(), near_clip, far_clip);
}

Vec3 Camera::world_to_viewport(const Vec3& world) const {
  const Vec4 clip = view_projection() * Vec4(world, 1);
  // In perspective, w is 0 for a point in the camera's own plane; it then goes undivided.
  const Vec3 ndc = clip.w != 0 ? Vec3(clip) / clip.w : Vec3(clip);
  // Measured along forward, not straight to the point, because viewport_to_world() expects the
  // same z back.
  const float dist = glm::dot(world - transform().position(), transform().forward());
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, dist};
}

Vec3 Camera::world_to_screen(const Vec3& world) const { return viewport_to_screen(world_to_viewport(world)); }

Vec3 Camera::viewport_to_screen(const Vec3& v) const {
  const Rect r = pixel_rect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screen_to_viewport(const Vec3& s) const {
  const Rect r = pixel_rect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vec3 Camera::viewport_to_world(const Vec3& v) const {
  const Transform& t = transform();
  const Vec2 ndc(v.x * 2 - 1, v.y * 2 - 1);
  if (orthographic) {
    const float hh = orthographic_size, hw = orthographic_size * aspect();
    return t.position() + t.right() * (ndc.x * hw) + t.up() * (ndc.y * hh) + t.forward() * v.z;
  }
  // Half the visible height at distance 1. With 60 degrees ty is about 0.577, so at aspect 0.5 and
  // z = 10 the right edge lies 2.89 units off the axis.
  const float ty = std::tan(glm::radians(field_of_view) * 0.5f);
  const Vec3 dir = t.forward() + t.right() * (ndc.x * ty * aspect()) + t.up() * (ndc.y * ty);
  return t.position() + dir * v.z;  // dir has unit length along forward
}

Vec3 Camera::screen_to_world(const Vec3& s) const { return viewport_to_world(screen_to_viewport(s)); }

Ray Camera::viewport_point_to_ray(const Vec2& v) const {
  // In perspective near_clip must not be 0: the ray's direction is this point minus the camera
  // position.
  const Vec3 near_point = viewport_to_world(Vec3(v, near_clip));
  if (orthographic) return {near_point, transform().forward()};
  return {near_point, glm::normalize(near_point - transform().position())};
}

Ray Camera::screen_point_to_ray(const Vec2& s) const {
  const Vec3 v = screen_to_viewport(Vec3(s, 0));
  return viewport_point_to_ray(Vec2(v));
}

// Copies made from templates start unregistered.
void Camera::on_attached() {
  // An index copied along with the other fields would make sync_registration() take this camera
  // for a listed one and skip the add.
  registry_index_ = -1;
  sync_registration();
}
void Camera::on_detached() {
  if (registry_index_ >= 0) engine().service<Graphics>().remove_camera(*this);
}
void Camera::on_object_active_changed(bool) { sync_registration(); }

void Camera::sync_registration() {
  Graphics& g = engine().service<Graphics>();
  // Calling this repeatedly changes nothing, as registry_index_ below 0 stands for "not listed".
  // The index is not set here after an add or remove.
  const bool want = object().active_in_hierarchy() && !object().is_template();
  if (want && registry_index_ < 0) g.add_camera(*this);
  if (!want && registry_index_ >= 0) g.remove_camera(*this);
}

}  // namespace engine
