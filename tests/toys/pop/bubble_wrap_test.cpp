// The bubble wrap's controller on a bare sheet: the start, popping by touch
// and slide, the counter, the renewal and its timings, and the gates (ad
// panel, sound and vibration switches).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/ad_caller.h"
#include "bubble_wrap_fixture.h"

namespace toys::test {
namespace {

// Drives the controller with synthetic touches and reads the outcome back from its fields, the
// bubbles' sprites, and counts of sounds and pulses. A test first builds a sheet of n bubbles,
// then queues touches that take effect only once frames are run, so each check follows a run of
// frames or seconds. The pop total, the control flag and the sheet are shared state: popping the
// last bubble drops control, and running the clock on brings a fresh sheet and then control back.
// Tests about single pops therefore use sheets too big to finish by accident.
bool is_whole_look(const std::vector<engine::SpritePtr>& looks, const engine::SpritePtr& s) {
  return std::find(looks.begin(), looks.end(), s) != looks.end();
}

TEST_F(WrapFixture, StartTakesTheSheetGivesWholeLooksAndScalesTheBackground) {
  build(12);
  EXPECT_EQ(wrap->popCount, 12);
  // Asserted rather than expected, because the loop below indexes this list up to 11.
  ASSERT_EQ(wrap->bubble_sp.size(), 12u);
  std::set<engine::Sprite*> seen;
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(wrap->bubble_sp[size_t(i)].get(), &bubble(i)) << "child order";
    EXPECT_TRUE(is_whole_look(looks, bubble(i).sprite)) << i;
    seen.insert(bubble(i).sprite.get());
  }
  // Looks may repeat among the twelve, so the check asks only for more than one distinct sprite.
  EXPECT_GT(seen.size(), 1u) << "each bubble draws its own look";
  EXPECT_TRUE(wrap->IsControlled);
  EXPECT_EQ(wrap->index, 0);
  // 2 x size x width / height / 10.7 across, 2 x size / 19 up, flat in depth.
  const Vec3 scale = h.find("bg")->transform().local_scale();
  // At 1080 x 1920 the ratio is 0.5625, so x is 1.125 x size / 10.7, about 0.105 x size.
  EXPECT_NEAR(scale.x, 2 * kOrthoSize * (1080.0f / 1920.0f) / 10.7f, 1e-5f);
  EXPECT_NEAR(scale.y, 2 * kOrthoSize / 19.0f, 1e-5f);
  EXPECT_EQ(scale.z, 0.0f);
}

TEST_F(WrapFixture, BackgroundFollowsTheScreensShape) {
  // The screen is set before build() because the scale is worked out when the controller starts.
  // 1200 / 1600 gives 0.75 in place of 0.5625, so x grows by a third while y, which depends on the
  // camera size alone, stays as it was.
  h.engine().service<engine::Screen>().width = 1200;
  h.engine().service<engine::Screen>().height = 1600;
  build(1);
  const Vec3 scale = h.find("bg")->transform().local_scale();
  EXPECT_NEAR(scale.x, 2 * kOrthoSize * 0.75f / 10.7f, 1e-5f);
  EXPECT_NEAR(scale.y, 2 * kOrthoSize / 19.0f, 1e-5f);
}

TEST_F(WrapFixture, TapPopsTheBubbleWithSoundPulseCounterAndAir) {
  build(4);
  h.tap(at_bubble(2));
  h.run_frames(1);  // the touch begins: the answer comes in this frame
  EXPECT_TRUE(popped(2));
  EXPECT_EQ(bubble(2).sprite, flat);
  EXPECT_EQ(popped_count(), 1);
  EXPECT_EQ(wrap->index, 1);
  EXPECT_EQ(counter(), "01");
  EXPECT_EQ(pops_heard(), 1u);
  EXPECT_EQ(pulses(), 1u);
  EXPECT_EQ(wrap->airParticles->particle_count(), wrap->airParticleCount);
  EXPECT_GT(bubble(2).transform().local_scale().x, 1.05f) << "the flattened bubble spreads at once";
  const Vec3 air = wrap->airParticles->transform().position();
  EXPECT_FLOAT_EQ(air.x, bubble(2).transform().position().x);
  EXPECT_FLOAT_EQ(air.y, bubble(2).transform().position().y);
  const float pitch = h.find_component<engine::AudioSource>("Audio")->pitch();
  // The pitch varies per pop, so the test pins only the range around 1, both ends included.
  EXPECT_GE(pitch, 1 - wrap->popPitchVariation);
  EXPECT_LE(pitch, 1 + wrap->popPitchVariation);
  h.run_frames(1);  // the tap ends: nothing more
  EXPECT_EQ(pulses(), 1u);
  EXPECT_EQ(wrap->index, 1);
  h.run_seconds(0.4);
  EXPECT_FLOAT_EQ(bubble(2).transform().local_scale().x, 1.0f) << "and springs back";
}

TEST_F(WrapFixture, TouchesOffTheBubblesPopNothing) {
  build(4);
  h.tap(at_nothing());
  h.run_frames(2);
  h.tap(at_post());  // a collider, but no bubble
  h.run_frames(2);
  // The drag covers moved touches as well as landing ones: it sets off from empty space and ends
  // on the untagged collider.
  h.drag(at_nothing(), at_post(), 0.1f);
  h.run_seconds(0.2);
  EXPECT_EQ(popped_count(), 0);
  EXPECT_EQ(wrap->index, 0);
  EXPECT_EQ(pulses(), 0u);
  EXPECT_EQ(pops_heard(), 0u);
  EXPECT_EQ(counter(), "00");
}

TEST_F(WrapFixture, StillFingerPopsOnceWhenTheTouchBegins) {
  build(4);
  h.touch_down(0, at_bubble(1));
  h.run_frames(30);
  EXPECT_EQ(wrap->index, 1);
  EXPECT_EQ(pulses(), 1u) << "a resting finger pulses only as it lands";
  // Moving inside the popped bubble pulses on each frame of movement, and pops nothing.
  for (int i = 1; i <= 5; ++i) {
    h.touch_move(0, at_bubble(1, Vec2(0.05f * float(i), 0)));
    h.run_frames(1);
  }
  // One pulse from landing plus one for each of the five moves.
  EXPECT_EQ(pulses(), 6u);
  EXPECT_EQ(wrap->index, 1);
  EXPECT_EQ(pops_heard(), 1u);
  h.run_frames(10);  // resting again
  EXPECT_EQ(pulses(), 6u);
  // The finger lifts at the bubble's middle, away from its last spot, and the count still stays at
  // 6: the end of a touch is not taken as movement.
  h.touch_up(0, at_bubble(1));
  h.run_frames(2);
  EXPECT_EQ(pulses(), 6u);
}

TEST_F(WrapFixture, SlidingPopsEachBubbleOnceAndKeepsPulsingOverPoppedOnes) {
  build(8);  // two rows; the slide runs along the first
  // Popping bubble 1 beforehand puts an already flat bubble in the slide's path. Its pulse is the
  // 1 added to the expected total below, and its sound is one of the four heard.
  tap_bubble(1);
  ASSERT_EQ(pulses(), 1u);
  // Across the row: 3 frames over each bubble, 4 moved frames in the gaps between.
  const Vec2 from = at_bubble(0, Vec2(-0.45f, 0)), to = at_bubble(3, Vec2(0.45f, 0));
  h.touch_down(0, from);
  h.run_frames(1);
  constexpr int steps = 40;
  int over_bubbles = 1;  // the landing frame is on bubble 0
  for (int i = 1; i <= steps; ++i) {
    const Vec2 p = from + (to - from) * (float(i) / steps);
    h.touch_move(0, p);
    h.run_frames(1);
    // The test asks the physics what lies under the finger after each move, so the expected pulse
    // count comes from the colliders and not from the controller.
    const auto hit = h.engine().service<engine::Physics2D>().overlap_point(Vec2(camera().screen_to_world({p, 10})));
    over_bubbles += hit && hit->object().compare_tag(kPopTag) ? 1 : 0;
  }
  h.touch_up(0, to);
  h.run_frames(2);
  EXPECT_EQ(popped_count(), 4);
  EXPECT_EQ(wrap->index, 4);
  EXPECT_EQ(pops_heard(), 4u);
  EXPECT_EQ(pulses(), 1u + size_t(over_bubbles)) << "one pulse per frame over a bubble, popped or not";
  // Keeps the pulse check from passing on a slide that barely touched the row: nine or more frames
  // must land on the four bubbles.
  EXPECT_GT(over_bubbles, 8);
}

TEST_F(WrapFixture, OnlyTheFirstTouchPops) {
  build(4);
  h.touch_down(0, at_nothing());
  h.run_frames(1);
  h.tap(at_bubble(0), 1);  // a second finger lands on a bubble
  h.run_frames(3);
  EXPECT_EQ(wrap->index, 0);
  EXPECT_EQ(pulses(), 0u);
  // The first finger, down since the start on empty space, still pops by sliding after the second
  // has come and gone.
  h.touch_move(0, at_bubble(3));
  h.run_frames(1);
  EXPECT_TRUE(popped(3));
  EXPECT_FALSE(popped(0));
}

TEST(BubbleCounter, LeadingZeroUpToNine) {
  const std::pair<int, const char*> cases[] = {{0, "00"}, {1, "01"}, {9, "09"}, {10, "10"}, {11, "11"}, {99, "99"},
                                               {120, "120"}};
  for (const auto& [count, shown] : cases) EXPECT_EQ(BubbleWrapPopController::CounterText(count), shown) << count;
}

TEST_F(WrapFixture, CounterRunsOnOverEverySheetOfTheVisit) {
  build(4);
  tap_bubble(0);
  EXPECT_EQ(counter(), "01");
  for (int sheet = 0; sheet < 3; ++sheet) {
    // Bubble 0 is already flat on the first sheet and is skipped, so each of the three sheets adds
    // exactly four: 4, 8, 12.
    for (int i = 0; i < 4; ++i)
      if (!popped(i)) tap_bubble(i);
    ASSERT_FALSE(wrap->IsControlled);
    // The wait must outlast kControlBackDelay, or the next sheet's taps would be ignored.
    h.run_seconds(1.5);
    ASSERT_TRUE(wrap->IsControlled);
  }
  EXPECT_EQ(wrap->index, 12);
  EXPECT_EQ(counter(), "12");
  tap_bubble(2);
  EXPECT_EQ(counter(), "13");
}

TEST_F(WrapFixture, TenthPopShowsTen) {
  // Twelve bubbles keep the tenth pop from finishing the sheet.
  build(12);
  for (int i = 0; i < 9; ++i) tap_bubble(i);
  EXPECT_EQ(counter(), "09");
  tap_bubble(9);
  EXPECT_EQ(counter(), "10");
}

// Renewals start exactly at the pops that are multiples of the sheet's size.
class RenewalPoints : public WrapFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RenewalPoints, EverySheetsLastPopStartsTheRenewal) {
  const int n = GetParam();
  build(n);
  std::vector<int> renewals;
  for (int sheet = 0; sheet < 3; ++sheet) {
    for (int i = 0; i < n; ++i) {
      tap_bubble(i);
      // Control is lost only by the pop that completes a sheet, so the recorded totals mark the
      // renewals; for n = 3 they are 3, 6 and 9.
      if (!wrap->IsControlled) renewals.push_back(wrap->index);
    }
    EXPECT_EQ(popped_count(), n);
    h.run_seconds(1.5);
    EXPECT_EQ(popped_count(), 0) << "a fresh sheet";
  }
  EXPECT_EQ(renewals, (std::vector<int>{n, 2 * n, 3 * n}));
  EXPECT_EQ(chimes_heard(), 3u);
}

