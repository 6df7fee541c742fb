/*
 * Paints antialiased vector shapes into RGBA byte images. A shape pairs a box with code that gives
 * signed distances for a stretch of a row, negative inside; combining shapes wraps those rows and
 * works out a new box. Painting walks the pixels round the box, turns distances near the edge into
 * coverage, scales the colour's alpha by it and blends into the image. The box must therefore
 * cover the shape, or parts go unpainted. Shadows take a detour: coverage is gathered in a float
 * mask, blurred, then blended at an offset. Row 0 is the bottom of the picture, so y grows upward.
 */
#include "art/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "art/shape_rows.h"

namespace art {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// The edge is a ramp one pixel wide, centred on distance 0: -0.5 or less gives 1, 0 gives 0.5,
// 0.25 gives 0.25, and 0.5 or more gives 0.
float coverage_of(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// The pixel rectangle a bounds box touches, clipped to the image.
struct PixelSpan {
  int x0, y0, x1, y1;  // inclusive start, exclusive end
};
PixelSpan span_of(const Bounds& b, const Image& img) {
  // The extra 1 makes the end exclusive: a box reaching x = 10.2 has ceiling 11 and end 12, so
  // pixel 11 is still visited. A box wholly off the image gives an end at or below its start, and
  // the loops then do nothing.
  return {std::max(0, int(std::floor(b.min.x))), std::max(0, int(std::floor(b.min.y))),
          std::min(img.width, int(std::ceil(b.max.x)) + 1), std::min(img.height, int(std::ceil(b.max.y)) + 1)};
}

Bounds bounds_of(const std::vector<Vec2>& pts) {
  // Starts inside out so that the first point sets both corners. An empty list would leave it that
  // way; polygon turns away short lists before calling.
  Bounds b{Vec2(1e30f), Vec2(-1e30f)};
  for (Vec2 p : pts) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
  return b;
}

// Rotation is in degrees and the points run anticlockwise from it. With n = 4 and rotation 90 the
// first point is straight above c and the second to its left. The radius is asked for per index,
// which lets star alternate between two.
std::vector<Vec2> ring_points(Vec2 c, int n, float rotation, const std::function<float(int)>& radius) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = glm::radians(rotation) + 2 * pi * float(i) / float(n);
    pts.push_back(c + radius(i) * Vec2(std::cos(a), std::sin(a)));
  }
  return pts;
}

// The bytes Image::get reads back as floats.
constexpr std::array<float, 256> kByteFloats = [] {
  std::array<float, 256> t{};
  for (int i = 0; i < 256; ++i) t[size_t(i)] = float(i) / 255.0f;
  return t;
}();

// Four lanes at once where the compiler has vectors: every lane does the
// very operations Image::blend does on its channel, so the bytes are the same.
using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int __attribute__((vector_size(16)));

// Source-over blending on colours not premultiplied by alpha. White at alpha 0.5 over opaque
// black: a = 0.5 + 1 * 0.5 = 1, each colour channel is 0.5, and 0.5 * 255 + 0.5 is stored as 128.
inline void blend_into(uint8_t* px, Color c) {
  if (c.a <= 0) return;
  const Lanes src = {c.r, c.g, c.b, c.a};
  Lanes out;
  if (c.a == 1) {  // covers whatever is there: what the general case gives, without its divisions
    out = src;
  } else {
    const std::array<float, 256>& f = kByteFloats;
    const float da = f[px[3]];
    const float a = c.a + da * (1 - c.a);
    if (a > 0) {
      const Lanes dst = {f[px[0]], f[px[1]], f[px[2]], 0.0f};
      out = (src * c.a + dst * da * (1 - c.a)) / a;
      // The alpha lane went through the colour formula too, which gives no usable alpha, so it is
      // replaced by the combined one.
      out[3] = a;
    } else {
      out = Lanes{0, 0, 0, 0};
    }
  }
  const Lanes zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
  out = out < zero ? zero : out;  // std::clamp's order of tests
  out = one < out ? one : out;
  // The conversion truncates, so adding 0.5 rounds to nearest. Clamping has to come first: it
  // keeps the result within 0 to 255 before it is narrowed to a byte.
  const IntLanes bytes = __builtin_convertvector(out * 255.0f + 0.5f, IntLanes);
  for (int i = 0; i < 4; ++i) px[i] = uint8_t(bytes[i]);
}

// Does no range check: callers clip x and y to the image first. The widening to size_t comes
// before the multiplications so that they are not done in int.
uint8_t* pixel_at(Image& img, int x, int y) {
  return &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
}

