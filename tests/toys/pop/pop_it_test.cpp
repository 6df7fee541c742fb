// The pop-it controller on a bare scene: pressing by touch, the counter, the
// completion sequence and its timings, the step to the next unlocked board,
// board selection and rewarded unlocks, and the bubbles' blend animation.
#include "toys/pop/pop_it.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pop_it_fixture.h"

namespace toys::test {
namespace {

class PopItController : public PopItFixture {
 protected:
  [[nodiscard]] double now() { return h.engine().time().time(); }

  // Presses every bubble of the board on show but the last, then the last one
  // alone; returns the game time of the frame that pressed it.
  double complete_board() {
    const int n = c->current_PopIt->PopCount;
    for (int i = 0; i + 1 < n; ++i) tap_bubble(i);
    h.touch_down(0, on_screen(n - 1));
    h.run_frames(1);
    const double pressed_at = now();
    h.touch_up(0, on_screen(n - 1));
    return pressed_at;
  }
};

TEST_F(PopItController, StartShowsTheFirstBoardTheCounterAndTheBadgesOfLockedBoards) {
  build({3, 2, 4});
  EXPECT_EQ(shown_board(), 0);
  EXPECT_EQ(c->selectedIndex, 0);
  EXPECT_EQ(counter(), "0/3");
  EXPECT_TRUE(c->isControllable);
  EXPECT_EQ(prefs().get_int("PopIts0"), 1) << "the first board is free";
  EXPECT_FALSE(badge(0)->active_self());
  EXPECT_TRUE(badge(1)->active_self());
  EXPECT_TRUE(badge(2)->active_self());
}

TEST_F(PopItController, PressingABubbleCountsItSinksItPopsAndPulses) {
  build({3, 2});
  tap_bubble(1);
  EXPECT_TRUE(bubble(0, 1)->isBlend);
  EXPECT_EQ(pressed_on(0), 1);
  EXPECT_EQ(counter(), "1/3");
  EXPECT_EQ(c->_popHitCount, 1);
  ASSERT_EQ(c->pop.size(), 1u);
  EXPECT_EQ(c->pop[0].get(), bubble(0, 1));
  EXPECT_EQ(plays("pop"), 1u);
  EXPECT_EQ(pulses(), 1u);
}

struct SwitchCase {
  int sound, vibration;
  size_t pops, pulses;
};

TEST_F(PopItController, SoundAndVibrationFollowTheirSwitches) {
  const SwitchCase cases[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}};
  build({4});
  size_t pops = 0, pulse_count = 0;
  int next = 0;
  for (const SwitchCase& k : cases) {
    set_switch("Sound", k.sound);
    set_switch("Vibration", k.vibration);
    tap_bubble(next++);
    EXPECT_EQ(plays("pop") - pops, k.pops) << "Sound " << k.sound;
    EXPECT_EQ(pulses() - pulse_count, k.pulses) << "Vibration " << k.vibration;
    pops = plays("pop");
    pulse_count = pulses();
  }
  EXPECT_EQ(counter(), "4/4") << "a silent press still counts";
}

TEST_F(PopItController, AStillFingerPressesOnceAndAPressedBubbleStaysPressedUntilTheReset) {
  build({3});
  h.touch_down(0, on_screen(0));
  h.run_seconds(0.5);  // stationary from the second frame on
  EXPECT_EQ(counter(), "1/3");
  h.touch_up(0, on_screen(0));
  h.run_frames(2);
  tap_bubble(0);
  h.drag(on_screen(0), on_screen(0) + Vec2(3, 0), 0.2f);
  h.run_seconds(0.3);
  EXPECT_EQ(counter(), "1/3");
  EXPECT_EQ(plays("pop"), 1u);
  EXPECT_EQ(pulses(), 1u);
}

TEST_F(PopItController, ADragPressesEveryBubbleItPassesEachOnce) {
  build({3, 2});
  drag_over_all();
  EXPECT_EQ(pressed_on(0), 3);
  EXPECT_EQ(c->_popHitCount, 3);
  EXPECT_EQ(plays("pop"), 3u);
}

TEST_F(PopItController, OnlyABeginningOrMovingTouchPresses) {
  build({2});
  // A finger that lands beside the bubbles and lifts over one presses nothing.
  h.touch_down(0, empty_spot());
  h.run_frames(1);
  h.touch_up(0, on_screen(0));
  h.run_frames(2);
  EXPECT_EQ(c->_popHitCount, 0);
  // One that lands beside them and slides onto one presses it.
  h.touch_down(0, empty_spot());
  h.run_frames(1);
  h.touch_move(0, on_screen(1));
  h.run_frames(1);
  EXPECT_TRUE(bubble(0, 1)->isBlend);
  h.touch_up(0, on_screen(1));
  h.run_frames(1);
}

TEST_F(PopItController, NothingIsPressedWhileTheAdPanelIsOpen) {
  build({2});
  ads::AdCaller& pacer = facades.install_ad_caller();
  h.run_frames(1);
  pacer.isAdPanelOPen = true;
  tap_bubble(0);
  drag_over_all();
  EXPECT_EQ(c->_popHitCount, 0);
  EXPECT_EQ(plays("pop"), 0u);
  pacer.isAdPanelOPen = false;
  tap_bubble(0);
  EXPECT_EQ(c->_popHitCount, 1);
}

TEST_F(PopItController, NoTouchesAreTakenFromTheLastPressUntilTheBoardIsBack) {
  build({2, 2}, {1});
  complete_board();
  EXPECT_FALSE(c->isControllable);
  h.run_seconds(1.0);
  tap_bubble(0);  // the old board, released under the wash
  EXPECT_EQ(c->_popHitCount, 0);
}

// One step of the completion sequence: what becomes true, and when.
struct Milestone {
  const char* what;
  double at;  // seconds after the last press
  std::function<bool()> reached;
};

TEST_F(PopItController, CompletionRunsOnItsTimings) {
  build({2, 3}, {1});
  const double pressed_at = complete_board();
  const double frame = h.frame_time();
  bool wash_was_on = false;
  const std::vector<Milestone> watch = {
      {"success chime", PopController::kSuccessAt, [this] { return plays("success") == 1; }},
      {"filler on", PopController::kSuccessAt, [this] { return filler(); }},
      {"bubbles released", PopController::kResetAt, [this] { return pressed_on(0) == 0 && c->pop.empty(); }},
      {"filler off", PopController::kFillerOffAt,
       [this, &wash_was_on] { return (wash_was_on = wash_was_on || filler()) && !filler(); }},
      {"next board shown", PopController::kResetAt + PopController::kChangeSwapAt,
       [this] { return shown_board() == 1; }},
      {"touches back", PopController::kControlsBackAt, [this] { return c->isControllable; }},
  };
  // Every milestone is watched from the press on, all in the same frames.
  std::vector<double> reached_at(watch.size(), -1);
  while (now() - pressed_at < 2.5) {
    h.run_frames(1);
    for (size_t i = 0; i < watch.size(); ++i)
      if (reached_at[i] < 0 && watch[i].reached()) reached_at[i] = now() - pressed_at;
  }
  for (size_t i = 0; i < watch.size(); ++i) {
    SCOPED_TRACE(watch[i].what);
    EXPECT_GE(reached_at[i], watch[i].at - 1e-4);
    EXPECT_LT(reached_at[i], watch[i].at + frame + 1e-4);
  }
  EXPECT_EQ(counter(), "0/3");
  EXPECT_FALSE(filler());
}

TEST_F(PopItController, CompletingTheLastUnlockedBoardWrapsToTheFirst) {
  build({1, 1, 1}, {2});  // board 1 stays locked
  complete_board();
  h.run_seconds(2);
  EXPECT_EQ(shown_board(), 2) << "the locked board is skipped";
  EXPECT_EQ(c->counterIndex, 2);
  complete_board();
  h.run_seconds(2);
  EXPECT_EQ(shown_board(), 0);
  EXPECT_EQ(c->counterIndex, 0);
  EXPECT_EQ(c->selectedIndex, 0);
  EXPECT_FALSE(c->ischeck);
}

TEST_F(PopItController, WithOnlyTheFirstBoardUnlockedItComesBackWithEveryBubbleUp) {
  build({3, 2});
  drag_over_all();
  h.run_seconds(2);
  EXPECT_EQ(shown_board(), 0);
  EXPECT_TRUE(c->isControllable);
  EXPECT_EQ(counter(), "0/3");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(bubble(0, i)->isBlend);
    EXPECT_LE(bubble(0, i)->blendValue, 0.0f);
  }
  tap_bubble(0);
  EXPECT_EQ(counter(), "1/3") << "the board can be played again";
}

