#pragma once
// Private: turns a collider's local geometry into Box2D fixtures on a body.
// The placement maps the collider's local xy (offset included) into the
// body's local space, carrying the transforms' scale.
#include <span>
#include <vector>

#include "engine/physics2d/box2d_bridge.h"

namespace engine::detail {

struct Affine2D {
  Vec2 col0{1, 0}, col1{0, 1}, origin{0, 0};
  [[nodiscard]] Vec2 map(Vec2 p) const { return col0 * p.x + col1 * p.y + origin; }
  // How much lengths grow, at most (for radii).
  [[nodiscard]] float radius_scale() const;
};

class ShapeBuilder2D {
 public:
  ShapeBuilder2D(b2Body& body, const Affine2D& placement, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
      : body_(body), xf_(placement), def_(def), out_(out) {}

  void add_circle(Vec2 center, float radius);
  void add_box(Vec2 center, Vec2 size);
  // Any simple outline; concave or many-sided ones are split into triangles.
  void add_polygon(std::span<const Vec2> points);
  void add_capsule(Vec2 center, Vec2 size, CapsuleDirection2D direction);
  void add_edges(std::span<const Vec2> points, bool loop);

 private:
  // A convex polygon already in body space; false when it is too thin.
  bool add_convex_body_space(std::span<const b2Vec2> points);
  void create(const b2Shape& shape);

  b2Body& body_;
  Affine2D xf_;
  const b2FixtureDef& def_;
  std::vector<b2Fixture*>& out_;
};

// Triangles (as index triples) of a simple polygon by ear clipping.
std::vector<int> triangulate(std::span<const Vec2> points);
// The convex hull, counter-clockwise; fewer than 3 points when degenerate.
std::vector<Vec2> convex_hull(std::span<const Vec2> points);

}  // namespace engine::detail