// Walks the pixel centres of a rectangle a stretch of a row at a time, with
// the shape's distances there (exact between lo and hi): visit(x, y, p, d).
template <class Visit>
void each_distance(const Shape& s, const PixelSpan& px, float lo, float hi, Visit&& visit) {
  // Distances are worked out in fixed stack buffers, so a row wider than kRowChunk is handled in
  // several stretches, the last one possibly shorter.
  std::array<float, kRowChunk> xs, d;
  for (int y = px.y0; y < px.y1; ++y) {
    const float py = float(y) + 0.5f;
    for (int x0 = px.x0; x0 < px.x1; x0 += kRowChunk) {
      const int n = std::min(kRowChunk, px.x1 - x0);
      for (int k = 0; k < n; ++k) xs[size_t(k)] = float(x0 + k) + 0.5f;
      shape_row(s, xs.data(), py, n, lo, hi, d.data());
      for (int k = 0; k < n; ++k) visit(x0 + k, y, Vec2(xs[size_t(k)], py), d[size_t(k)]);
    }
  }
}

// These paints are named types because fill looks for them by type inside a Paint; a lambda's type
// could not be named there.
struct SolidPaint {
  Color c;
  Color operator()(Vec2) const { return c; }
};

struct VerticalPaint {
  float y0, y1;
  Color bottom, top;
  // Equal heights would divide by zero, so they give the bottom colour everywhere.
  Color operator()(Vec2 p) const { return mix(bottom, top, y1 != y0 ? (p.y - y0) / (y1 - y0) : 0.0f); }
};

struct LinearPaint {
  Vec2 a, ab;
  float len2;
  Color ca, cb;
  // Projects p onto the line from a: 0 at a, 1 at its other end, and the same along any
  // perpendicular. len2 must not be zero, which linear sees to.
  Color operator()(Vec2 p) const { return mix(ca, cb, glm::dot(p - a, ab) / len2); }
};

struct RadialPaint {
  Vec2 c;
  float radius;
  Color inner, outer;
  Color operator()(Vec2 p) const {
    // The floor keeps a zero radius from dividing by zero. Halfway out, t = 0.5 gives 0.25 * 2 =
    // 0.5 as the mixing amount; a quarter of the way out gives about 0.16.
    const float t = glm::length(p - c) / std::max(radius, 1e-3f);
    return mix(inner, outer, t * t * (3 - 2 * std::min(t, 1.0f)));  // smooth falloff
  }
};

template <class P>
void fill_with(Image& img, const Shape& s, const P& paint, float opacity) {
  // Coverage is constant outside -0.5 to 0.5, so exact distances are asked for only in that range.
  // The box is grown by 2 to take in edge pixels that lie partly outside it.
  each_distance(s, span_of(s.bounds.grown(2), img), -0.5f, 0.5f, [&](int x, int y, Vec2 p, float d) {
    const float cov = coverage_of(d);
    if (cov <= 0) return;
    Color c = paint(p);
    // Coverage and opacity both scale alpha and leave the colour alone: alpha 0.8 on a
    // half-covered pixel at opacity 0.5 becomes 0.2.
    c.a *= cov * opacity;
    blend_into(pixel_at(img, x, y), c);
  });
}

}  // namespace

void blend_pixel(uint8_t* px, Color c) {
  blend_into(px, c);
}

// ------------------------------------------------------------------ shapes

Shape circle(Vec2 c, float r) {
  return point_shape([c, r](Vec2 p) { return glm::length(p - c) - r; }, {c - Vec2(r), c + Vec2(r)});
}

Shape ellipse(Vec2 c, Vec2 r) {
  // Scaled circle distance: exact on the axes, close enough near the edge for antialiasing.
  const float k = std::min(r.x, r.y);
  // Both radii must be nonzero. Multiplying by the smaller one means the distance is never
  // overstated, though it can read short: with radii 20 and 10, a point 30 to the right of c gives
  // (1.5 - 1) * 10 = 5.
  return point_shape([c, r, k](Vec2 p) { return (glm::length((p - c) / r) - 1) * k; }, {c - r, c + r});
}

Shape rounded_rect(Vec2 c, Vec2 half, float radius) {
  // A radius beyond the shorter half side is cut to it, which turns a square into a circle and a
  // longer box into a pill. The clamp needs half sides that are not negative.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return point_shape(
      [c, half, radius](Vec2 p) {
        // q is measured from the centre of the corner's arc. With half sides 10 and 5 and radius
        // 2, a point 12 to the right has q = (4, -3), giving 4 + 0 - 2 = 2 outside; the centre has
        // q = (-8, -3), giving 0 - 3 - 2 = -5.
        const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      },
      {c - half, c + half});
}