TEST_F(PopItController, PressingTheShownBoardsButtonDoesNothing) {
  build({2, 2}, {1});
  FakeAds& ads = facades.install_ads();
  tap_bubble(0);
  c->PopItsSelection(0);
  h.run_seconds(1.6);
  EXPECT_FALSE(c->anim->is_in_state("Fill"));
  EXPECT_EQ(shown_board(), 0);
  EXPECT_EQ(counter(), "1/2") << "the board was not reset";
  EXPECT_EQ(ads.requests, 0);
}

TEST_F(PopItController, SelectingAnUnlockedBoardChangesToItWhileTheOldOneStaysPlayable) {
  build({3, 2}, {1});
  tap_bubble(0);
  c->PopItsSelection(1);
  const double from = now();
  EXPECT_EQ(c->selectedIndex, 1);
  EXPECT_EQ(c->counterIndex, 1);
  ASSERT_TRUE(h.run_until([this] { return filler(); }, 1));
  EXPECT_NEAR(now() - from, PopController::kChangeFillerOnAt, h.frame_time() + 1e-4);
  tap_bubble(1);  // before the swap the old board still answers
  EXPECT_EQ(counter(), "2/3");
  ASSERT_TRUE(h.run_until([this] { return shown_board() == 1; }, 1));
  EXPECT_NEAR(now() - from, PopController::kChangeSwapAt, h.frame_time() + 1e-4);
  EXPECT_FALSE(filler());
  EXPECT_EQ(counter(), "0/2");
  EXPECT_TRUE(c->pop.empty());
  EXPECT_FALSE(bubble(0, 0)->isBlend);
  tap_bubble(0);
  EXPECT_EQ(counter(), "1/2");
}

