#pragma once
// An axis-aligned box, shared by rendering (culling) and physics (collider extents).
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  [[nodiscard]] Vec3 min() const { return center - extents; }
  [[nodiscard]] Vec3 max() const { return center + extents; }
  [[nodiscard]] Vec3 size() const { return extents * 2.0f; }
  [[nodiscard]] bool contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  void encapsulate(const Vec3& p) { *this = from_min_max(glm::min(min(), p), glm::max(max(), p)); }
  static Bounds from_min_max(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // The axis-aligned box around this box moved by m.
  [[nodiscard]] Bounds transformed(const Mat4& m) const {
    const Vec3 c = Vec3(m * Vec4(center, 1));
    const glm::mat3 a(m);
    const Vec3 e(std::abs(a[0][0]) * extents.x + std::abs(a[1][0]) * extents.y + std::abs(a[2][0]) * extents.z,
                 std::abs(a[0][1]) * extents.x + std::abs(a[1][1]) * extents.y + std::abs(a[2][1]) * extents.z,
                 std::abs(a[0][2]) * extents.x + std::abs(a[1][2]) * extents.y + std::abs(a[2][2]) * extents.z);
    return {c, e};
  }
};

}  // namespace engine
