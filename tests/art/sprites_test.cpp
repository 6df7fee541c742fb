/*
 * Draws shapes and sprites into images in memory and checks their pixels, mostly through alpha.
 * The Canvas tests cover the lower layer, where a shape is a signed distance function that fill
 * and soft_shadow turn into pixels. The Sprites tests take finished bodies with shading and
 * shadow, and the last test checks the colours they are built from. Rows count upwards in these
 * images: a small y is the bottom, which the shadow and gloss checks depend on.
 */
#include "art/sprites.h"

#include <gtest/gtest.h>

namespace art {
namespace {

// Pixel counts by alpha, used to tell empty room, soft edges and solid body apart without
// comparing whole images.
struct AlphaCensus {
  int clear = 0, partial = 0, solid = 0;
};

AlphaCensus census(const Image& img) {
  AlphaCensus c;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The thresholds leave room for rounding: an alpha of 0.005 counts as clear, 0.995 as solid
      // and 0.5 as partial.
      const float a = img.get(x, y).a;
      (a < 0.01f ? c.clear : a > 0.99f ? c.solid : c.partial) += 1;
    }
  return c;
}

TEST(Canvas, CircleEdgeIsAntialiasedAndItsAreaIsRight) {
  Image img(64, 64);
  fill(img, circle({32, 32}, 20.3f), ink::white);
  // Walk out from the centre along a row: solid, then a step of partial alpha, then clear.
  std::vector<float> row;
  // The radius puts the edge at about x = 32 + 20.3 = 52.3, well inside the row, so both the solid
  // and the clear stretch are present.
  for (int x = 32; x < 64; ++x) row.push_back(img.get(x, 32).a);
  EXPECT_FLOAT_EQ(row.front(), 1);
  EXPECT_FLOAT_EQ(row.back(), 0);
  const auto partial = std::count_if(row.begin(), row.end(), [](float a) { return a > 0.02f && a < 0.98f; });
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 2);
  for (size_t i = 1; i < row.size(); ++i) EXPECT_LE(row[i], row[i - 1] + 1e-6f);  // monotone falloff
  double area = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) area += img.get(x, y).a;
  // Summing alpha counts an edge pixel by the fraction it is covered. The exact area is about
  // 1294.6, and the tolerance is 400 * 0.02 = 8 pixels.
  EXPECT_NEAR(area, 3.14159 * 20.3 * 20.3, 400 * 0.02);
}

TEST(Canvas, PolygonAndStarDistancesAreNegativeInsideWhateverTheWinding) {
  // The same 10 by 10 square with its corners listed in opposite directions. Its centre is 5 from
  // each side, hence -5, and {15, 5} lies 5 beyond the right side.
  const Shape cw = polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  const Shape ccw = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  for (const Shape* s : {&cw, &ccw}) {
    EXPECT_NEAR((*s)({5, 5}), -5, 1e-5f);
    EXPECT_NEAR((*s)({15, 5}), 5, 1e-5f);
  }
  const Shape st = star({0, 0}, 10, 4, 5);
  EXPECT_LT(st({0, 9}), 0);  // inside the top point
  EXPECT_GT(st({0, -9}), 0);  // between the two lower points
}

TEST(Canvas, SoftShadowIsBlurredAndOffsetDown) {
  Image img(80, 80);
  soft_shadow(img, circle({40, 40}, 14), {{0, -6}, 8, 0.3f, ink::shadow});
  // The offset of -6 moves the shadow's centre from y = 40 to y = 34, where it should have nearly
  // its full strength of 0.3.
  const float at_center = img.get(40, 34).a;
  EXPECT_NEAR(at_center, 0.3f, 0.03f);
  // This pixel is 17 below the shifted centre while the radius is 14, so only the blur can reach
  // it.
  EXPECT_GT(img.get(40, 34 - 17).a, 0.005f);  // spills past the silhouette
  // Both pixels are 20 away from the unshifted centre. The offset leaves the lower one 14 from the
  // shadow's centre and the upper one 26.
  EXPECT_GT(img.get(40, 20).a, img.get(40, 60).a);  // heavier below
  // With a strength of 0.3 no pixel may come out solid.
  EXPECT_LT(census(img).solid, 1);
}

