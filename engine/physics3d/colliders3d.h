#pragma once
// The 3D collider shapes. Sizes are in the object's local units; the
// transform's scale applies on top (a sphere takes the largest scale axis, a
// capsule or cylinder the largest of the two axes across it for its radius).
#include <cstdint>
#include <vector>

#include "engine/physics3d/collider3d.h"

namespace engine {

struct MeshData;

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
 public:
  [[nodiscard]] Vec3 size() const { return size_; }
  void set_size(const Vec3& size);

 protected:
  void build_shape(detail::ShapeBuilder3D& b) const override;

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  void build_shape(detail::ShapeBuilder3D& b) const override;

 private:
  float radius_ = 0.5f;
};

// A cylinder with round ends; `height` is end to end, caps included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void set_radius(float r);
  [[nodiscard]] float height() const { return height_; }
  void set_height(float h);
  [[nodiscard]] Axis direction() const { return direction_; }
  void set_direction(Axis a);

 protected:
  void build_shape(detail::ShapeBuilder3D& b) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::y;
};

class CylinderCollider final : public Cloneable<CylinderCollider, Collider> {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void set_radius(float r);
  [[nodiscard]] float height() const { return height_; }
  void set_height(float h);
  [[nodiscard]] Axis direction() const { return direction_; }
  void set_direction(Axis a);

 protected:
  void build_shape(detail::ShapeBuilder3D& b) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::y;
};

// A shape from mesh geometry: the convex hull of its vertices when convex, or
// the triangles themselves when not. A triangle mesh only suits static
// colliders and kinematic bodies; on a dynamic body it is taken as its hull.
class MeshCollider final : public Cloneable<MeshCollider, Collider> {
 public:
  [[nodiscard]] bool convex() const { return convex_; }
  void set_convex(bool on);
  [[nodiscard]] const std::vector<Vec3>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<uint32_t>& triangles() const { return triangles_; }
  // Three indices per triangle; a convex hull needs only the vertices.
  void set_mesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles = {});
  void set_mesh(const MeshData& mesh);

 protected:
  void build_shape(detail::ShapeBuilder3D& b) const override;

 private:
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> triangles_;
};

}  // namespace engine
