// The spinner's grab, turn and flick, its whirr, its feel, and the spinner
// collection with its rewarded unlocks, on the real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio_out/sound_output.h"
#include "engine/haptics/haptics.h"
#include "spinners_fixture.h"

namespace toys::test {
namespace {

// The fade tests work in these steps: at 1.2 a second the volume moves 0.024 a frame, or 0.24 over
// ten frames.
constexpr float kStep = 0.02f;  // one frame, one physics step
// Torque over inertia gives radians, but the body reports its angular velocity in degrees per
// second.
constexpr float kRadToDeg = 57.2957795f;

// --- Grab, turn and flick ---

struct FlickCase {
  // Becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Vec2 from, to;  // world units from the spinner's centre
  // Expected value with its sign: positive for a flick to the right, negative to the left.
  float torque;
};

// WithParamInterface adds the parameter to the ordinary fixture, so the same SpinnersFixture also
// serves the plain TEST_F cases.
class Flicks : public SpinnersFixture, public ::testing::WithParamInterface<FlickCase> {};

// The torque is ten times the distance from grab to release, limited to 1000, with its sign taken
// from the sideways movement alone.
TEST_P(Flicks, TorqueGrowsWithTheFlickAndItsSignFollowsItsSideways) {
  const FlickCase& c = GetParam();
  load();
  down(c.from);
  ASSERT_TRUE(maker().isDragging);
  move(c.to);
  up(c.to);
  EXPECT_FALSE(maker().isDragging);
  EXPECT_EQ(maker().release_count(), 1);
  EXPECT_FLOAT_EQ(maker().last_torque(), c.torque);
  EXPECT_NEAR(maker().endDragPosition.x - maker().startDragPosition.x, c.to.x - c.from.x, 1e-3f);

  // The torque acts over the next step on a body that was held still.
  h.run_frames(1);
  const float w = body().angular_velocity();
  if (c.torque == 0) {
    EXPECT_EQ(w, 0);
  } else if (std::abs(c.torque) < 100) {
    // Angular speed gained in one step, then damped by dividing by 1 + step * drag. For a torque
    // of 20 the impulse is 20 * 0.02 = 0.4, which over the inertia gives radians per second.
    const float expected = c.torque * kStep / body().inertia() * kRadToDeg / (1 + kStep * body().angular_drag());
    EXPECT_NEAR(w, expected, std::abs(expected) * 0.02f);
  } else {
    // Only the capped cases get here. They are checked for direction and a minimum speed, not
    // against the formula.
    EXPECT_LT(w, -1000) << "the strongest flick spins it hard, clockwise";
  }
}

// Two units right give 2 * 10 = 20. A hundred units left give exactly the limit of 1000, and 161
// units would give 1610 but stay at 1000. Straight down is 3 units with no sideways part, which
// takes the negative sign: -30.
INSTANTIATE_TEST_SUITE_P(
    Releases, Flicks,
    ::testing::Values(FlickCase{"TwoUnitsRight", {1.0f, 0.5f}, {3.0f, 0.5f}, 20},
                      FlickCase{"HundredUnitsLeftIsCapped", {1.0f, 0}, {-99.0f, 0}, -1000},
                      FlickCase{"FarLeftStaysCapped", {1.0f, 0}, {-160.0f, 0}, -1000},
                      FlickCase{"StraightDownCountsAsLeft", {0.5f, 2.0f}, {0.5f, -1.0f}, -30},
                      FlickCase{"NoMovementNoTorque", {1.5f, 1.5f}, {1.5f, 1.5f}, 0}),
    [](const ::testing::TestParamInfo<FlickCase>& p) { return std::string(p.param.name); });

TEST_F(SpinnersFixture, AStrongFlickSpinsSeveralTurnsASecondAndSpinsDownInSeconds) {
  load();
  down({-2.0f, 2.0f});
  move({0.0f, 0.5f});
  // From (-2, 2) to (2.5, -2) is 4.5 across and 4 down, a length of about 6.02 and so a torque of
  // about 60, far below the limit.
  up({2.5f, -2.0f});  // about 6 units across the spinner
  h.run_frames(1);
  const float turns = std::abs(body().angular_velocity()) / 360;
  EXPECT_GT(turns, 3.0f);
  EXPECT_LT(turns, 12.5f);
  // The two waits add up: the second check comes 26 s after the flick.
  h.run_seconds(4);
  EXPECT_GT(std::abs(body().angular_velocity()), RotateViaMouseXY::kSpinningSpeed) << "still spinning after 4 s";
  h.run_seconds(22);
  EXPECT_LT(std::abs(body().angular_velocity()), RotateViaMouseXY::kSpinningSpeed) << "spun down within 26 s";
}

// The grab reads the angle the spinner shows before its body is reset: it
// keeps that angle under the finger and turns on from it.
TEST_F(SpinnersFixture, GrabbingStopsItDeadAndKeepsItsVisibleAngle) {
  load();
  // The body is spun for a few frames and then set back to 73 degrees at rest, so the grab meets a
  // known angle on a body that has already been turning.
  body().set_rotation(73);
  body().set_angular_velocity(900);
  h.run_frames(5);
  body().set_angular_velocity(0);
  body().set_rotation(73);
  h.run_frames(1);
  ASSERT_NEAR(angle(), 73, 0.01f);

  down({2.0f, 0.0f});
  EXPECT_TRUE(maker().isDragging);
  EXPECT_EQ(body().angular_velocity(), 0);
  EXPECT_NEAR(angle(), 73, 0.05f) << "the grab snapped the spinner";
  // The offset is the finger's angle round the centre minus the spinner's angle. The finger at (2,
  // 0) is at 0 degrees, so 0 - 73 = -73.
  EXPECT_NEAR(maker().initialAngleOffset, 0 - 73, 0.05f);
  h.run_frames(10);
  EXPECT_NEAR(angle(), 73, 0.05f) << "held still, it stays put";

  // While held, the spinner's angle is the finger's angle minus the offset: 90 + 73 = 163 here,
  // then 180 + 73 = 253 on the far side.
  move({0.0f, 2.0f});  // a quarter turn counter-clockwise round the centre
  EXPECT_NEAR(angle(), 163, 0.1f);
  move({-2.0f, 0.0f});
  EXPECT_NEAR(angle(), 253, 0.1f);
}

TEST_F(SpinnersFixture, GrabbingAFastSpinnerStopsItAtOnce) {
  load();
  body().set_angular_velocity(1500);
  h.run_frames(10);
  down({0.0f, 2.5f});
  EXPECT_EQ(body().angular_velocity(), 0);
  // Read after the grab has landed, since the angle at which a fast spinner stops is not known
  // beforehand. The ten frames that follow must not change it.
  const float held = angle();
  h.run_frames(10);
  EXPECT_EQ(body().angular_velocity(), 0);
  EXPECT_NEAR(angle(), held, 0.05f);
}

TEST_F(SpinnersFixture, APressOffTheSpinnerGrabsNothingButItsReleaseFlicksFromTheLastGrab) {
  load();
  // A press and release on one spot sets the start point and gives no torque, which leaves a known
  // last grab for the second press.
  down({1.0f, 0.0f});
  up({1.0f, 0.0f});
  ASSERT_EQ(maker().last_torque(), 0);
  down({5.0f, 7.0f});  // above the spinner
  EXPECT_FALSE(maker().isDragging);
  up({5.0f, 7.5f});
  // Drag positions are in world space, while down() and up() take offsets from the spinner's
  // centre.
  const Vec3 centre = spinner(0)->transform().position();
  EXPECT_NEAR(maker().startDragPosition.x, centre.x + 1.0f, 1e-3f) << "the start point is the last grab";
  // From the old grab at (1, 0) to the release at (5, 7.5) is 4 across and 7.5 up, a length of 8.5
  // and a torque of 85.
  const float length = std::hypot(4.0f, 7.5f);
  EXPECT_NEAR(maker().last_torque(), length * 10, 0.05f);
}

// --- The ad overlay ---

TEST_F(SpinnersFixture, WhileTheAdPanelIsUpAHeldSpinnerIsDroppedAndTheWhirrFades) {
  load();
  down({2.0f, 0.0f});
  move({0.0f, 2.0f});
  ASSERT_TRUE(maker().isDragging);
  // Volume and speed are set by hand, so there is room to fade and a spin that would otherwise
  // keep the whirr up.
  loop().set_volume(0.7f);
  body().set_angular_velocity(2000);

  caller->isAdPanelOPen = true;
  h.run_frames(1);
  EXPECT_FALSE(maker().isDragging);
  const float first = loop().volume();  // an angle check under way may still count once
  h.run_frames(10);
  EXPECT_FALSE(whirr().isLoop);
  EXPECT_NEAR(loop().volume(), first - 10 * 1.2f * kStep, 0.01f) << "fades although it spins";
  // The panel mutes the whirr but does not brake the body.
  EXPECT_GT(std::abs(body().angular_velocity()), 1000);

  // A release under the panel flicks nothing.
  up({-3.0f, 0.0f});
  // The grab was dropped when the panel came up, and the release that follows is not counted at
  // all.
  EXPECT_EQ(maker().release_count(), 0);

  caller->isAdPanelOPen = false;
  const float low = loop().volume();
  h.run_frames(5);
  EXPECT_GT(loop().volume(), low) << "the whirr comes back once the panel is gone";
}

// --- The whirr ---

TEST_F(SpinnersFixture, TheLoopVolumeRampsUpWhileSpinningAndDownWhenStopped) {
  load();
  ASSERT_TRUE(loop().is_playing());
  ASSERT_EQ(loop().volume(), 0);
  body().set_angular_velocity(1800);
  h.run_frames(10);
  EXPECT_NEAR(loop().volume(), 10 * 1.2f * kStep, 0.01f);
  h.run_seconds(1);
  EXPECT_FLOAT_EQ(loop().volume(), RotateViaMouseXY::kLoudest);

  body().set_angular_velocity(0);
  h.run_frames(2);  // the last angle change is seen once more
  // Taken once the fall has begun, so the next ten frames are all downward steps.
  const float top = loop().volume();
  h.run_frames(10);
  EXPECT_NEAR(loop().volume(), top - 10 * 1.2f * kStep, 0.01f);
  h.run_seconds(1);
  EXPECT_EQ(loop().volume(), 0);
}

// The whirr follows the change of angle rather than the body's speed, which stays 0 while a finger
// turns it.
TEST_F(SpinnersFixture, TurningByHandCountsAsSpinningThoughItHasNoSpeed) {
  load();
  down({2.0f, 0.0f});
  // Twelve moves of 0.2 radians round a circle of radius 2, about 137 degrees in all. At 0.024 a
  // step, passing 0.15 takes seven rising steps.
  for (int i = 1; i <= 12; ++i) {
    const float a = float(i) * 0.2f;
    move({2.0f * std::cos(a), 2.0f * std::sin(a)});
  }
  EXPECT_EQ(body().angular_velocity(), 0);
  EXPECT_GT(loop().volume(), 0.15f);
}

// What the mixer renders, on the null output: the whirr is the only sound of
// a spinner turning untouched.
TEST_F(SpinnersFixture, SoundSwitchedOffMidWhirrSilencesTheMixerUntilItComesBack) {
  engine::SoundOutput& out = e().service<engine::SoundOutput>();
  out.start(engine::SoundBackend::null);
  load();
  // Empties the output's buffer, runs the frames and returns the loudest sample they produced, so
  // each call hears only its own stretch.
  auto listen = [&](int frames) {
    out.null_output()->clear();
    h.run_frames(frames);
    float peak = 0;
    for (float s : out.null_output()->buffer()) peak = std::max(peak, std::abs(s));
    return peak;
  };
  body().set_angular_velocity(1800);
  ASSERT_GT(listen(10), 0.01f) << "the whirr sounds while it spins (and is still fading in)";

  set_switch("Sound", 1);
  h.run_frames(2);  // the switch is heard from the next mix on, after a few milliseconds of fade
  // Read after sound went off. The fade has to stand still for the 40 silent frames that follow,
  // though the spinner keeps turning.
  const float volume = loop().volume();
  EXPECT_EQ(listen(40), 0.0f) << "a loop caught playing is silent while Sound is off";
  EXPECT_TRUE(loop().is_playing()) << "it keeps its place";
  EXPECT_FLOAT_EQ(loop().volume(), volume) << "the fade leaves the volume as it is while sound is off";

  set_switch("Sound", 0);
  EXPECT_GT(listen(3), 0.01f) << "heard again as soon as Sound comes back";
  EXPECT_GT(loop().volume(), volume) << "and the fade goes on";
}

TEST_F(SpinnersFixture, ASpinnerPutAwayTakesOneFadeStep) {
  load();
  // Marks the second spinner as unlocked before it is chosen.
  prefs().set_int("Fidgets1", 1);
  loop().set_volume(0.5f);
  body().set_angular_velocity(1800);
  h.run_frames(1);
  const float before = loop().volume();
  manager->changeSpinners(1);
  EXPECT_FALSE(whirr().isLoop);
  // No frame runs between the two readings, so the single step of 0.024 down is taken inside
  // changeSpinners itself.
  EXPECT_NEAR(loop().volume(), before - 1.2f * kStep, 1e-4f);
}

// --- Feel: sound and haptics through the switches ---

TEST_F(SpinnersFixture, AGrabClicksWithALightPulseAndAStrongFlickPulsesAgain) {
  load();
  h.audio().clear_events();
  down({2.0f, 0.0f});
  EXPECT_EQ(h.haptics().count(engine::HapticKind::light_impact), 1u);
  size_t clicks = 0;
  // rfind from position 0 tests for a prefix, so clips whose names go on after it count too.
  for (const auto& ev : h.audio().events()) clicks += ev.clip.rfind("spinner_grab", 0) == 0;
  EXPECT_EQ(clicks, 1u);

  move({0.0f, 2.0f});
  // From (2, 0) this is 3 across and 2.5 down, a torque of about 39. The flick to (-4, -4) below
  // gives about 72, so the limit for a pulse lies between them.
  up({-1.0f, -2.5f});  // a weak flick: no pulse
  EXPECT_EQ(h.haptics().count(engine::HapticKind::medium_impact), 0u);
  down({2.0f, 0.0f});
  up({-4.0f, -4.0f});
  EXPECT_EQ(h.haptics().count(engine::HapticKind::medium_impact), 1u);

  // A stored 1 switches a feature off. The haptic totals then have to stay at the two grabs and
  // one strong flick made before.
  set_switch("Vibration", 1);
  set_switch("Sound", 1);
  h.audio().clear_events();
  down({2.0f, 0.0f});
  up({-4.0f, -4.0f});
  EXPECT_EQ(h.haptics().count(engine::HapticKind::light_impact), 2u);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::medium_impact), 1u);
  // Only the spinner's own clips are ruled out; other sounds in the log do not matter.
  for (const auto& ev : h.audio().events()) EXPECT_TRUE(ev.clip.find("spinner_") == std::string::npos) << ev.clip;
}