TEST_F(PopItController, ALockedBoardAsksForAnAdAndOnlyTheRewardUnlocksIt) {
  build({2, 2, 2});
  FakeAds& ads = facades.install_ads();
  FakeAnalytics& analytics = facades.install_analytics();
  c->PopItsSelection(2);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(analytics.count("RewardedEvents", "OnItemSelection"), 1u);
  EXPECT_EQ(c->selectedIndex, 2);
  // Not watched: the board stays, and the same button asks again only after another one.
  h.run_seconds(1);
  EXPECT_EQ(shown_board(), 0);
  c->PopItsSelection(2);
  EXPECT_EQ(ads.requests, 1);
  c->PopItsSelection(1);
  c->PopItsSelection(2);
  EXPECT_EQ(ads.requests, 3);

  ads.grant();
  const double from = now();
  EXPECT_EQ(prefs().get_int("PopIts2"), 1);
  EXPECT_EQ(prefs().get_int("PopIts1"), 0) << "only the board pressed last";
  EXPECT_FALSE(badge(2)->active_self());
  EXPECT_TRUE(badge(1)->active_self());
  EXPECT_EQ(c->counterIndex, 2);
  ASSERT_TRUE(h.run_until([this] { return shown_board() == 2; }, 1));
  EXPECT_NEAR(now() - from, PopController::kChangeSwapAt, h.frame_time() + 1e-4);
  // A second reward for the same board changes nothing.
  ads.grant();
  h.run_seconds(1);
  EXPECT_EQ(shown_board(), 2);
  EXPECT_FALSE(filler());
}

// Weights per frame at a frame rate: up at 750 a second, down at 1500.
struct BlendCase {
  float fps;
  int frames_down;  // until the weight holds at 100
  int frames_up;    // until it holds at 0
};

TEST_F(PopItController, BlendWeightsRiseAndFallAtTheirRates) {
  for (const BlendCase k : {BlendCase{60, 8, 4}, BlendCase{30, 4, 2}}) {
    SCOPED_TRACE(k.fps);
    h.set_fps(k.fps);
    build({1, 1});
    Pop* b = bubble(0, 0);
    engine::SkinnedMeshRenderer* r = b->s_rend.get();
    ASSERT_NE(r, nullptr);
    const float dt = 1.0f / k.fps;
    b->SizeIncrease();
    // Linear while below 100; then held at 100 (the last step may overshoot first, and
    // on the way back the last one may undershoot 0).
    for (int i = 1; i < k.frames_down; ++i) {
      h.run_frames(1);
      EXPECT_NEAR(b->blendValue, Pop::kPressSpeed * dt * float(i), 1e-3f) << "frame " << i;
      EXPECT_FLOAT_EQ(r->blend_shape_weight(0), b->blendValue);
    }
    h.run_frames(3);
    EXPECT_FLOAT_EQ(r->blend_shape_weight(0), 100);
    b->SizeDecrease();
    const float top = b->blendValue;
    for (int i = 1; i < k.frames_up; ++i) {
      h.run_frames(1);
      EXPECT_NEAR(b->blendValue, top - Pop::kReleaseSpeed * dt * float(i), 1e-3f) << "frame " << i;
      EXPECT_FLOAT_EQ(r->blend_shape_weight(0), b->blendValue);
    }
    h.run_frames(3);
    EXPECT_FLOAT_EQ(r->blend_shape_weight(0), 0);
  }
}

}  // namespace
}  // namespace toys::test