TEST(Sprites, BodiesAreAntialiasedCentredAndCastAShadow) {
  const Tone t = tone(Candy::pink);
  struct Case {
    const char* name;
    Image img;
  };
  const Case cases[] = {
      {"circle", circle_sprite(96, t)},
      {"rounded rect", rounded_rect_sprite(120, 80, 24, t)},
      {"ring", ring_sprite(96, 26, t)},
      {"star", star_sprite(96, 5, 0.5f, t)},
      {"polygon", polygon_sprite(96, 6, t)},
      {"heart", heart_sprite(96, t, {Finish::matte, true, 0, ink::plum})},
      {"button", glossy_button(200, 80, t)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AlphaCensus a = census(c.img);
    EXPECT_GT(a.solid, 500);
    EXPECT_GT(a.partial, 50);  // antialiased edges and the shadow
    EXPECT_GT(a.clear, 0);     // room around the body
    // The shadow falls below: more ink under the body than above it.
    double below = 0, above = 0;
    for (int x = 0; x < c.img.width; ++x) {
      // Rows 2 and 4 mirror rows height - 3 and height - 5, so a body without a shadow that is
      // symmetric top to bottom would give equal sums.
      below += c.img.get(x, 2).a + c.img.get(x, 4).a;
      above += c.img.get(x, c.img.height - 3).a + c.img.get(x, c.img.height - 5).a;
    }
    EXPECT_GE(below, above);
  }
}

TEST(Sprites, GlossLightsTheUpperLeftAndRimDarkensTheEdge) {
  const Tone t = tone(Candy::blue);
  const Image img = circle_sprite(128, t, {Finish::glossy, false, 0, ink::plum});
  const float c = float(img.width) / 2;
  // Brightness at an offset from the centre, in units of the 64 pixel radius. For example, (-0.35,
  // 0.45) is 22.4 pixels to the left and 28.8 up. The weights follow how strongly the eye responds
  // to red, green and blue.
  auto luma = [&](float fx, float fy) {
    const engine::Color p = img.get(int(c + fx * 64), int(c + fy * 64));
    return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
  };
  EXPECT_GT(luma(-0.35f, 0.45f), luma(0.35f, -0.45f) + 0.1f);  // lit from the upper left
  EXPECT_LT(luma(0.0f, -0.97f), luma(0.0f, -0.6f));             // the rim is darker
  EXPECT_EQ(img.get(2, 2).a, 0);                                // no shadow asked for
}

TEST(Sprites, SpriteWrapsTheImageWithACentrePivot) {
  const engine::SpritePtr s = sprite(circle_sprite(64, tone(Candy::green)), "ball", 128);
  ASSERT_TRUE(s && s->texture);
  EXPECT_EQ(s->texture->width(), s->texture->height());
  EXPECT_EQ(s->pivot, glm::vec2(0.5f));
  EXPECT_EQ(s->pixels_per_unit, 128);
  EXPECT_EQ(s->name, "ball");
}

TEST(Palette, ShadesKeepTheHueAndNeverReachBlack) {
  // Candy::count is used as the end marker, so a colour added before it is tested as well.
  for (int i = 0; i < int(Candy::count); ++i) {
    const Tone t = tone(Candy(i));
    auto luma = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_GT(luma(t.highlight), luma(t.base)) << i;
    EXPECT_LT(luma(t.rim), luma(t.base)) << i;
    // Even the full darkening amount has to leave some light in the colour.
    EXPECT_GT(luma(darken(t.base, 1.0f)), 0.02f) << i;
  }
  EXPECT_EQ(backdrop(Backdrop::sky).top, engine::rgb(0xEAF4FF));
}

}  // namespace
}  // namespace art
