#pragma once
// Shapes evaluated along a row: the painters ask for the distances of a
// stretch of pixel centres of one row at once, saying which distances they
// need exactly, so a shape can skip the work whose answer cannot change a pixel.
#include <limits>
#include <memory>
#include <vector>

#include "art/canvas.h"

namespace art {

// The longest stretch of a row evaluated at once.
inline constexpr int kRowChunk = 32;

class ShapeRows {
 public:
  virtual ~ShapeRows() = default;
  // Distances at (xs[i], y) for i < n <= kRowChunk. Exact where the distance
  // lies strictly between lo and hi; elsewhere only on the same side: at least
  // hi where it is at least hi, at most lo where it is at most lo.
  virtual void eval(const float* xs, float y, int n, float lo, float hi, float* out) const = 0;
};

// The same for any shape, with or without rows of its own.
void shape_row(const Shape& s, const float* xs, float y, int n, float lo, float hi, float* out);

// Distances asked for without limits.
inline constexpr float kFar = std::numeric_limits<float>::infinity();
// Room left for rounding when a painter's threshold is carried through a shape:
// far more than the float error of distances on pictures of a few thousand pixels.
inline constexpr float kDistanceSlack = 0.01f;

// A shape of these rows; its distance function asks them one point at a time.
[[nodiscard]] Shape make_shape(std::shared_ptr<const ShapeRows> rows, Bounds b);
// The shape's rows, or rows that ask its function point by point.
[[nodiscard]] std::shared_ptr<const ShapeRows> rows_of(const Shape& s);

// Rows of a shape given by a formula per point.
template <class F>
class PointRows final : public ShapeRows {
 public:
  explicit PointRows(F f) : f_(std::move(f)) {}
  void eval(const float* xs, float y, int n, float, float, float* out) const override {
    for (int i = 0; i < n; ++i) out[i] = f_(Vec2(xs[i], y));
  }

 private:
  F f_;
};

template <class F>
[[nodiscard]] Shape point_shape(F f, Bounds b) {
  return make_shape(std::make_shared<PointRows<F>>(std::move(f)), b);
}

// The rows of the kit's other shapes and combinations.
enum class Combine { unite, intersect, subtract };
[[nodiscard]] std::shared_ptr<const ShapeRows> polygon_rows(std::vector<Vec2> pts);
[[nodiscard]] std::shared_ptr<const ShapeRows> grow_rows(std::shared_ptr<const ShapeRows> s, float px);
[[nodiscard]] std::shared_ptr<const ShapeRows> shifted_rows(std::shared_ptr<const ShapeRows> s, Vec2 by);
[[nodiscard]] std::shared_ptr<const ShapeRows> combined_rows(Combine how, const Shape& a, const Shape& b);
[[nodiscard]] std::shared_ptr<const ShapeRows> scaled_rows(std::shared_ptr<const ShapeRows> s, Vec2 origin,
                                                           float scale);
[[nodiscard]] std::shared_ptr<const ShapeRows> smooth_union_rows(const Shape& a, const Shape& b, float k);

// Source-over of c onto one RGBA8 pixel, the very arithmetic of Image::blend.
void blend_pixel(uint8_t* px, Color c);

}  // namespace art