// r runs to the middle of the band and t is its full width, so the band covers r - t/2 to r + t/2.
Shape ring(Vec2 c, float r, float t) {
  return point_shape([c, r, t](Vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; },
                     {c - Vec2(r + t * 0.5f), c + Vec2(r + t * 0.5f)});
}

Shape polygon(std::vector<Vec2> pts) {
  // Fewer than three points enclose nothing: the constant huge distance gives zero coverage
  // everywhere.
  if (pts.size() < 3) return point_shape([](Vec2) { return 1e9f; }, {});
  // Must be taken before the points are moved away on the next line.
  const Bounds b = bounds_of(pts);
  return make_shape(polygon_rows(std::move(pts)), b);
}

Shape star(Vec2 c, float outer, float inner, int points, float rotation, float rounding) {
  points = std::max(points, 2);
  // Rounding grows a smaller star back out, so the tips keep their reach.
  const float shrink = rounding * 1.6f;
  // Even indices are tips and odd ones notches, so the first tip points along rotation. The floor
  // of 1 keeps a large rounding from pushing vertices through the centre to the far side.
  auto pts = ring_points(c, points * 2, rotation,
                         [&](int i) { return std::max(1.0f, (i % 2 == 0 ? outer : inner) - shrink); });
  return grow(polygon(std::move(pts)), rounding);
}

Shape regular_polygon(Vec2 c, float radius, int sides, float rotation, float rounding) {
  sides = std::max(sides, 3);
  // Corners are pulled in by the rounding and grown back by it: radius 20 with rounding 4 puts
  // vertices at 16, and the rounded corners reach 20 again.
  auto pts = ring_points(c, sides, rotation, [&](int) { return std::max(1.0f, radius - rounding); });
  return grow(polygon(std::move(pts)), rounding);
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return point_shape(
      [a, b, r](Vec2 p) {
        const Vec2 pa = p - a, ba = b - a;
        // h is the nearest place along the segment, 0 at a and 1 at b; clamping it makes the round
        // ends. When a equals b the floor avoids dividing by zero, h is 0 and the result is a
        // circle.
        const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
      },
      {glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r)});
}

Shape heart(Vec2 c, float size) {
  // Two round lobes on top of a rounded point, united.
  const float r = size * 0.3f;
  // size is a scale rather than the exact extent: at 100 the lobes span 108 across, and the heart
  // runs from 48 below c to 44 above it.
  Shape left = circle(c + Vec2(-size * 0.24f, size * 0.14f), r);
  Shape right = circle(c + Vec2(size * 0.24f, size * 0.14f), r);
  Shape tip = grow(polygon({c + Vec2(-size * 0.47f, size * 0.06f), c + Vec2(0, -size * 0.44f),
                            c + Vec2(size * 0.47f, size * 0.06f), c + Vec2(0, size * 0.2f)}),
                   size * 0.04f);
  return unite(unite(left, right), tip);
}

// ------------------------------------------------------------------ combinations

Shape grow(Shape s, float px) {
  // A negative px shrinks the shape, as gloss does; the box is then kept as it was, which is
  // larger than needed but still covers it.
  const Bounds b = s.bounds.grown(std::max(px, 0.0f));
  return make_shape(grow_rows(rows_of(s), px), b);
}

Shape shifted(Shape s, Vec2 by) {
  return make_shape(shifted_rows(rows_of(s), by), {s.bounds.min + by, s.bounds.max + by});
}

Shape unite(Shape a, Shape b) {
  const Bounds bb{glm::min(a.bounds.min, b.bounds.min), glm::max(a.bounds.max, b.bounds.max)};
  return make_shape(combined_rows(Combine::unite, a, b), bb);
}

Shape intersect(Shape a, Shape b) {
  // Boxes far apart give a minimum above the maximum, which later becomes an empty pixel span or
  // an empty shadow window.
  const Bounds bb{glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)};
  return make_shape(combined_rows(Combine::intersect, a, b), bb);
}

Shape subtract(Shape a, Shape b) {
  // Taking b away can only remove area, so a's box still covers the result.
  const Bounds bb = a.bounds;
  return make_shape(combined_rows(Combine::subtract, a, b), bb);
}

