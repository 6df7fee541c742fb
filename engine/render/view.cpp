/*
 * Turns a camera into the plain numbers a renderer needs, with six clip planes taken from its
 * view-projection matrix for testing boxes.
 */
#include "engine/render/view.h"

#include <cmath>

#include "engine/render/camera.h"

namespace engine {

ViewInfo ViewInfo::from_camera(const Camera& c, float viewport_pixel_height) {
  ViewInfo v;
  v.camera = &c;
  v.view_projection = c.view_projection();
  const Transform& t = c.transform();
  v.position = t.position();
  v.forward = t.forward();
  v.right = t.right();
  v.up = t.up();
  v.orthographic = c.orthographic;
  const float span = c.orthographic ? 2 * c.orthographic_size : 2 * std::tan(glm::radians(c.field_of_view) * 0.5f);
  // At 1080 pixels, an orthographic size of 5 spans 10 units and gives 108 pixels per unit.
  v.pixels_per_unit = span > 0 ? viewport_pixel_height / span : 1;
  const Mat4& m = v.view_projection;
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside when -w <= x, y, z <= w; each pair holds one axis's two inequalities.
  v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : v.planes) {
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
  return v;
}

bool ViewInfo::sees(const Bounds& b) const {
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    const float reach = glm::dot(glm::abs(n), b.extents);
    // Culls when even the box corner furthest along the normal is behind the plane.
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

}  // namespace engine
