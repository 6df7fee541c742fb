#pragma once
// Drawing into Images with antialiased edges. Shapes are signed distances in
// pixels (negative inside) with a bounding box; paints give a colour per point.
// Pixel (x, y) is sampled at its centre (x + 0.5, y + 0.5); y grows upward, as
// the image's rows do, so "top" is high y.
//
//   Image img(128, 128);
//   const Shape ball = circle({64, 68}, 44);
//   soft_shadow(img, ball, {});
//   fill(img, ball, radial({48, 84}, 70, tone.highlight, tone.base));
//   gloss(img, ball, {});
#include <functional>
#include <memory>
#include <vector>

#include "art/palette.h"
#include "engine/render/image.h"

namespace art {

using engine::Image;
using Vec2 = glm::vec2;

struct Bounds {
  Vec2 min{0.0f}, max{0.0f};
  [[nodiscard]] Vec2 size() const { return max - min; }
  [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Bounds grown(float px) const { return {min - Vec2(px), max + Vec2(px)}; }
};

// Evaluates a shape's distance along a stretch of a row at once (art/shape_rows.h).
class ShapeRows;

struct Shape {
  Shape() = default;
  Shape(std::function<float(Vec2)> d, Bounds b) : distance(std::move(d)), bounds(b) {}
  std::function<float(Vec2)> distance;
  Bounds bounds;
  // The kit's own shapes carry this, so painting evaluates them a row at a time
  // without a call per pixel; shapes made from a plain function leave it empty
  // (and so must a shape whose distance is swapped for another).
  std::shared_ptr<const ShapeRows> rows;
  [[nodiscard]] float operator()(Vec2 p) const { return distance(p); }
};

// --- Shapes ---
[[nodiscard]] Shape circle(Vec2 center, float radius);
[[nodiscard]] Shape ellipse(Vec2 center, Vec2 radii);
[[nodiscard]] Shape rounded_rect(Vec2 center, Vec2 half_size, float corner_radius);
[[nodiscard]] Shape ring(Vec2 center, float radius, float thickness);
// Points of a star from outer to inner radius; the first point at rotation degrees (90: straight up).
[[nodiscard]] Shape star(Vec2 center, float outer, float inner, int points, float rotation = 90, float rounding = 0);
[[nodiscard]] Shape regular_polygon(Vec2 center, float radius, int sides, float rotation = 90, float rounding = 0);
// Any simple polygon (either winding).
[[nodiscard]] Shape polygon(std::vector<Vec2> points);
[[nodiscard]] Shape capsule(Vec2 a, Vec2 b, float radius);
[[nodiscard]] Shape heart(Vec2 center, float size);

// --- Combinations ---
[[nodiscard]] Shape grow(Shape s, float px);  // negative shrinks
[[nodiscard]] Shape shifted(Shape s, Vec2 by);
[[nodiscard]] Shape unite(Shape a, Shape b);
[[nodiscard]] Shape intersect(Shape a, Shape b);
[[nodiscard]] Shape subtract(Shape a, Shape b);
// The shape drawn `scale` times its size, its origin moved to `origin`.
[[nodiscard]] Shape scaled(Shape s, Vec2 origin, float scale);
// A union whose seams are filleted by k pixels (k <= 0: the plain union).
[[nodiscard]] Shape smooth_unite(Shape a, Shape b, float k);

// The shape's distances at (xs[i], y) for i < n, as s(p) gives them, worked
// out a stretch of the row at a time.
void row_distances(const Shape& s, const float* xs, float y, int n, float* out);

// --- Paints ---
using Paint = std::function<engine::Color(Vec2)>;
[[nodiscard]] Paint solid(Color c);
// From `bottom` at y0 to `top` at y1, held beyond.
[[nodiscard]] Paint vertical(float y0, Color bottom, float y1, Color top);
[[nodiscard]] Paint linear(Vec2 a, Color at_a, Vec2 b, Color at_b);
[[nodiscard]] Paint radial(Vec2 center, float radius, Color inner, Color outer);

// --- Painting (source-over) ---
void fill(Image& img, const Shape& s, const Paint& paint, float opacity = 1);
void fill(Image& img, const Shape& s, Color c);
// A band of `width` along the edge, centred `offset` px outside it (negative: inside).
void outline(Image& img, const Shape& s, float width, Color c, float offset = 0);
// A darker band just inside the edge that fades inward: the rim of a rounded body.
void inner_rim(Image& img, const Shape& s, float width, Color c);

struct ShadowStyle {
  Vec2 offset{0, -6};  // down, as the light is above
  float blur = 8;      // px, about a Gaussian's two sigmas
  float opacity = 0.3f;
  Color color = ink::shadow;
};
// The shape's blurred silhouette, under whatever is drawn next.
void soft_shadow(Image& img, const Shape& s, const ShadowStyle& style);
// The same shadow alone, on a transparent picture of just the pixels it
// reaches; `at` is where that picture's pixel (0, 0) falls on the canvas.
[[nodiscard]] Image soft_shadow_layer(const Shape& s, const ShadowStyle& style, glm::ivec2& at);

struct GlossStyle {
  float strength = 0.6f;  // alpha of the highlight at its brightest
  float inset = 0.08f;    // of the shape's size, kept clear of the edge
  bool sparkle = true;    // a small bright dot in the highlight
};
// A soft white highlight in the upper-left of the shape, clipped to it.
void gloss(Image& img, const Shape& s, const GlossStyle& style);

// Coverage (0..1) of the shape per pixel, for masks; row 0 at the bottom.
[[nodiscard]] std::vector<float> coverage(const Shape& s, int width, int height);
// Three box passes: close to a Gaussian of sigma ~ radius / 1.7.
void blur(std::vector<float>& values, int width, int height, float radius);

void fill_vertical_gradient(Image& img, Gradient g);

}  // namespace art