Shape scaled(Shape s, Vec2 origin, float scale) {
  // The shape's own (0, 0) lands on origin: a box from 10 to 20 at scale 2 and origin 100 becomes
  // 120 to 140.
  const Bounds b{origin + s.bounds.min * scale, origin + s.bounds.max * scale};
  return make_shape(scaled_rows(rows_of(s), origin, scale), b);
}

Shape smooth_unite(Shape a, Shape b, float k) {
  // With no blending width this is the plain union, so the smooth rows are built only for k above
  // zero.
  if (k <= 0) return unite(std::move(a), std::move(b));
  const Bounds bb{glm::min(a.bounds.min, b.bounds.min), glm::max(a.bounds.max, b.bounds.max)};
  return make_shape(smooth_union_rows(a, b, k), bb);
}

void row_distances(const Shape& s, const float* xs, float y, int n, float* out) {
  // Asks for the full distance range, unlike the painting calls, because the caller gets the
  // distances themselves rather than coverage. Both xs and out must hold n values.
  for (int i = 0; i < n; i += kRowChunk) shape_row(s, xs + i, y, std::min(kRowChunk, n - i), -kFar, kFar, out + i);
}

// ------------------------------------------------------------------ paints

Paint solid(Color c) {
  return SolidPaint{c};
}

Paint vertical(float y0, Color bottom, float y1, Color top) {
  return VerticalPaint{y0, y1, bottom, top};
}

Paint linear(Vec2 a, Color ca, Vec2 b, Color cb) {
  const Vec2 ab = b - a;
  // If both ends coincide, ab is zero and so is the projection; the floor then makes the amount 0
  // and ca is used everywhere, instead of 0 / 0.
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  return LinearPaint{a, ab, len2, ca, cb};
}

Paint radial(Vec2 c, float radius, Color inner, Color outer) {
  return RadialPaint{c, radius, inner, outer};
}

// ------------------------------------------------------------------ painting

void fill(Image& img, const Shape& s, const Paint& paint, float opacity) {
  // The kit's own paints are called directly; any other through its function.
  if (const auto* p = paint.target<SolidPaint>()) return fill_with(img, s, *p, opacity);
  if (const auto* p = paint.target<VerticalPaint>()) return fill_with(img, s, *p, opacity);
  if (const auto* p = paint.target<LinearPaint>()) return fill_with(img, s, *p, opacity);
  if (const auto* p = paint.target<RadialPaint>()) return fill_with(img, s, *p, opacity);
  // A kit paint missing from the tests above would still paint correctly here, at the cost of an
  // indirect call for each covered pixel.
  fill_with(img, s, paint, opacity);
}

void fill(Image& img, const Shape& s, Color c) {
  fill_with(img, s, SolidPaint{c}, 1.0f);
}

// The line is centred on the contour at distance offset, positive being outward. Width 4 with
// offset -2 covers distances -4 to 0, so it lies wholly inside the edge.
void outline(Image& img, const Shape& s, float width, Color c, float offset) {
  const float half = width * 0.5f;
  const PixelSpan px = span_of(s.bounds.grown(std::abs(offset) + half + 2), img);
  // Pixels further than half a pixel beyond the line's sides get no coverage, so distances need to
  // be exact only this far from its middle.
  const float reach = half + 0.5f + kDistanceSlack;
  each_distance(s, px, offset - reach, offset + reach, [&](int x, int y, Vec2, float sd) {
    const float d = std::abs(sd - offset) - half;
    const float cov = coverage_of(d);
    if (cov <= 0) return;
    blend_into(pixel_at(img, x, y), with_alpha(c, c.a * cov));
  });
}

void inner_rim(Image& img, const Shape& s, float width, Color c) {
  const PixelSpan px = span_of(s.bounds.grown(2), img);
  const float w = std::max(width, 1e-3f);
  each_distance(s, px, -(w * 1.001f + kDistanceSlack), 0.5f, [&](int x, int y, Vec2, float d) {
    const float cov = coverage_of(d);
    if (cov <= 0) return;
    const float t = std::clamp(-d / w, 0.0f, 1.0f);  // 0 at the edge, 1 inside
    // Squaring makes the rim drop quickly: with width 8, a pixel 4 deep has t = 0.5 and keeps a
    // quarter of the alpha. From depth 8 inward the alpha is 0 and blending leaves the pixel
    // alone.
    const float k = (1 - t) * (1 - t);
    blend_into(pixel_at(img, x, y), with_alpha(c, c.a * cov * k));
  });
}

