// Painting evaluates shapes a stretch of a row at a time and skips the work
// that cannot change a pixel; every picture must still be the one the plain
// per-pixel definitions give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/canvas.h"

namespace art {
namespace {

float cover(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// The painters as plainly defined: the shape's distance asked at every pixel
// centre within `reach` of its bounds.
template <class Alpha>
Image plainly(const Shape& s, Color c, float reach, Alpha alpha) {
  Image img(96, 80, with_alpha(ink::slate, 0.5f));
  const Bounds b = s.bounds.grown(reach);
  for (int y = std::max(0, int(std::floor(b.min.y))); y < std::min(img.height, int(std::ceil(b.max.y)) + 1); ++y)
    for (int x = std::max(0, int(std::floor(b.min.x))); x < std::min(img.width, int(std::ceil(b.max.x)) + 1); ++x) {
      const float a = alpha(s(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
      if (a > 0) img.blend(x, y, with_alpha(c, c.a * a));
    }
  return img;
}

struct ShapeCase {
  std::string name;
  Shape shape;
};

std::vector<ShapeCase> shapes() {
  std::vector<Vec2> wobbly;
  for (int i = 0; i < 72; ++i) {
    const float a = 6.2831853f * float(i) / 72.0f;
    wobbly.push_back(Vec2(48, 40) + (30 + 3 * std::sin(5 * a)) * Vec2(std::cos(a), std::sin(a)));
  }
  const Shape plain_function({[](Vec2 p) { return glm::length(p - Vec2(30, 30)) - 17; }, {Vec2(13), Vec2(47)}});
  return {
      {"wobbly polygon", polygon(wobbly)},
      {"rounded star", star({48, 40}, 34, 14, 5, 90, 3)},
      {"union of grown and shifted",
       unite(grow(ellipse({30, 40}, {20, 9}), 2), shifted(capsule({50, 10}, {80, 60}, 6), {2, -3}))},
      {"intersection", intersect(ring({48, 40}, 26, 10), rounded_rect({60, 52}, {30, 20}, 8))},
      {"subtraction", subtract(heart({48, 40}, 70), circle({40, 46}, 12))},
      {"scaled", scaled(regular_polygon({0, 0}, 1, 6, 90, 0.1f), {48, 40}, 33)},
      {"filleted union", smooth_unite(circle({34, 40}, 16), rounded_rect({64, 40}, {14, 22}, 4), 9)},
      {"kit shape over a plain function", subtract(grow(plain_function, 3), circle({30, 30}, 5))},
  };
}

TEST(CanvasRows, PaintersGiveThePicturesOfTheirPlainDefinitions) {
  const Color c = with_alpha(tone(Candy::pink).base, 0.8f);
  for (const ShapeCase& k : shapes()) {
    SCOPED_TRACE(k.name);
    Image filled(96, 80, with_alpha(ink::slate, 0.5f));
    fill(filled, k.shape, c);
    EXPECT_EQ(filled.rgba, plainly(k.shape, c, 2, cover).rgba) << "fill";

    Image ringed(96, 80, with_alpha(ink::slate, 0.5f));
    outline(ringed, k.shape, 3, c, -1.5f);
    EXPECT_EQ(ringed.rgba, plainly(k.shape, c, 5, [](float d) { return cover(std::abs(d + 1.5f) - 1.5f); }).rgba)
        << "outline";

    Image rimmed(96, 80, with_alpha(ink::slate, 0.5f));
    inner_rim(rimmed, k.shape, 5, c);
    EXPECT_EQ(rimmed.rgba, plainly(k.shape, c, 2,
                                   [](float d) {
                                     const float t = std::clamp(-d / 5.0f, 0.0f, 1.0f);
                                     return cover(d) * (1 - t) * (1 - t);
                                   })
                               .rgba)
        << "inner rim";

    // Rows longer than one stretch give what each point gives.
    std::vector<float> xs, d(200);
    for (int i = 0; i < 200; ++i) xs.push_back(-20.0f + float(i) * 0.7f);
    row_distances(k.shape, xs.data(), 37.25f, 200, d.data());
    for (int i = 0; i < 200; ++i)
      ASSERT_EQ(d[size_t(i)], k.shape(Vec2(xs[size_t(i)], 37.25f))) << "at x " << xs[size_t(i)];
  }
}

TEST(CanvasRows, ScaledAndFilletedShapesMeasureWhatTheySay) {
  const Shape hex = scaled(circle({0, 0}, 1), {10, 20}, 4);
  EXPECT_FLOAT_EQ(hex({10, 20}), -4);
  EXPECT_FLOAT_EQ(hex({18, 20}), 4);
  EXPECT_FLOAT_EQ(hex.bounds.min.x, 6);
  // The fillet fills the notch between two discs, and leaves them alone far from it.
  const Shape a = circle({0, 0}, 10), b = circle({24, 0}, 10);
  const Shape soft = smooth_unite(a, b, 6), hard = unite(a, b);
  EXPECT_LT(soft({12, 0}), hard({12, 0}));
  EXPECT_FLOAT_EQ(soft({-10, 0}), hard({-10, 0}));
  EXPECT_FLOAT_EQ(smooth_unite(a, b, 0)({12, 0}), hard({12, 0}));
}

}  // namespace
}  // namespace art
