#pragma once
// Shapes evaluated along a row: the painters ask for the distances of a
// stretch of pixel centres of one row at once, saying which distances they
// need exactly, so a shape can skip the work whose answer cannot change a pixel.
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

// Source-over of c onto one RGBA8 pixel, the very arithmetic of Image::blend.
void blend_pixel(uint8_t* px, Color c);

}  // namespace art
