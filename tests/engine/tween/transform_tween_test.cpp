/*
 * Runs position, rotation and scale tweens on real objects and compares the resulting transforms.
 * Each test starts a tween, steps the clock and checks the state midway or after the end. Start
 * values are read when the delay is over, not when the tween is made, and several tests move the
 * object in between to prove it. Linear easing is set where a midway value is worked out by hand.
 */
#include <functional>

#include "tests/engine/tween/tween_fixture.h"

namespace engine::test {
namespace {

using TransformTweens = TweenTest;

// Each transform tween ends exactly on its target, whatever the ease.
TEST_F(TransformTweens, EndValues) {
  struct Case {
    const char* name;
    std::function<TweenHandle(Tweens&, Object*)> start;
    std::function<void(Object*)> check;
  };
  // Each case gets a fresh object at (-1, -1, -1), so a position that was never written cannot
  // pass. The elastic and back eases overshoot on the way and still have to land exactly. 400
  // degrees ends as the same orientation as 40.
  const Case cases[] = {
      {"move", [](Tweens& t, Object* x) { return t.move(x, {1, 2, 3}, 1); },
       [](Object* x) { expect_vec(x->transform().position(), {1, 2, 3}); }},
      {"scale", [](Tweens& t, Object* x) { return t.scale(x, 2.0f, 1); },
       [](Object* x) { expect_vec(x->transform().local_scale(), {2, 2, 2}); }},
      {"scale vector", [](Tweens& t, Object* x) { return t.scale(x, Vec3(1, 0, 3), 1).set_ease(Ease::OutElastic); },
       [](Object* x) { expect_vec(x->transform().local_scale(), {1, 0, 3}); }},
      {"rotate", [](Tweens& t, Object* x) { return t.rotate(x, {0, 90, 0}, 1); },
       [](Object* x) { expect_rotation(x->transform().rotation(), quat_from_euler({0, 90, 0})); }},
      {"rotate to orientation", [](Tweens& t, Object* x) { return t.rotate(x, angle_axis(120, {1, 1, 0}), 1); },
       [](Object* x) { expect_rotation(x->transform().rotation(), angle_axis(120, {1, 1, 0})); }},
      {"rotate beyond 360", [](Tweens& t, Object* x) { return t.rotate(x, {30, 400, 0}, 1, RotateMode::beyond360); },
       [](Object* x) { expect_rotation(x->transform().rotation(), quat_from_euler({30, 40, 0})); }},
      {"jump", [](Tweens& t, Object* x) { return t.jump(x, {4, 1, 0}, 2, 3, 1).set_ease(Ease::OutBack); },
       [](Object* x) { expect_vec(x->transform().position(), {4, 1, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* x = e.create(c.name);
    x->transform().set_position({-1, -1, -1});
    TweenHandle h = c.start(tw, x);
    // Checked at 0.5 s and 1.1 s, on either side of the 1 s duration.
    run(0.5f);
    EXPECT_TRUE(h.is_active());
    run(0.6f);
    EXPECT_FALSE(h.is_active());
    c.check(x);
  }
}

TEST_F(TransformTweens, LinearMoveIsHalfwayAtHalfTime) {
  tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear);
  run(0.5f);
  expect_vec(pos(), {5, 0, 0});
}

TEST_F(TransformTweens, LocalAndWorldMovesUnderAMovedParent) {
  Object* parent = e.create("parent");
  parent->transform().set_position({100, 0, 0});
  Object* a = e.create("a", &parent->transform());
  Object* b = e.create("b", &parent->transform());
  // Both tweens get the same target, but it is read in different spaces: local 1 under a parent at
  // 100 is world 101, while world 1 is local -99.
  tw.local_move(a, {1, 0, 0}, 1);
  tw.move(b, {1, 0, 0}, 1);
  run(1.1f);
  expect_vec(a->transform().position(), {101, 0, 0});
  expect_vec(b->transform().position(), {1, 0, 0});
  expect_vec(b->transform().local_position(), {-99, 0, 0});
}

// Single-axis tweens touch only their axis, so two of them on one object combine.
TEST_F(TransformTweens, AxisMovesCombine) {
  // The tweens overlap for 0.5 s. Had either written the whole vector, it would have undone the
  // other's axis; z stays 3.
  o->transform().set_position({1, 2, 3});
  tw.move_x(o, 5, 1);
  tw.move_y(o, 7, 0.5f);
  run(1.1f);
  expect_vec(pos(), {5, 7, 3});
  Object* child = e.create("child", &o->transform());
  tw.local_move_z(child, -4, 0.3f);
  run(0.5f);
  expect_vec(child->transform().local_position(), {0, 0, -4});
}

// Rotating 720 degrees around y spins twice: angles are interpolated, not orientations.
TEST_F(TransformTweens, RotateBeyond360SpinsTheFullAngle) {
  tw.local_rotate(o, {0, 720, 0}, 1, RotateMode::beyond360).set_ease(Ease::Linear);
  // Each of the 20 steps turns 720 / 20 = 36 degrees. The angle read back wraps, so a drop of more
  // than 180 counts as a step across the wrap: -324 + 360 = 36. Summing the steps tells two full
  // turns from none, which the final orientation cannot.
  float turned = 0, last = 0;
  for (int i = 0; i < 20; ++i) {
    e.step(0.05f);
    const float y = o->transform().local_euler_angles().y;
    float d = y - last;
    if (d < -180) d += 360;
    turned += d;
    last = y;
    if (i == 4) expect_rotation(o->transform().local_rotation(), quat_from_euler({0, 180, 0}));
  }
  EXPECT_NEAR(turned, 720, 0.5f);
  // The fast mode takes the shortest way to the same orientation: it does not turn at all.
  Object* fast = e.create("fast");
  tw.local_rotate(fast, {0, 720, 0}, 1).set_ease(Ease::Linear);
  run(0.3f);
  expect_rotation(fast->transform().local_rotation(), Quat(1, 0, 0, 0));
}

TEST_F(TransformTweens, JumpPeaksAtTheMiddleOfEachHop) {
  // One hop of height 2 peaks at half time, with x halfway at 2.
  tw.jump(o, {4, 0, 0}, 2, 1, 1).set_ease(Ease::Linear);
  run(0.5f);
  expect_vec(pos(), {2, 2, 0});
  Object* twice = e.create("twice");
  tw.jump(twice, {0, 6, 0}, 1, 2, 1).set_ease(Ease::Linear);
  // Five steps of 0.05 s reach 0.25 s, the middle of the first of two hops.
  run(0.25f, 0.05f);
  expect_vec(twice->transform().position(), {0, 1.5f + 1, 0});  // a quarter of the climb plus a full hop
  run(0.25f, 0.05f);
  expect_vec(twice->transform().position(), {0, 3, 0});  // between hops
}

TEST_F(TransformTweens, ShakeStaysWithinStrengthAndComesBack) {
  o->transform().set_position({3, 4, 5});
  tw.shake_position(o, 1, 0.5f, 20);
  // Largest offset during the first 0.3 s against the largest in the rest; comparing them shows
  // the fade without knowing the shake's exact path.
  float early = 0, late = 0;
  for (int i = 0; i < 100; ++i) {
    e.step(0.01f);
    const Vec3 off = pos() - Vec3(3, 4, 5);
    EXPECT_LE(glm::length(off), 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(off.z, 0);  // a single strength shakes in the plane
    (i < 30 ? early : late) = std::max(i < 30 ? early : late, glm::length(off));
  }
  EXPECT_GT(early, 0.2f);
  EXPECT_LT(late, early);  // fading out
  expect_vec(pos(), {3, 4, 5}, 1e-5f);
}

TEST_F(TransformTweens, StartValueIsReadWhenTheDelayEnds) {
  tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear).set_delay(0.5f);
  run(0.3f);
  expect_vec(pos(), {0, 0, 0});
  // Moved while the delay still runs, so the tween must start from 6: halfway to 10 is 8.
  o->transform().set_position({6, 0, 0});
  run(0.2f);
  expect_vec(pos(), {6, 0, 0});
  run(0.5f);
  expect_vec(pos(), {8, 0, 0});
}

TEST_F(TransformTweens, RelativeEndIsAnOffsetFromTheStart) {
  o->transform().set_position({1, 1, 0});
  tw.move(o, {2, 0, 0}, 1).set_relative().set_delay(0.2f);
  o->transform().set_position({5, 1, 0});  // read at the start, after the delay
  run(1.3f);
  // 5 + 2 = 7; an offset taken from the position at creation would give 3.
  expect_vec(pos(), {7, 1, 0});
  // A relative spin of 360 degrees turns once in the beyond-360 mode.
  o->transform().set_euler_angles({0, 30, 0});
  tw.rotate(o, {0, 360, 0}, 1, RotateMode::beyond360).set_relative().set_ease(Ease::Linear);
  run(0.5f);
  // Half of the 360 degrees on top of the initial 30.
  expect_rotation(o->transform().rotation(), quat_from_euler({0, 210, 0}));
}

TEST_F(TransformTweens, SnappingRoundsPositions) {
  tw.move(o, {10, 0.6f, 0}, 1).set_ease(Ease::Linear).set_snapping();
  for (int i = 0; i < 16; ++i) {
    e.step(0.07f);
    EXPECT_EQ(pos().x, std::round(pos().x));
  }
  // The end value is rounded too: 0.6 becomes 1. Tolerance is zero because snapped values are
  // whole numbers.
  expect_vec(pos(), {10, 1, 0}, 0);
}

}  // namespace
}  // namespace engine::test
