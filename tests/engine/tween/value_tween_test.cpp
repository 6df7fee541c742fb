/*
 * Checks tweens that work on plain variables through callbacks: a getter, where there is one,
 * gives the start, and a setter receives the values as the clock is stepped. The locals are
 * captured by reference, so they must outlive the run calls. Expected values come from the time
 * left after any delay.
 */
#include "tests/engine/tween/tween_fixture.h"

namespace engine::test {
namespace {

using ValueTweens = TweenTest;

TEST_F(ValueTweens, GetterSetterTweensReachTheirEnds) {
  float f = 2;
  Vec2 v2(0);
  Vec3 v3(1);
  Vec4 colour(1);
  std::vector<float> seen;
  tw.to_float([&] { return f; }, [&](float x) { f = x; }, -3, 1).set_ease(Ease::InOutBack);
  tw.to_vec2([&] { return v2; }, [&](const Vec2& x) { v2 = x; }, {4, 5}, 1);
  tw.to_vec3([&] { return v3; }, [&](const Vec3& x) { v3 = x; }, {0, 2, 4}, 1);
  tw.to_color([&] { return colour; }, [&](const Vec4& x) { colour = x; }, {1, 0, 0, 0.5f}, 1);
  tw.value(10, 20, 1, [&](float x) { seen.push_back(x); }).set_ease(Ease::Linear);
  run(1.1f);
  EXPECT_FLOAT_EQ(f, -3);
  EXPECT_EQ(v2, Vec2(4, 5));
  expect_vec(v3, {0, 2, 4}, 0);
  EXPECT_EQ(colour, Vec4(1, 0, 0, 0.5f));
  // Eleven frames pass but the one-second tween reports ten times, with nothing at creation or
  // after its end. The fifth value is 10 + 10 * 0.5 = 15.
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_NEAR(seen[4], 15, 1e-3f);
  EXPECT_FLOAT_EQ(seen.back(), 20);
}

TEST_F(ValueTweens, GetterIsReadWhenTheDelayEnds) {
  float f = 2;
  tw.to_float([&] { return f; }, [&](float x) { f = x; }, 10, 1).set_ease(Ease::Linear).set_delay(0.3f);
  run(0.1f);
  f = 4;
  run(0.7f);
  // Of the 0.8 s run, 0.3 went to the delay, so the tween is halfway from 4 to 10. A start read at
  // creation would give 6 instead.
  EXPECT_NEAR(f, 7, 1e-3f);
}

// A fade changes only the alpha and reads the colour every frame, so a tint
// applied meanwhile survives it.
TEST_F(ValueTweens, FadeTouchesOnlyAlpha) {
  Vec4 colour(1, 1, 1, 1);
  tw.fade([&] { return colour; }, [&](const Vec4& c) { colour = c; }, 0, 1).set_ease(Ease::Linear);
  run(0.5f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
  colour.r = 0.25f;
  run(0.6f);
  EXPECT_EQ(colour, Vec4(0.25f, 1, 1, 0));
}

TEST_F(ValueTweens, DelayedCallFiresOnceAfterItsDelay) {
  int calls = 0;
  tw.delayed_call(0.5f, [&] { ++calls; });
  run(0.4f);
  EXPECT_EQ(calls, 0);
  // The total of 1.4 s covers the delay more than twice, so a repeating call would show.
  run(1.0f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine::test
