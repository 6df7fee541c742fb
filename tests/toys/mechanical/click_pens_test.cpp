// The click pens on the virtual clock: clicks on and off with their tweens,
// sounds and pulses; quick double taps; turning and the writing sound; the
// trail; switching pens mid-click; the rewarded unlock; the ad panel's block.
#include "toys/mechanical/click_pens.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/mechanical/click_pens_scene.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using shell_test::FakeAds;
using shell_test::FakeAnalytics;

// Installs the fake ads and analytics and the ad caller before a scene exists. load() then builds
// the pens and sets pc, so it must run before the helpers that read pc.
class PensFixture : public ToyFixture {
 protected:
  PensFixture() {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  // Returns void because ASSERT_NE can only be used in a function that does.
  void load() {
    h.load(std::string(kClickPensScene), build_click_pens);
    h.run_frames(1);
    pc = h.find_component<PenController>();
    ASSERT_NE(pc, nullptr);
  }

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  [[nodiscard]] Pen& pen(int i) { return *pc->pens[size_t(i)]->get_component<Pen>(); }
  [[nodiscard]] float top_z(int i = 0) { return pen(i).top->transform().local_position().z; }
  [[nodiscard]] float nib_z(int i = 0) { return pen(i).nib->transform().local_position().z; }
  [[nodiscard]] float volume() { return pc->penWriting_fx->volume(); }
  // Projects the first pen's place through the main camera. Tests also tap here after switching to
  // the second pen, so the pens have to share this spot.
  [[nodiscard]] Vec2 on_pen() {
    return Vec2(engine::Camera::main(e())->world_to_screen(pen(0).penObj->transform().position()));
  }
  // Counts from the whole event log, which these tests do not clear, so the totals add up over a
  // test.
  [[nodiscard]] size_t plays(const engine::ClipPtr& clip) {
    size_t n = 0;
    for (const auto& ev : h.audio().events()) n += ev.clip == clip->name();
    return n;
  }
  // Runs a single frame, so on return the button's tween is still in flight. Callers run on for
  // 0.15 s or more before they check the result of a click.
  void tap_pen() {
    h.tap(on_pen());
    h.run_frames(1);
  }
  void tap_item(int i) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button.
    const auto corners = engine::RectTransform::of(*pc->selectionbtns[size_t(i)]).world_corners();
    h.tap(Vec2((corners[0] + corners[2]) * 0.5f));
    h.run_frames(2);
  }
  // A slow drag well away from the pen, the finger held down at its end.
  void drag_aside(float seconds) {
    const Vec2 from = h.screen_point(0.2f, 0.8f);
    h.touch_down(0, from);
    h.run_frames(1);
    // The finger moves by the same (3, -2) pixels each frame, so after n frames it is (3n, -2n)
    // from its start. It is not lifted here: a test that taps afterwards has to call touch_up
    // first.
    const int frames = int(seconds * h.fps());
    for (int i = 1; i <= frames; ++i) {
      h.touch_move(0, from + Vec2(3.0f * float(i), -2.0f * float(i)));
      h.run_frames(1);
    }
  }

  // The pointers are borrowed and not deleted here. The first three are set by the constructor, pc
  // is null until load().
  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  PenController* pc = nullptr;
};

// Clicking on brings the top to its lowest z and the nib to its highest, and gives the trail its
// lifetime; clicking off reverses all three. Both directions raise the count, which is shown with
// two digits.
TEST_F(PensFixture, ATapClicksThePenOnAndAnotherClicksItOffEachCountedWithItsSoundAndPulse) {
  load();
  EXPECT_EQ(prefs().get_int("Pens0"), 1);
  EXPECT_EQ(pc->counttxt->text, "00");
  tap_pen();
  EXPECT_FALSE(pc->ispressed) << "the state flips when the button's tween completes";
  h.run_seconds(0.15);
  EXPECT_TRUE(pc->ispressed);
  EXPECT_EQ(pc->count, 1);
  EXPECT_EQ(pc->counttxt->text, "01");
  EXPECT_FLOAT_EQ(top_z(), pen(0).top_min);
  EXPECT_FLOAT_EQ(nib_z(), pen(0).nib_max);
  EXPECT_FLOAT_EQ(pen(0).trail->time, PenController::kTrailSeconds);
  EXPECT_EQ(plays(pc->on_fx), 1u);
  EXPECT_EQ(h.haptics().pulses().size(), 1u);

  // Counts, sounds and pulses carry on from the first click, so the second pulse makes two in all,
  // while the off sound has played once.
  tap_pen();
  h.run_seconds(0.15);
  EXPECT_FALSE(pc->ispressed);
  EXPECT_EQ(pc->count, 2);
  EXPECT_FLOAT_EQ(top_z(), pen(0).top_max);
  EXPECT_FLOAT_EQ(nib_z(), pen(0).nib_min);
  EXPECT_EQ(pen(0).trail->time, 0.0f);
  EXPECT_EQ(plays(pc->off_fx), 1u);
  EXPECT_EQ(h.haptics().pulses().size(), 2u);
}

// The second tap comes a frame after the first, before the first tween has flipped the state. Both
// therefore act as clicks on: the on sound plays twice, the count is 2 and the pen does not go off
// again.
TEST_F(PensFixture, TwoTapsWithinAClickBothCountAndLeaveThePenOn) {
  load();
  tap_pen();
  tap_pen();
  h.run_seconds(0.3);
  EXPECT_TRUE(pc->ispressed);
  EXPECT_EQ(pc->count, 2);
  EXPECT_EQ(plays(pc->on_fx), 2u);
}

TEST_F(PensFixture, ATapAwayFromThePenDoesNotClickIt) {
  load();
  h.tap(h.screen_point(0.1f, 0.9f));
  h.run_seconds(0.3);
  EXPECT_EQ(pc->count, 0);
}

