/*
 * Checks the easing functions as plain maths, with no engine or tween involved. Every listed curve
 * must start at 0, end at 1 and hold those values outside that range, while values in between are
 * compared with worked numbers. Back and elastic curves may leave the 0 to 1 range on the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace engine {
namespace {

// Kept by hand: a new curve is covered by the end-point test once it is added here.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad,  Ease::InSine,    Ease::OutSine,
                         Ease::InOutSine, Ease::InBack,  Ease::OutBack,   Ease::InOutBack,  Ease::OutElastic, Ease::OutBounce};

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsOutside) {
  for (Ease e : kAll) {
    SCOPED_TRACE(int(e));
    EXPECT_FLOAT_EQ(ease(e, 0), 0);
    EXPECT_FLOAT_EQ(ease(e, 1), 1);
    EXPECT_FLOAT_EQ(ease(e, -0.5f), 0);
    EXPECT_FLOAT_EQ(ease(e, 1.5f), 1);
  }
}

struct Point {
  Ease ease;
  float t;
  float want;
};

// In and Out forms mirror each other, so InBack at 0.5 is 1 - 1.0876975 = -0.0876975.
TEST(Ease, KnownValues) {
  const Point points[] = {
      {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},  {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::OutElastic, 0.1f, 1.25f},     {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.25f, 0.4726563f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.9f, 0.988125f},
  };
  for (const Point& p : points) EXPECT_NEAR(ease(p.ease, p.t), p.want, 1e-5f) << "ease " << int(p.ease) << " at " << p.t;
}

// The classic overshoot constant is chosen so Back curves pass their end by 10 %.
TEST(Ease, BackOvershootsByTenPercent) {
  // The peak may fall between two of the 1001 samples, hence the loose tolerance.
  float high = 0, low = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float t = float(i) / 1000;
    high = std::max(high, ease(Ease::OutBack, t));
    low = std::min(low, ease(Ease::InBack, t));
  }
  EXPECT_NEAR(high, 1.1f, 1e-3f);
  EXPECT_NEAR(low, -0.1f, 1e-3f);
}

}  // namespace
}  // namespace engine
