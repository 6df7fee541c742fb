#include "art/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

float coverage_of(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// The pixel rectangle a bounds box touches, clipped to the image.
struct PixelSpan {
  int x0, y0, x1, y1;  // inclusive start, exclusive end
};
PixelSpan span_of(const Bounds& b, const Image& img) {
  return {std::max(0, int(std::floor(b.min.x))), std::max(0, int(std::floor(b.min.y))),
          std::min(img.width, int(std::ceil(b.max.x)) + 1), std::min(img.height, int(std::ceil(b.max.y)) + 1)};
}

Bounds bounds_of(const std::vector<Vec2>& pts) {
  Bounds b{Vec2(1e30f), Vec2(-1e30f)};
  for (Vec2 p : pts) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
  return b;
}

// Exact distance to a simple polygon, negative inside (even-odd).
float polygon_distance(const std::vector<Vec2>& v, Vec2 p) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<Vec2> ring_points(Vec2 c, int n, float rotation, const std::function<float(int)>& radius) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = glm::radians(rotation) + 2 * pi * float(i) / float(n);
    pts.push_back(c + radius(i) * Vec2(std::cos(a), std::sin(a)));
  }
  return pts;
}

}  // namespace

// ------------------------------------------------------------------ shapes

Shape circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return glm::length(p - c) - r; }, {c - Vec2(r), c + Vec2(r)}};
}

Shape ellipse(Vec2 c, Vec2 r) {
  // Scaled circle distance: exact on the axes, close enough near the edge for antialiasing.
  const float k = std::min(r.x, r.y);
  return {[c, r, k](Vec2 p) { return (glm::length((p - c) / r) - 1) * k; }, {c - r, c + r}};
}

Shape rounded_rect(Vec2 c, Vec2 half, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  return {[c, half, radius](Vec2 p) {
            const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          {c - half, c + half}};
}

Shape ring(Vec2 c, float r, float t) {
  return {[c, r, t](Vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; },
          {c - Vec2(r + t * 0.5f), c + Vec2(r + t * 0.5f)}};
}

Shape polygon(std::vector<Vec2> pts) {
  if (pts.size() < 3) return {[](Vec2) { return 1e9f; }, {}};
  const Bounds b = bounds_of(pts);
  return {[pts = std::move(pts)](Vec2 p) { return polygon_distance(pts, p); }, b};
}

Shape star(Vec2 c, float outer, float inner, int points, float rotation, float rounding) {
  points = std::max(points, 2);
  // Rounding grows a smaller star back out, so the tips keep their reach.
  const float shrink = rounding * 1.6f;
  auto pts = ring_points(c, points * 2, rotation,
                         [&](int i) { return std::max(1.0f, (i % 2 == 0 ? outer : inner) - shrink); });
  return grow(polygon(std::move(pts)), rounding);
}

Shape regular_polygon(Vec2 c, float radius, int sides, float rotation, float rounding) {
  sides = std::max(sides, 3);
  auto pts = ring_points(c, sides, rotation, [&](int) { return std::max(1.0f, radius - rounding); });
  return grow(polygon(std::move(pts)), rounding);
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  return {[a, b, r](Vec2 p) {
            const Vec2 pa = p - a, ba = b - a;
            const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - r;
          },
          {glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r)}};
}

Shape heart(Vec2 c, float size) {
  // Two round lobes on top of a rounded point, united.
  const float r = size * 0.3f;
  Shape left = circle(c + Vec2(-size * 0.24f, size * 0.14f), r);
  Shape right = circle(c + Vec2(size * 0.24f, size * 0.14f), r);
  Shape tip = grow(polygon({c + Vec2(-size * 0.47f, size * 0.06f), c + Vec2(0, -size * 0.44f),
                            c + Vec2(size * 0.47f, size * 0.06f), c + Vec2(0, size * 0.2f)}),
                   size * 0.04f);
  return unite(unite(left, right), tip);
}

// ------------------------------------------------------------------ combinations

Shape grow(Shape s, float px) {
  const Bounds b = s.bounds.grown(std::max(px, 0.0f));
  return {[d = std::move(s.distance), px](Vec2 p) { return d(p) - px; }, b};
}

Shape shifted(Shape s, Vec2 by) {
  return {[d = std::move(s.distance), by](Vec2 p) { return d(p - by); }, {s.bounds.min + by, s.bounds.max + by}};
}

Shape unite(Shape a, Shape b) {
  const Bounds bb{glm::min(a.bounds.min, b.bounds.min), glm::max(a.bounds.max, b.bounds.max)};
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::min(da(p), db(p)); }, bb};
}

Shape intersect(Shape a, Shape b) {
  const Bounds bb{glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)};
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), db(p)); }, bb};
}

Shape subtract(Shape a, Shape b) {
  const Bounds bb = a.bounds;
  return {[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p) { return std::max(da(p), -db(p)); }, bb};
}

// ------------------------------------------------------------------ paints

Paint solid(Color c) {
  return [c](Vec2) { return c; };
}

Paint vertical(float y0, Color bottom, float y1, Color top) {
  return [=](Vec2 p) { return mix(bottom, top, y1 != y0 ? (p.y - y0) / (y1 - y0) : 0.0f); };
}

Paint linear(Vec2 a, Color ca, Vec2 b, Color cb) {
  const Vec2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  return [=](Vec2 p) { return mix(ca, cb, glm::dot(p - a, ab) / len2); };
}

Paint radial(Vec2 c, float radius, Color inner, Color outer) {
  return [=](Vec2 p) {
    const float t = glm::length(p - c) / std::max(radius, 1e-3f);
    return mix(inner, outer, t * t * (3 - 2 * std::min(t, 1.0f)));  // smooth falloff
  };
}

