#pragma once
// The 2D collider shapes. Sizes are in the object's local units; the
// transform's scale applies on top.
#include <vector>

#include "engine/physics2d/collider2d.h"

namespace engine {

class BoxCollider2D final : public Cloneable<BoxCollider2D, Collider2D> {
 public:
  [[nodiscard]] Vec2 size() const { return size_; }
  void set_size(Vec2 size);

 protected:
  void build_shapes(detail::ShapeBuilder2D& b) const override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D final : public Cloneable<CircleCollider2D, Collider2D> {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void set_radius(float r);

 protected:
  void build_shapes(detail::ShapeBuilder2D& b) const override;

 private:
  float radius_ = 0.5f;
};

// A rectangle with round ends: the ends lie along the direction's axis.
class CapsuleCollider2D final : public Cloneable<CapsuleCollider2D, Collider2D> {
 public:
  [[nodiscard]] Vec2 size() const { return size_; }
  void set_size(Vec2 size);
  [[nodiscard]] CapsuleDirection2D direction() const { return direction_; }
  void set_direction(CapsuleDirection2D d);

 protected:
  void build_shapes(detail::ShapeBuilder2D& b) const override;

 private:
  Vec2 size_{0.5f, 1.0f};
  CapsuleDirection2D direction_ = CapsuleDirection2D::vertical;
};

// A closed outline, convex or not (a concave one is split into triangles).
class PolygonCollider2D final : public Cloneable<PolygonCollider2D, Collider2D> {
 public:
  PolygonCollider2D();
  [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> points);

 protected:
  void build_shapes(detail::ShapeBuilder2D& b) const override;

 private:
  std::vector<Vec2> points_;
};

// An open line through the points, solid from both sides.
class EdgeCollider2D : public Cloneable<EdgeCollider2D, Collider2D> {
 public:
  EdgeCollider2D();
  [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> points);

 protected:
  void build_shapes(detail::ShapeBuilder2D& b) const override;
  std::vector<Vec2> points_;
  bool loop_ = false;
};

// A line through the points that may close back onto its first point.
class ChainCollider2D final : public Cloneable<ChainCollider2D, EdgeCollider2D> {
 public:
  [[nodiscard]] bool loop() const { return loop_; }
  void set_loop(bool on);
};

}  // namespace engine