// Size 1 is the edge case where each pop is also a sheet's last.
INSTANTIATE_TEST_SUITE_P(SheetSizes, RenewalPoints, ::testing::Values(1, 3, 7, 16));

// Each step lands on the first frame at or after its time (a frame is 0.01 s).
TEST_F(WrapFixture, RenewalTimingsFromTheLastPop) {
  build(3);
  tap_bubble(0);
  tap_bubble(1);
  // A plain tap and one frame, not tap_bubble(), so that t0 is the time of the popping frame
  // itself.
  h.tap(at_bubble(2));
  h.run_frames(1);
  const double t0 = now();
  ASSERT_FALSE(wrap->IsControlled);
  // Each delay is checked one frame before and one frame after it is due, which catches a step
  // that comes early as well as one that comes late.
  run_to(t0 + kSuccessClipDelay - 0.01);
  EXPECT_EQ(chimes_heard(), 0u);
  run_to(t0 + kSuccessClipDelay + 0.01);
  EXPECT_EQ(chimes_heard(), 1u);
  EXPECT_FLOAT_EQ(h.find_component<engine::AudioSource>("Audio")->pitch(), 1.0f) << "the chime at its own pitch";
  run_to(t0 + kFreshSheetDelay - 0.01);
  EXPECT_EQ(popped_count(), 3);
  run_to(t0 + kFreshSheetDelay + 0.01);
  EXPECT_EQ(popped_count(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_whole_look(looks, bubble(i).sprite)) << i;
  // The sheet is fresh before touches count again; the two moments are separate.
  EXPECT_FALSE(wrap->IsControlled);
  run_to(t0 + kControlBackDelay - 0.01);
  EXPECT_FALSE(wrap->IsControlled);
  run_to(t0 + kControlBackDelay + 0.01);
  EXPECT_TRUE(wrap->IsControlled);
  EXPECT_EQ(chimes_heard(), 1u);
}

TEST_F(WrapFixture, NothingPopsDuringTheRenewal) {
  build(2);
  tap_bubble(0);
  tap_bubble(1);
  const double t0 = now() - 0.01;  // the pop landed in the tap's first frame
  const size_t pulses_before = pulses();
  // Over popped bubbles, and over fresh ones before control comes back.
  h.tap(at_bubble(0));
  h.run_frames(2);
  run_to(t0 + kFreshSheetDelay + 0.03);
  ASSERT_EQ(popped_count(), 0);
  h.touch_down(0, at_bubble(1));
  h.run_frames(1);
  h.touch_move(0, at_bubble(0));
  h.run_frames(1);
  // The finger lifts before control returns, so the pop at the end comes from a new touch.
  h.touch_up(0, at_bubble(0));
  h.run_frames(1);
  EXPECT_EQ(popped_count(), 0);
  EXPECT_EQ(wrap->index, 2);
  EXPECT_EQ(pulses(), pulses_before) << "no pulses either";
  run_to(t0 + kControlBackDelay + 0.02);
  tap_bubble(1);
  EXPECT_TRUE(popped(1));
  EXPECT_EQ(wrap->index, 3);
}

TEST_F(WrapFixture, OpenAdPanelBlocksEveryTouch) {
  build(4);
  auto* ads_caller = h.engine().create("AdCaller")->add_component<ads::AdCaller>();
  // The frame lets the new component register itself as _inst, which the assert confirms before
  // the flag is used.
  h.run_frames(1);
  ASSERT_EQ(ads::AdCaller::_inst, ads_caller);
  ads_caller->isAdPanelOPen = true;
  tap_bubble(0);
  h.drag(at_bubble(1), at_bubble(3), 0.1f);
  h.run_seconds(0.2);
  EXPECT_EQ(popped_count(), 0);
  EXPECT_EQ(pulses(), 0u);
  EXPECT_EQ(pops_heard(), 0u);
  ads_caller->isAdPanelOPen = false;
  tap_bubble(0);
  EXPECT_TRUE(popped(0));
}

TEST_F(WrapFixture, SwitchesSilenceThePopAndTheChimeAndStopThePulse) {
  build(2);
  // A stored 1 turns a switch off and 0 turns it on.
  set_switch("Sound", 1);
  tap_bubble(0);
  EXPECT_TRUE(popped(0));
  EXPECT_EQ(pops_heard(), 0u);
  EXPECT_EQ(pulses(), 1u);
  set_switch("Sound", 0);
  set_switch("Vibration", 1);
  tap_bubble(1);
  EXPECT_EQ(pops_heard(), 1u);
  EXPECT_EQ(pulses(), 1u);
  // The renewal began with sound on; switching it off now shows that the switch is read when the
  // chime is due, not when the last bubble pops.
  set_switch("Sound", 1);
  h.run_seconds(1.5);
  EXPECT_EQ(chimes_heard(), 0u);
  EXPECT_TRUE(wrap->IsControlled) << "the renewal runs on in silence";
}

}  // namespace
}  // namespace toys::test