// ------------------------------------------------------------------ painting

void fill(Image& img, const Shape& s, const Paint& paint, float opacity) {
  const PixelSpan px = span_of(s.bounds.grown(2), img);
  for (int y = px.y0; y < px.y1; ++y)
    for (int x = px.x0; x < px.x1; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float cov = coverage_of(s(p));
      if (cov <= 0) continue;
      Color c = paint(p);
      c.a *= cov * opacity;
      img.blend(x, y, c);
    }
}

void fill(Image& img, const Shape& s, Color c) {
  fill(img, s, solid(c));
}

void outline(Image& img, const Shape& s, float width, Color c, float offset) {
  const float half = width * 0.5f;
  const PixelSpan px = span_of(s.bounds.grown(std::abs(offset) + half + 2), img);
  for (int y = px.y0; y < px.y1; ++y)
    for (int x = px.x0; x < px.x1; ++x) {
      const float d = std::abs(s(Vec2(float(x) + 0.5f, float(y) + 0.5f)) - offset) - half;
      const float cov = coverage_of(d);
      if (cov <= 0) continue;
      img.blend(x, y, with_alpha(c, c.a * cov));
    }
}

void inner_rim(Image& img, const Shape& s, float width, Color c) {
  const PixelSpan px = span_of(s.bounds.grown(2), img);
  for (int y = px.y0; y < px.y1; ++y)
    for (int x = px.x0; x < px.x1; ++x) {
      const float d = s(Vec2(float(x) + 0.5f, float(y) + 0.5f));
      const float cov = coverage_of(d);
      if (cov <= 0) continue;
      const float t = std::clamp(-d / std::max(width, 1e-3f), 0.0f, 1.0f);  // 0 at the edge, 1 inside
      const float k = (1 - t) * (1 - t);
      img.blend(x, y, with_alpha(c, c.a * cov * k));
    }
}

std::vector<float> coverage(const Shape& s, int w, int h) {
  std::vector<float> out(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = coverage_of(s(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
  return out;
}

void blur(std::vector<float>& v, int w, int h, float radius) {
  const int r = std::max(0, int(std::lround(radius / 1.7f)));
  if (r == 0 || w <= 0 || h <= 0) return;
  std::vector<float> line(size_t(std::max(w, h)));
  auto pass = [&](int count, int length, auto at) {
    for (int i = 0; i < count; ++i) {
      // A running box sum; samples beyond the ends count as 0 (the image is padded).
      float sum = 0;
      for (int k = 0; k <= r && k < length; ++k) sum += at(i, k);
      for (int j = 0; j < length; ++j) {
        line[size_t(j)] = sum / float(2 * r + 1);
        if (j + r + 1 < length) sum += at(i, j + r + 1);
        if (j - r >= 0) sum -= at(i, j - r);
      }
      for (int j = 0; j < length; ++j) at(i, j) = line[size_t(j)];
    }
  };
  for (int n = 0; n < 3; ++n) {
    pass(h, w, [&](int row, int x) -> float& { return v[size_t(row) * size_t(w) + size_t(x)]; });
    pass(w, h, [&](int col, int y) -> float& { return v[size_t(y) * size_t(w) + size_t(col)]; });
  }
}

void soft_shadow(Image& img, const Shape& s, const ShadowStyle& style) {
  // Rasterise the silhouette into a padded window around it, blur, then lay it down offset.
  const float pad = style.blur * 1.5f + 2;
  const Bounds b = s.bounds.grown(pad);
  const int x0 = int(std::floor(b.min.x)), y0 = int(std::floor(b.min.y));
  const int w = int(std::ceil(b.max.x)) - x0 + 1, h = int(std::ceil(b.max.y)) - y0 + 1;
  if (w <= 0 || h <= 0) return;
  std::vector<float> mask(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      mask[size_t(y) * size_t(w) + size_t(x)] = coverage_of(s(Vec2(float(x0 + x) + 0.5f, float(y0 + y) + 0.5f)));
  blur(mask, w, h, style.blur);
  const int dx = int(std::lround(style.offset.x)), dy = int(std::lround(style.offset.y));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float a = mask[size_t(y) * size_t(w) + size_t(x)] * style.opacity;
      if (a > 0.002f) img.blend(x0 + x + dx, y0 + y + dy, with_alpha(style.color, a));
    }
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
  const float top = c.y + radii.y, bottom = c.y - radii.y;
  fill(img, spot, vertical(bottom, with_alpha(ink::white, 0.0f), top, with_alpha(ink::white, style.strength)));
  // A lit crescent along the upper-left edges: the shape less itself moved toward the lower right.
  // It follows any outline, so stars and hearts catch the light too.
  const float k = std::min(size.x, size.y) * 0.07f;
  const Shape crescent = subtract(inside, shifted(grow(s, -inset * 0.6f), Vec2(k, -k)));
  fill(img, crescent, linear(lo + Vec2(0, size.y), with_alpha(ink::white, style.strength * 0.55f),
                             lo + Vec2(size.x, 0) * 0.7f, with_alpha(ink::white, 0.0f)));
  if (style.sparkle) {
    const float r = std::max(1.0f, std::min(size.x, size.y) * 0.045f);
    const Shape dot = intersect(circle(lo + size * Vec2(0.24f, 0.70f), r), inside);
    fill(img, dot, with_alpha(ink::white, std::min(1.0f, style.strength + 0.25f)));
  }
}

void fill_vertical_gradient(Image& img, Gradient g) {
  for (int y = 0; y < img.height; ++y) {
    const float t = img.height > 1 ? float(y) / float(img.height - 1) : 0.0f;
    const Color c = mix(g.bottom, g.top, t);
    for (int x = 0; x < img.width; ++x) img.set(x, y, c);
  }
}

}  // namespace art
