#pragma once
// What a renderer knows about the camera it is drawn for.
#include <algorithm>
#include <array>

#include "engine/core/transform.h"
#include "engine/render/mesh_utils.h"

namespace engine {

class Camera;

struct ViewInfo {
  const Camera* camera = nullptr;
  Mat4 view_projection{1.0f};
  Vec3 position{0.0f};
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  bool orthographic = true;
  std::array<Vec4, 6> planes{};  // inward-facing frustum planes
  // Target pixels per world unit: everywhere for orthographic cameras, at a
  // distance of one unit for perspective ones (divide by the distance).
  float pixels_per_unit = 100;

  static ViewInfo from_camera(const Camera& c, float viewport_pixel_height);
  // Pixels per world unit at p.
  [[nodiscard]] float pixels_per_unit_at(const Vec3& p) const {
    return orthographic ? pixels_per_unit : pixels_per_unit / std::max(depth_of(p), 1e-3f);
  }
  [[nodiscard]] bool sees(const Bounds& b) const;
  // Distance in front of the camera, for back-to-front sorting.
  [[nodiscard]] float depth_of(const Vec3& p) const { return glm::dot(p - position, forward); }
  // The direction from p back towards the viewer: camera-facing quads and ribbons use it.
  [[nodiscard]] Vec3 towards_viewer(const Vec3& p) const {
    if (orthographic) return -forward;
    const Vec3 d = position - p;
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : -forward;
  }
};

}  // namespace engine