// --- The collection ---

TEST_F(SpinnersFixture, FirstRunUnlocksAndShowsTheFirstSpinnerWithoutAnAd) {
  load();
  EXPECT_EQ(prefs().get_int("Fidgets0"), 1);
  EXPECT_EQ(shown(), spinner(0));
  EXPECT_EQ(manager->_index, 0);
  EXPECT_EQ(ads->requests, 0);
  EXPECT_TRUE(analytics->events.empty());
  ASSERT_EQ(manager->btns.size(), manager->Spinners.size());
  // Other tests here use items up to index 5, so there must be at least six.
  EXPECT_GE(manager->Spinners.size(), 6u);
  EXPECT_FALSE(badge(0)->active_self());
  for (size_t i = 1; i < manager->btns.size(); ++i) EXPECT_TRUE(badge(int(i))->active_self()) << i;
}

TEST_F(SpinnersFixture, ALockedItemAsksForAnAdAndReportsIt) {
  load();
  tap_item(3);
  EXPECT_EQ(ads->requests, 1);
  EXPECT_EQ(analytics->count("RewardedEvents", "OnItemSelection"), 1u);
  EXPECT_EQ(shown(), spinner(0)) << "nothing changes before the reward";
  // The index moves to the tapped item at once, ahead of what is shown. It is how a later reward
  // knows which item to unlock.
  EXPECT_EQ(manager->_index, 3);
  EXPECT_EQ(prefs().get_int("Fidgets3"), 0);
}