// Visits the full w by h area from (0, 0) without regard to the shape's box. The result is row by
// row, bottom row first; a size of zero or less gives an empty vector.
std::vector<float> coverage(const Shape& s, int w, int h) {
  std::vector<float> out(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0.0f);
  if (w <= 0 || h <= 0) return out;
  each_distance(s, {0, 0, w, h}, -0.5f, 0.5f,
                [&](int x, int y, Vec2, float d) { out[size_t(y) * size_t(w) + size_t(x)] = coverage_of(d); });
  return out;
}

void blur(std::vector<float>& v, int w, int h, float radius) {
  // Three passes of a box blur come close to a Gaussian. Radius 10 gives r = 6 and a box of 13
  // samples; a radius below 0.85 rounds to 0 and leaves v untouched. v must hold w * h values.
  const int r = std::max(0, int(std::lround(radius / 1.7f)));
  if (r == 0 || w <= 0 || h <= 0) return;
  const float box = float(2 * r + 1);
  const size_t W = size_t(w);
  std::vector<float> line(W), sums(W), next(v.size());
  for (int n = 0; n < 3; ++n) {
    // Along the rows: a running box sum; samples beyond the ends count as 0 (the image is padded).
    for (int row = 0; row < h; ++row) {
      float* at = &v[size_t(row) * W];
      float sum = 0;
      for (int k = 0; k <= r && k < w; ++k) sum += at[k];
      for (int j = 0; j < w; ++j) {
        // Results go to a separate line because the running sum still has to subtract the original
        // samples up to r behind j. Writing in place would subtract blurred ones and let the sum
        // drift.
        line[size_t(j)] = sum / box;
        if (j + r + 1 < w) sum += at[j + r + 1];
        if (j - r >= 0) sum -= at[j - r];
      }
      std::memcpy(at, line.data(), W * sizeof(float));
    }
    // Down the columns: the same sum for every column at once, a row at a time.
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (int k = 0; k <= r && k < h; ++k)
      for (size_t col = 0; col < W; ++col) sums[col] += v[size_t(k) * W + col];
    for (int j = 0; j < h; ++j) {
      // The column pass writes to a second buffer for the same reason: rows already passed are
      // still needed unblurred. The swap at the end of the pass makes it the input of the next
      // one.
      float* out = &next[size_t(j) * W];
      for (size_t col = 0; col < W; ++col) out[col] = sums[col] / box;
      if (j + r + 1 < h) {
        const float* add = &v[size_t(j + r + 1) * W];
        for (size_t col = 0; col < W; ++col) sums[col] += add[col];
      }
      if (j - r >= 0) {
        const float* sub = &v[size_t(j - r) * W];
        for (size_t col = 0; col < W; ++col) sums[col] -= sub[col];
      }
    }
    v.swap(next);
  }
}

namespace {

// The blurred silhouette in a padded window round the shape, and where the window sits.
struct ShadowMask {
  std::vector<float> alpha;
  int x0 = 0, y0 = 0, w = 0, h = 0;  // the window, already offset
};

ShadowMask shadow_mask(const Shape& s, const ShadowStyle& style) {
  // Room for the blur to spread, since it can't write outside its window: blur 10 pads each side
  // by 17 pixels.
  const float pad = style.blur * 1.5f + 2;
  const Bounds b = s.bounds.grown(pad);
  ShadowMask m;
  const int x0 = int(std::floor(b.min.x)), y0 = int(std::floor(b.min.y));
  m.w = int(std::ceil(b.max.x)) - x0 + 1, m.h = int(std::ceil(b.max.y)) - y0 + 1;
  if (m.w <= 0 || m.h <= 0) return {};
  m.alpha.resize(size_t(m.w) * size_t(m.h));
  // The window is not clipped to any image and may start at negative coordinates, hence the
  // indices relative to x0 and y0. A shape off the canvas can still cast a shadow onto it.
  each_distance(s, {x0, y0, x0 + m.w, y0 + m.h}, -0.5f, 0.5f, [&](int x, int y, Vec2, float d) {
    m.alpha[size_t(y - y0) * size_t(m.w) + size_t(x - x0)] = coverage_of(d);
  });
  blur(m.alpha, m.w, m.h, style.blur);
  // The offset moves only the window, after blurring, and is rounded to whole pixels, so the mask
  // is never resampled.
  m.x0 = x0 + int(std::lround(style.offset.x)), m.y0 = y0 + int(std::lround(style.offset.y));
  return m;
}

// Lays the mask onto img, whose pixel (0, 0) is the canvas's `origin`.
void lay_shadow(Image& img, const ShadowMask& m, const ShadowStyle& style, glm::ivec2 origin) {
  const int ox = m.x0 - origin.x, oy = m.y0 - origin.y;
  // Keeps the mask columns that land on the image. With ox = -5, a mask 20 wide and an image 12
  // wide, columns 5 to 16 land on pixels 0 to 11.
  const int xa = std::max(0, -ox), xb = std::min(m.w, img.width - ox);
  const int ya = std::max(0, -oy), yb = std::min(m.h, img.height - oy);
  for (int y = ya; y < yb; ++y)
    for (int x = xa; x < xb; ++x) {
      const float a = m.alpha[size_t(y) * size_t(m.w) + size_t(x)] * style.opacity;
      if (a > 0.002f) blend_into(pixel_at(img, ox + x, oy + y), with_alpha(style.color, a));
    }
}

}  // namespace

