// Fitting the portrait game screen into windows of any shape.
#include <gtest/gtest.h>

#include "engine/platform/letterbox.h"

namespace engine {
namespace {

TEST(Letterbox, KeepsThePortraitAspectWithBarsOnTheSpareSides) {
  struct Case {
    int w, h;
    int x, y, width, height;
  } cases[] = {
      {540, 960, 0, 0, 540, 960},      // exact
      {1000, 960, 230, 0, 540, 960},   // wide: bars left and right
      {540, 1200, 0, 120, 540, 960},   // tall: bars top and bottom
      {1080, 1920, 0, 0, 1080, 1920},
  };
  for (const Case& c : cases) {
    const Letterbox l = Letterbox::fit(c.w, c.h, 1080, 1920);
    EXPECT_EQ(l.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(l.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(l.width, c.width) << c.w << "x" << c.h;
    EXPECT_EQ(l.height, c.height) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, WindowPointsMapToTheReferenceScreenWithYUp) {
  const Letterbox l = Letterbox::fit(1000, 960, 1080, 1920);  // 230 px bars left and right
  const Vec2 top_left = l.window_to_screen({230, 0});
  EXPECT_FLOAT_EQ(top_left.x, 0);
  EXPECT_FLOAT_EQ(top_left.y, 1920);
  const Vec2 centre = l.window_to_screen({500, 480});
  EXPECT_FLOAT_EQ(centre.x, 540);
  EXPECT_FLOAT_EQ(centre.y, 960);
  // Points on the bars stick to the edge of the game area.
  EXPECT_FLOAT_EQ(l.window_to_screen({10, 959}).x, 0);
  const Vec2 back = l.screen_to_window(l.window_to_screen({700, 300}));
  EXPECT_NEAR(back.x, 700, 1e-3f);
  EXPECT_NEAR(back.y, 300, 1e-3f);
}

}  // namespace
}  // namespace engine