// Two ads are asked for but one reward is granted. It goes to the current index, 4, and item 2
// stays locked with its badge.
TEST_F(SpinnersFixture, TheRewardUnlocksTheItemTappedLastShowsItAndHidesItsBadge) {
  load();
  tap_item(2);
  tap_item(4);
  ASSERT_EQ(ads->requests, 2);
  ads->grant();
  h.run_frames(1);
  EXPECT_EQ(prefs().get_int("Fidgets4"), 1);
  EXPECT_EQ(prefs().get_int("Fidgets2"), 0);
  EXPECT_EQ(shown(), spinner(4));
  EXPECT_FALSE(badge(4)->active_self());
  EXPECT_TRUE(badge(2)->active_self());
  for (int i = 0; i < int(manager->Spinners.size()); ++i)
    EXPECT_EQ(spinner(i)->active_self(), i == 4) << i;

  // A second reward for it changes nothing; an unlocked item is shown at once.
  manager->Rewarded();
  EXPECT_EQ(prefs().get_int("Fidgets4"), 1);
  tap_item(0);
  EXPECT_EQ(shown(), spinner(0));
  tap_item(4);
  EXPECT_EQ(shown(), spinner(4));
  // Still the two requests from the start: unlocked items switch without an ad.
  EXPECT_EQ(ads->requests, 2);
}

TEST_F(SpinnersFixture, UnlocksOutliveTheSceneButItStartsAgainOnTheFirstSpinner) {
  load();
  tap_item(5);
  ads->grant();
  h.run_frames(1);
  ASSERT_EQ(shown(), spinner(5));
  // Builds the scene anew over the same stored prefs. Unlocks are kept there, but the chosen
  // spinner is not.
  load();
  EXPECT_EQ(shown(), spinner(0));
  EXPECT_FALSE(badge(5)->active_self());
  EXPECT_TRUE(badge(1)->active_self());
  tap_item(5);
  EXPECT_EQ(shown(), spinner(5));
  EXPECT_EQ(ads->requests, 1);
}

TEST_F(SpinnersFixture, TheShownSpinnerAloneTakesTouches) {
  load();
  // Written after the scene has loaded, yet the tap honours it, so the unlock has to be read at
  // the time of the tap.
  prefs().set_int("Fidgets1", 1);
  tap_item(1);
  ASSERT_EQ(shown(), spinner(1));
  down({2.0f, 0.0f});
  EXPECT_TRUE(maker(1).isDragging);
  EXPECT_FALSE(maker(0).isDragging);
}

}  // namespace
}  // namespace toys::test
