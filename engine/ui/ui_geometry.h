#pragma once
// Conversions between screen pixels and the local space of UI objects.
// Overlay canvases live in screen pixels; camera and world canvases go
// through their camera.
#include <array>
#include <optional>

#include "engine/core/geometry.h"
#include "engine/core/transform.h"

namespace engine {

class Camera;
class RectTransform;

// The camera a UI object's root canvas draws through (null for overlays).
[[nodiscard]] Camera* ui_camera(const Object& o);

[[nodiscard]] Vec2 ui_world_to_screen(const Vec3& world, const Camera* cam);
// Where the pointer's ray meets the object's z = 0 plane, in its local space.
[[nodiscard]] std::optional<Vec2> ui_screen_to_local(const Transform& t, Vec2 screen, const Camera* cam);
// The rect's corners on screen: bottom-left, top-left, top-right, bottom-right.
[[nodiscard]] std::array<Vec2, 4> ui_screen_corners(const RectTransform& r, const Camera* cam);
[[nodiscard]] bool ui_rect_contains(const RectTransform& r, Vec2 screen, const Camera* cam);

// Point in a convex quad given in either winding.
[[nodiscard]] bool point_in_quad(const std::array<Vec2, 4>& q, Vec2 p);
[[nodiscard]] Rect bounds_of(const std::array<Vec2, 4>& q);
[[nodiscard]] Rect intersect(const Rect& a, const Rect& b);

}  // namespace engine