void soft_shadow(Image& img, const Shape& s, const ShadowStyle& style) {
  // Rasterise the silhouette into a padded window around it, blur, then lay it down offset.
  lay_shadow(img, shadow_mask(s, style), style, {0, 0});
}

Image soft_shadow_layer(const Shape& s, const ShadowStyle& style, glm::ivec2& at) {
  const ShadowMask m = shadow_mask(s, style);
  // Passing the window's own corner as the origin cancels its position, so the whole mask fits the
  // layer from (0, 0). The caller draws the layer at this place, which may be negative.
  at = {m.x0, m.y0};
  Image layer(std::max(m.w, 0), std::max(m.h, 0));
  lay_shadow(layer, m, style, at);
  return layer;
}

void gloss(Image& img, const Shape& s, const GlossStyle& style) {
  const Vec2 size = s.bounds.size();
  const Vec2 lo = s.bounds.min;
  const float inset = std::min(size.x, size.y) * style.inset;
  const Shape inside = grow(s, -inset);
  // A flattened ellipse toward the top-left light, fading downward.
  const Vec2 c = lo + size * Vec2(0.40f, 0.76f);
  const Vec2 radii = size * Vec2(0.30f, 0.15f);
  const Shape spot = intersect(ellipse(c, radii), inside);
  // The gradient spans exactly the ellipse's height, so the spot is strongest at its top and
  // reaches zero alpha at its bottom.
  const float top = c.y + radii.y, bottom = c.y - radii.y;
  fill(img, spot, vertical(bottom, with_alpha(ink::white, 0.0f), top, with_alpha(ink::white, style.strength)));
  // A lit crescent along the upper-left edges: the shape less itself moved toward the lower right.
  // It follows any outline, so stars and hearts catch the light too.
  const float k = std::min(size.x, size.y) * 0.07f;
  // For a 100-pixel square with an inset of 5, k is 7: on the left, inside starts at 5 and the
  // moved copy at 3 + 7 = 10, leaving a lit strip 5 wide. On the right the copy reaches past
  // inside, so nothing is left there.
  const Shape crescent = subtract(inside, shifted(grow(s, -inset * 0.6f), Vec2(k, -k)));
  fill(img, crescent,
       linear(lo + Vec2(0, size.y), with_alpha(ink::white, style.strength * 0.55f), lo + Vec2(size.x, 0) * 0.7f,
              with_alpha(ink::white, 0.0f)));
  if (style.sparkle) {
    const float r = std::max(1.0f, std::min(size.x, size.y) * 0.045f);
    const Shape dot = intersect(circle(lo + size * Vec2(0.24f, 0.70f), r), inside);
    // The dot is a little brighter than the spot, with its alpha held to 1.
    fill(img, dot, with_alpha(ink::white, std::min(1.0f, style.strength + 0.25f)));
  }
}

void fill_vertical_gradient(Image& img, Gradient g) {
  for (int y = 0; y < img.height; ++y) {
    // Row 0 takes the bottom colour and the last row the top one. A picture one row high takes the
    // bottom colour, avoiding 0 / 0.
    const float t = img.height > 1 ? float(y) / float(img.height - 1) : 0.0f;
    const Color c = mix(g.bottom, g.top, t);
    const uint8_t px[4] = {Image::to_byte(c.r), Image::to_byte(c.g), Image::to_byte(c.b), Image::to_byte(c.a)};
    // Overwrites the pixels, alpha included, instead of blending; each row has one colour,
    // converted to bytes once.
    for (int x = 0; x < img.width; ++x) std::memcpy(pixel_at(img, x, y), px, 4);
  }
}

}  // namespace art