TEST_F(PensFixture, DraggingTurnsThePenButOnlyWritesWithTheTipOut) {
  load();
  const engine::Quat before = pen(0).penObj->transform().rotation();
  drag_aside(0.5f);
  EXPECT_FALSE(pc->isRotation);
  EXPECT_EQ(volume(), 0.0f);
  // The absolute dot product of two unit quaternions is the cosine of half the angle between them,
  // whichever sign each has. A gap of 1e-4 means a turn of more than about 1.6 degrees.
  EXPECT_GT(1 - std::abs(glm::dot(before, pen(0).penObj->transform().rotation())), 1e-4f) << "turned";
  // The drag left finger 0 down; it is lifted before the next tap.
  h.touch_up(0, h.screen_point(0.5f, 0.5f));
  h.run_frames(2);

  tap_pen();
  h.run_seconds(0.2);
  ASSERT_TRUE(pc->ispressed);
  drag_aside(1.0f);
  EXPECT_TRUE(pc->isRotation);
  // The level has to reach the constant and may pass it by less than 0.03.
  EXPECT_GE(volume(), PenController::kWritingLoudest);
  EXPECT_LT(volume(), PenController::kWritingLoudest + 0.03f);
  EXPECT_GT(pen(0).trail->position_count(), 3) << "the tip leaves a trail";
  // Holding still fades the writing out.
  h.run_seconds(0.4);
  // The finger is still down here: it is the lack of movement, not a release, that ends the
  // writing.
  EXPECT_FALSE(pc->isRotation);
  EXPECT_EQ(volume(), 0.0f);
}

TEST_F(PensFixture, WithSoundOffTheWritingLoopIsLeftAsItIs) {
  // A stored 1 means sound is off. The pen still clicks on and isRotation still turns true; only
  // the loop's volume and the click sound stay out.
  prefs().set_int("Sound", 1);
  load();
  tap_pen();
  h.run_seconds(0.2);
  drag_aside(0.5f);
  EXPECT_TRUE(pc->isRotation);
  EXPECT_EQ(volume(), 0.0f);
  EXPECT_EQ(plays(pc->on_fx), 0u);
}

// Switching pens while a click is in flight: the old pen's tweens are ended
// unfinished, so the click never lands on the new pen.
TEST_F(PensFixture, ChoosingAnotherPenMidClickLeavesTheNewPenOffAndUncounted) {
  // Unlocked beforehand, so that tapping its card switches pens at once instead of asking for an
  // ad.
  prefs().set_int("Pens1", 1);
  load();
  tap_pen();
  tap_item(1);
  h.run_seconds(0.3);
  EXPECT_TRUE(pc->pens[1]->active_self());
  EXPECT_EQ(pc->currentPen.get(), &pen(1));
  EXPECT_FALSE(pc->ispressed);
  // Count and sound belong to the finished tween, so a click cut short leaves neither.
  EXPECT_EQ(pc->count, 0);
  EXPECT_EQ(plays(pc->on_fx), 0u);
  // The new pen clicks on from its own first tap.
  tap_pen();
  h.run_seconds(0.2);
  EXPECT_TRUE(pc->ispressed);
  EXPECT_FLOAT_EQ(nib_z(1), pen(1).nib_max);
}

// Pressed is one flag on the controller, while each pen keeps its own tip position. Switching
// resets the flag and leaves the old nib where it was.
TEST_F(PensFixture, SwitchingClearsThePressedStateWithoutMovingTheOldTip) {
  prefs().set_int("Pens1", 1);
  load();
  tap_pen();
  h.run_seconds(0.2);
  ASSERT_TRUE(pc->ispressed);
  tap_item(1);
  EXPECT_FALSE(pc->ispressed);
  tap_item(0);
  EXPECT_FLOAT_EQ(nib_z(0), pen(0).nib_max) << "reselected, its tip shows out while it counts as off";
  EXPECT_FALSE(pc->ispressed);
}

TEST_F(PensFixture, ALockedPenAsksForAnAdAndTheRewardUnlocksAndShowsIt) {
  load();
  // The lock badge is the second child of the card's button.
  const Object& badge = pc->selectionbtns[3]->transform().child(1)->object();
  EXPECT_TRUE(badge.active_self());
  tap_item(3);
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->count("RewardedEvents", "OnItemSelection"), 1u);
  EXPECT_TRUE(pc->pens[0]->active_self()) << "the locked pen is not shown";
  // No frame runs between the grant and the checks, so the unlock, the badge and the switch all
  // have to happen within this call.
  ads->grant();
  EXPECT_EQ(prefs().get_int("Pens3"), 1);
  EXPECT_FALSE(badge.active_self());
  EXPECT_TRUE(pc->pens[3]->active_self());
  EXPECT_FALSE(pc->pens[0]->active_self());
}

TEST_F(PensFixture, UnderTheAdPanelTapsDoNothingAndTheTrailAndWritingFade) {
  load();
  tap_pen();
  h.run_seconds(0.2);
  drag_aside(0.5f);
  ASSERT_GT(volume(), 0.0f);
  // Raised while the finger is still down and the pen is writing, so the panel itself has to stop
  // the trail and the sound.
  caller->isAdPanelOPen = true;
  h.run_seconds(0.5);
  EXPECT_FALSE(pc->isRotation);
  EXPECT_EQ(pen(0).trail->time, 0.0f);
  EXPECT_EQ(volume(), 0.0f);
  h.touch_up(0, h.screen_point(0.5f, 0.5f));
  h.run_frames(2);
  tap_pen();
  h.run_seconds(0.3);
  // The one click is from before the panel came up.
  EXPECT_EQ(pc->count, 1);
}

}  // namespace
}  // namespace toys::test
