// The collider shapes: their settings and the Bullet shapes built from them.
#include <algorithm>
#include <numbers>

#include "engine/core/log.h"
#include "engine/physics3d/world3d.h"
#include "engine/render/mesh_data.h"

namespace engine {

// When the two materials disagree, the mode with the higher enum value wins, so the order of
// MaterialCombine's values is part of the rule. For 0.2 and 0.6, average gives 0.4 and multiply
// 0.12.
float combine_material_values(float a, MaterialCombine mode_a, float b, MaterialCombine mode_b) {
  switch (std::max(mode_a, mode_b)) {
    case MaterialCombine::average:
      return (a + b) * 0.5f;
    case MaterialCombine::minimum:
      return std::min(a, b);
    case MaterialCombine::multiply:
      return a * b;
    case MaterialCombine::maximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

namespace detail {

namespace {
// Floor for sizes, so that a zero setting still gives a shape with some extent and volume.
constexpr float smallest_size = 1e-4f;
constexpr float pi = std::numbers::pi_v<float>;
// Bullet keeps a margin inside boxes and cylinders; thin ones need a thinner one.
float margin_for(float smallest_half) {
  // A half size of 0.05 gets a margin of 0.01; from 0.2 upwards the cap of 0.04 holds.
  return std::min(0.04f, 0.2f * smallest_half);
}
}  // namespace

// Scale for a radius around the axis. The round shapes cannot become elliptical, so the larger of
// the two sideways scales is used: for axis y and scale (2, 5, 3) it is 3.
float ShapeBuilder3D::across(Axis axis) const {
  switch (axis) {
    case Axis::x:
      return std::max(scale_.y, scale_.z);
    case Axis::y:
      return std::max(scale_.x, scale_.z);
    case Axis::z:
      return std::max(scale_.x, scale_.y);
  }
  return 1.0f;
}

float ShapeBuilder3D::along(Axis axis) const {
  // Relies on Axis numbering x, y and z as 0, 1 and 2.
  return scale_[int(axis)];
}

void ShapeBuilder3D::box(const Vec3& half_extents) {
  const Vec3 h = glm::max(glm::abs(half_extents) * scale_, Vec3(smallest_size));
  auto s = std::make_unique<btBoxShape>(to_bt(h));
  s->setMargin(margin_for(std::min({h.x, h.y, h.z})));
  volume = 8.0f * h.x * h.y * h.z;
  shape = std::move(s);
}

void ShapeBuilder3D::sphere(float radius) {
  // A sphere stays round under uneven scale by taking the largest one: radius 0.5 at scale (1, 2,
  // 3) becomes 1.5.
  const float r = std::max(std::abs(radius) * std::max({scale_.x, scale_.y, scale_.z}), smallest_size);
  shape = std::make_unique<btSphereShape>(r);
  volume = 4.0f / 3.0f * pi * r * r * r;
}

void ShapeBuilder3D::capsule(float radius, float height, Axis axis) {
  const float r = std::max(std::abs(radius) * across(axis), smallest_size);
  // The height includes both round caps, while Bullet wants only the straight part: height 2 with
  // radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
  const float cylinder = std::max(0.0f, std::abs(height) * along(axis) - 2.0f * r);
  switch (axis) {
    case Axis::x:
      shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      break;
    case Axis::y:
      shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    case Axis::z:
      shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
  }
  volume = pi * r * r * cylinder + 4.0f / 3.0f * pi * r * r * r;
}

void ShapeBuilder3D::cylinder(float radius, float height, Axis axis) {
  const float r = std::max(std::abs(radius) * across(axis), smallest_size);
  // Bullet's cylinder takes half extents, unlike the capsule's full length.
  const float half = std::max(std::abs(height) * along(axis) * 0.5f, smallest_size);
  std::unique_ptr<btCylinderShape> s;
  switch (axis) {
    case Axis::x:
      s = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
      break;
    case Axis::y:
      s = std::make_unique<btCylinderShape>(btVector3(r, half, r));
      break;
    case Axis::z:
      s = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
      break;
  }
  s->setMargin(margin_for(std::min(r, half)));
  volume = pi * r * r * 2.0f * half;
  shape = std::move(s);
}

void ShapeBuilder3D::convex_hull(const std::vector<Vec3>& points) {
  // With no points, shape stays unset and volume untouched.
  if (points.empty()) return;
  auto s = std::make_unique<btConvexHullShape>();
  // The false puts off the bounds update, which is then done once after the last point instead of
  // for each.
  for (const Vec3& p : points) s->addPoint(to_bt(p * scale_), false);
  s->recalcLocalAabb();
  s->optimizeConvexHull();
  btVector3 lo, hi;
  s->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 size = hi - lo;
  // The hull's margin lies outside its points: keep it small against the hull.
  s->setMargin(std::min(btScalar(0.01), btScalar(0.05) * std::max(size[size.minAxis()], btScalar(smallest_size))));
  // The bounding box stands in for the hull's own volume, which is at most as large.
  volume = std::max(float(size.x() * size.y() * size.z()), smallest_size);
  shape = std::move(s);
}

void ShapeBuilder3D::triangle_mesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles) {
  // Bullet's triangle mesh shape is meant for objects that do not move dynamically, so such a body
  // gets the hull. Without one whole triangle the hull is used as well, with no warning.
  if (dynamic_ || triangles.size() < 3) {
    if (dynamic_) Log::warning("physics3d", "a triangle mesh on a dynamic body is taken as its convex hull");
    convex_hull(vertices);
    return;
  }
  mesh_vertices.reserve(vertices.size() * 3);
  // Starts inside out, so that the first vertex sets both bounds.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& v : vertices) {
    const Vec3 p = v * scale_;
    mesh_vertices.insert(mesh_vertices.end(), {p.x, p.y, p.z});
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Leftover indices are dropped: 7 indices make 2 triangles and the seventh is never read.
  const size_t triangle_count = triangles.size() / 3;
  mesh_indices.reserve(triangle_count * 3);
  for (size_t i = 0; i < triangle_count * 3; ++i) {
    const uint32_t index = triangles[i];
    // Bullet does not check indices and would read past the vertices. One bad index gives up the
    // whole mesh: the buffers are emptied and no shape is made.
    if (index >= vertices.size()) {
      Log::warning("physics3d", "a mesh collider's triangle names a vertex it does not have");
      mesh_vertices.clear();
      mesh_indices.clear();
      return;
    }
    mesh_indices.push_back(int(index));
  }
  // Bullet keeps pointers into these arrays and copies nothing. The vertices, the indices and this
  // mesh object must therefore outlive the shape, and the vectors must not grow after this point.
  mesh = std::make_unique<btTriangleIndexVertexArray>(int(triangle_count), mesh_indices.data(), int(3 * sizeof(int)),
                                                      int(vertices.size()), mesh_vertices.data(),
                                                      int(3 * sizeof(btScalar)));
  shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  const Vec3 size = hi - lo;
  // A flat mesh has a box of no volume, hence the floor.
  volume = std::max(size.x * size.y * size.z, smallest_size);
}

}  // namespace detail

// ---------------------------------------------------------------- collider settings

void BoxCollider::set_size(const Vec3& size) {
  // An unchanged value returns early and spares a rebuild of the shape; the other scalar setters
  // below do the same.
  if (size == size_) return;
  size_ = size;
  geometry_changed();
}
void BoxCollider::build_shape(detail::ShapeBuilder3D& b) const {
  // The setting is the full edge length, while the builder takes halves.
  b.box(size_ * 0.5f);
}

void SphereCollider::set_radius(float r) {
  if (r == radius_) return;
  radius_ = r;
  geometry_changed();
}
void SphereCollider::build_shape(detail::ShapeBuilder3D& b) const {
  b.sphere(radius_);
}

void CapsuleCollider::set_radius(float r) {
  if (r == radius_) return;
  radius_ = r;
  geometry_changed();
}
void CapsuleCollider::set_height(float h) {
  if (h == height_) return;
  height_ = h;
  geometry_changed();
}
void CapsuleCollider::set_direction(Axis a) {
  if (a == direction_) return;
  direction_ = a;
  geometry_changed();
}
void CapsuleCollider::build_shape(detail::ShapeBuilder3D& b) const {
  b.capsule(radius_, height_, direction_);
}

void CylinderCollider::set_radius(float r) {
  if (r == radius_) return;
  radius_ = r;
  geometry_changed();
}
void CylinderCollider::set_height(float h) {
  if (h == height_) return;
  height_ = h;
  geometry_changed();
}
void CylinderCollider::set_direction(Axis a) {
  if (a == direction_) return;
  direction_ = a;
  geometry_changed();
}
void CylinderCollider::build_shape(detail::ShapeBuilder3D& b) const {
  b.cylinder(radius_, height_, direction_);
}

void MeshCollider::set_convex(bool on) {
  if (on == convex_) return;
  convex_ = on;
  geometry_changed();
}
void MeshCollider::set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles) {
  // There is no comparison here, so each call counts as a change, even with equal data.
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  geometry_changed();
}
void MeshCollider::set_mesh(const MeshData& mesh) {
  // Positions and triangles are copied, so later edits to the MeshData do not reach the collider
  // until it is set again.
  set_mesh(mesh.positions, mesh.triangles);
}
void MeshCollider::build_shape(detail::ShapeBuilder3D& b) const {
  if (convex_)
    b.convex_hull(vertices_);
  else
    b.triangle_mesh(vertices_, triangles_);
}

}  // namespace engine
