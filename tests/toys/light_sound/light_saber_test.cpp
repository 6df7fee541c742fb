// The light saber as a player meets it: ignition and release through the
// button, the blade's growth and retraction, shakes and swings, the sound,
// vibration and input gates, and the power running out.
#include <gtest/gtest.h>

#include <algorithm>

#include "saber_fixture.h"

namespace toys::test {
namespace {

using engine::HapticKind;

// The toy's static manager follows its object: a revisit names the new
// visit's manager, and once the toy is left it reads empty, so nothing that
// asks for it afterwards reaches a destroyed manager.
TEST_F(SaberFixture, TheInstanceStaticReadsEmptyOnceItsSceneIsGone) {
  load();
  // Kept as a handle rather than a raw pointer, so it can still be tested and its id read once the
  // manager it names has been destroyed.
  const engine::Handle<LightSaberGameManager> first = LightSaberGameManager::instance;
  load();  // the revisit
  EXPECT_FALSE(first) << "the first visit's manager is gone";
  ASSERT_TRUE(LightSaberGameManager::instance);
  EXPECT_NE(LightSaberGameManager::instance.id(), first.id()) << "the static names the revisit's manager";

  h.load("Elsewhere", [](engine::Engine& e) { e.create("Nothing"); });
  h.run_frames(1);
  EXPECT_FALSE(LightSaberGameManager::instance);
  EXPECT_EQ(LightSaberGameManager::instance.get(), nullptr);
}

TEST_F(SaberFixture, HoldingTheButtonLightsTheBladeAndLettingGoRetractsIt) {
  load();
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_FLOAT_EQ(top_padding(), float(selector->maxPadding));
  press();
  h.run_frames(1);
  EXPECT_TRUE(selector->isLightSaberOn);
  EXPECT_EQ(plays(audio->sfx_lightSaberStart), 1u);
  // One second passes both delayed steps, the lightning at 0.5 s and the hum at 0.9 s, and leaves
  // the blade fully grown, so all of them can be checked together.
  h.run_seconds(1);
  EXPECT_LE(top_padding(), float(selector->minPadding));
  EXPECT_TRUE(selector->lightening->is_playing());
  EXPECT_TRUE(selector->dots->is_playing());
  EXPECT_TRUE(humming());
  release();
  h.run_frames(1);
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_FALSE(humming());
  EXPECT_EQ(plays(audio->sfx_lightSaberStop), 1u);
  EXPECT_FALSE(selector->lightening->is_emitting());
  EXPECT_FALSE(selector->dots->is_emitting());
  h.run_seconds(1);
  EXPECT_GE(top_padding(), float(selector->maxPadding));
}

// The top padding moves by the per-frame speeds, whatever the frame rate,
// and is not clamped: the last step may pass the bound.
TEST_F(SaberFixture, MaskPaddingMovesByThePerFrameSteps) {
  load();
  const float max = float(selector->maxPadding), min = float(selector->minPadding);
  // Half the fixture's usual 60 frames a second: steps scaled by frame time would come out twice
  // as large here and fail on the first frame.
  h.set_fps(30);
  selector->LightSaberPressDown();
  float expected = max;
  // The expected value is built by the same repeated subtraction as the padding, so it also
  // carries the overshoot. With a start of 10, a bound of 0 and a step of 4 it would read 6, 2, -2
  // and stop.
  while (expected > min) {
    h.run_frames(1);
    expected -= selector->lightOnSpeed;
    ASSERT_FLOAT_EQ(top_padding(), expected);
  }
  // The step before the last was still above the bound, so the overshoot is less than one step.
  EXPECT_GT(top_padding(), min - selector->lightOnSpeed);
  h.run_frames(3);
  EXPECT_FLOAT_EQ(top_padding(), expected) << "a grown blade stays put";
  const auto left = selector->lightSaberMask->padding();
  EXPECT_EQ(glm::vec3(left.x, left.y, left.z), glm::vec3(0.0f)) << "only the top padding moves";

  selector->LightSaberPressUp();
  // The way back starts from the overshot value, not from the minimum, because nothing snapped the
  // padding to its bound.
  while (expected < max) {
    h.run_frames(1);
    expected += selector->lightOffSpeed;
    ASSERT_FLOAT_EQ(top_padding(), expected);
  }
  EXPECT_LT(top_padding(), max + selector->lightOffSpeed);
  EXPECT_EQ(selector->lightSaberMask->clip_rect().height, 0.0f) << "a hidden blade lets nothing through";
}

TEST_F(SaberFixture, AQuickTapGrowsTheBladeAFewStepsAndRetractsIt) {
  load();
  const float max = float(selector->maxPadding);
  h.tap(ignition());
  h.run_frames(2);
  EXPECT_FALSE(selector->isLightSaberOn);
  // The tap and the two frames after it amount to one growing step and one retracting step. With a
  // maximum of 100 and speeds of 8 and 5, the padding would be 97.
  EXPECT_FLOAT_EQ(top_padding(), max - selector->lightOnSpeed + selector->lightOffSpeed);
  h.run_seconds(0.5);
  EXPECT_GE(top_padding(), max);
}

// Releasing early: the lightning starts 0.5 s and the hum 0.9 s after the
// press, only if the blade is still lit then.
struct Hold {
  double seconds;
  // Whether the lightning should be seen in any frame, during the hold or in the 1.5 s after it.
  bool lightning;
  bool hum;
};

class SaberHold : public SaberFixture, public ::testing::WithParamInterface<Hold> {};

TEST_P(SaberHold, EffectsNeedTheBladeStillLitWhenTheyAreDue) {
  const Hold hold = GetParam();
  load();
  press();
  bool lightning_seen = false;
  // The condition returns false every time, so this runs for the whole hold and serves to sample
  // the lightning as it goes. A single look at the end could miss lightning that the release had
  // already stopped.
  h.run_until(
      [&] {
        lightning_seen |= selector->lightening->is_playing();
        return false;
      },
      hold.seconds);
  release();
  // Watching goes on past the release until both delays have run out with the blade dark. After a
  // 0.3 s hold the lightning falls due 0.2 s into this stretch and must not appear.
  h.run_until(
      [&] {
        lightning_seen |= selector->lightening->is_playing();
        return false;
      },
      1.5);
  EXPECT_EQ(lightning_seen, hold.lightning);
  // The play count is used because the release has silenced the hum by now, so humming() would be
  // false for every hold.
  EXPECT_EQ(plays(audio->sfx_lightSaberIdle) > 0, hold.hum);
}

// The holds bracket both delays: 0.3 and 0.45 end before the lightning at 0.5 s, 0.7 and 0.85 fall
// between it and the hum at 0.9 s, and 1.2 outlasts both.
INSTANTIATE_TEST_SUITE_P(Releases, SaberHold,
                         ::testing::Values(Hold{0.3, false, false}, Hold{0.45, false, false}, Hold{0.7, true, false},
                                           Hold{0.85, true, false}, Hold{1.2, true, true}));

TEST_F(SaberFixture, ScheduledStepsAreNeverCancelled) {
  load();
  press();
  // Counting from the first press, the release comes at 0.2 s and the second press at 0.3 s. The
  // two hum starts are then due at 0.9 s and 1.2 s, both before the test stops at 1.8 s.
  h.run_seconds(0.2);
  release();
  h.run_seconds(0.1);
  press();
  h.run_seconds(1.5);
  // The first press's hum start finds the blade lit again, and so does the second's.
  EXPECT_EQ(plays(audio->sfx_lightSaberIdle), 2u);
  EXPECT_EQ(plays(audio->sfx_lightSaberStart), 2u);
  EXPECT_TRUE(humming());
}

TEST_F(SaberFixture, AShakeWhileOffLatchesAndShakesWaitForTheNextRelease) {
  load();
  jolt();
  h.run_frames(1);
  lie_flat();
  h.run_frames(1);
  EXPECT_TRUE(acc->isShake);
  EXPECT_EQ(swings(), 0u);
  // Well past the 0.3 s after which a swing would have reset the latch.
  h.run_seconds(1);
  EXPECT_TRUE(acc->isShake) << "no swing, so nothing resets the latch";

  press();
  h.run_seconds(1);
  jolt();
  h.run_seconds(0.2);
  lie_flat();
  h.run_seconds(0.2);
  EXPECT_EQ(swings(), 0u) << "shakes are ignored while latched";
  release();
  h.run_frames(1);
  EXPECT_FALSE(acc->isShake) << "the release clears the latch";

  press();
  h.run_seconds(0.5);
  jolt();
  h.run_frames(1);
  EXPECT_EQ(swings(), 1u);
}

TEST_F(SaberFixture, ShakingContinuouslyWhileLitSwingsOncePerThreeTenthsOfASecond) {
  load();
  press();
  h.run_seconds(1);
  // Marks where the log stands after ignition, so that only events from the shaking are scanned
  // below.
  const size_t first_event = h.audio().events().size();
  float side = 1;
  for (int frame = 0; frame < 180; ++frame) {
    h.tilt({2.5f * side, 0, -1});
    // The side flips every frame because the detector measures the jump away from a low-pass
    // filtered reading. A tilt held still would be absorbed by the filter and stop counting as a
    // shake.
    side = -side;
    h.run_frames(1);
  }
  std::vector<double> times;
  const auto& events = h.audio().events();
  for (size_t i = first_event; i < events.size(); ++i)
    if (events[i].clip == audio->sfx_lightSaberSwing1->name() || events[i].clip == audio->sfx_lightSaberSwing2->name())
      times.push_back(events[i].time);
  // 180 frames are 3 s, room for ten swings 0.3 s (18 frames) apart. Nine are accepted because the
  // latch may take a frame or two more to clear: at 20 frames each, swings would fall on frames 0,
  // 20 and so on up to 160.
  ASSERT_GE(times.size(), 9u);
  EXPECT_LE(times.size(), 10u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.3 - 1e-6) << "swing " << i;
  // Both whooshes are heard.
  EXPECT_GT(plays(audio->sfx_lightSaberSwing1), 0u);
  EXPECT_GT(plays(audio->sfx_lightSaberSwing2), 0u);
}

TEST_F(SaberFixture, TheDetectorComparesTheThresholdWithTheSquaredMagnitude) {
  load();
  // One frame of the filter at factor 1/60 from lying flat: d = 59/60 of the jump.
  const float jump = std::sqrt(acc->shakeDetectionThreshold) * 60.0f / 59.0f;
  // The jump is sized so that 59/60 of it, squared, equals the threshold. Two percent less gives
  // 0.98 squared, about 0.96 of the threshold, and two percent more gives about 1.04.
  h.tilt({jump * 0.98f, 0, -1});
  h.run_frames(1);
  EXPECT_FALSE(acc->isShake);
  EXPECT_NEAR(acc->lowPassFilterFactor, 1.0f / 60.0f, 1e-6f);
  lie_flat();
  // Gives the filter time to fade what the first tilt left in it, so the second jump is again
  // measured from nearly flat.
  h.run_seconds(2);
  h.tilt({jump * 1.02f, 0, -1});
  h.run_frames(1);
  EXPECT_TRUE(acc->isShake);
}

TEST_F(SaberFixture, WithSoundOffTheBladeStillGrowsLightsAndRetractsSilently) {
  // The stored switch is inverted: 1 means sound off and 0 means sound on.
  set_switch("Sound", 1);
  load();
  press();
  h.run_seconds(1.2);
  EXPECT_LE(top_padding(), float(selector->minPadding));
  EXPECT_TRUE(selector->lightening->is_playing());
  jolt();
  h.run_frames(1);
  EXPECT_TRUE(acc->isShake) << "the swing's latch runs as ever";
  release();
  h.run_seconds(1);
  EXPECT_GE(top_padding(), float(selector->maxPadding));
  EXPECT_TRUE(h.audio().events().empty());
}

// The gain the mixer is handed for the hum (0 when it is not sounding).
TEST_F(SaberFixture, AHumCaughtPlayingWhenSoundGoesOffIsSilentUntilItComesBack) {
  load();
  press();
  h.run_seconds(1.2);
  ASSERT_TRUE(humming());
  // A missing voice also reads as 0, so the gain alone cannot tell a muted hum from a stopped one.
  // The humming() check below makes that distinction.
  auto hum_gain = [&] {
    for (const engine::VoiceView& v : h.audio().voices())
      if (v.source == audio->audioSource.get() && !v.one_shot) return v.gain;
    return 0.0f;
  };
  EXPECT_GT(hum_gain(), 0.0f);
  set_switch("Sound", 1);
  h.run_frames(1);
  EXPECT_TRUE(humming()) << "the hum keeps its place";
  EXPECT_EQ(hum_gain(), 0.0f);
  h.run_seconds(1);
  EXPECT_EQ(hum_gain(), 0.0f);
  set_switch("Sound", 0);
  h.run_frames(1);
  EXPECT_FLOAT_EQ(hum_gain(), audio->audioSource->volume()) << "back at the toy's volume";
}

struct Switches {
  // Both switches are stored inverted: 0 lets the sound or the pulse through and 1 holds it back.
  int sound;
  int vibration;
};

class SaberGating : public SaberFixture, public ::testing::WithParamInterface<Switches> {};

TEST_P(SaberGating, IgnitionSwingAndPowerDownSoundAndPulseByTheSwitches) {
  const Switches s = GetParam();
  set_switch("Sound", s.sound);
  set_switch("Vibration", s.vibration);
  load();
  press();
  // Longer than the hum's 0.9 s delay, so the idle clip has its one play before the release.
  h.run_seconds(1);
  jolt();
  h.run_frames(1);
  release();
  h.run_frames(1);
  const bool sounds = s.sound == 0, pulses = s.vibration == 0;
  EXPECT_EQ(plays(audio->sfx_lightSaberStart), sounds ? 1u : 0u);
  EXPECT_EQ(plays(audio->sfx_lightSaberIdle), sounds ? 1u : 0u);
  EXPECT_EQ(swings(), sounds ? 1u : 0u);
  EXPECT_EQ(plays(audio->sfx_lightSaberStop), sounds ? 1u : 0u);
  // One cycle of ignition, swing and release gives one pulse of each of these three kinds, and
  // none when vibration is off, whatever the sound switch says.
  EXPECT_EQ(h.haptics().count(HapticKind::medium_impact), pulses ? 1u : 0u);
  EXPECT_EQ(h.haptics().count(HapticKind::light_impact), pulses ? 1u : 0u);
  EXPECT_EQ(h.haptics().count(HapticKind::soft_impact), pulses ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Switches, SaberGating,
                         ::testing::Values(Switches{0, 0}, Switches{1, 0}, Switches{0, 1}, Switches{1, 1}));

TEST_F(SaberFixture, OneShotsCutEachOtherAndVaryTheirPitch) {
  load();
  press();
  h.run_seconds(1);
  const engine::AudioSource* fx = audio->effectSource.get();
  std::vector<float> pitches;
  for (int i = 0; i < 4; ++i) {
    jolt();
    h.run_frames(1);
    lie_flat();
    // Longer than the 0.3 s latch, so the next round's jolt is taken as a new shake.
    h.run_seconds(0.4);
    pitches.push_back(fx->pitch());
    EXPECT_EQ(fx->one_shots().size(), 0u);
    EXPECT_FALSE(fx->loop());
  }
  for (float p : pitches) EXPECT_NEAR(p, 1.0f, 0.05f + 1e-6f);
  // Asks only that two of the four pitches differ, since a varying pitch may repeat.
  EXPECT_NE(*std::min_element(pitches.begin(), pitches.end()), *std::max_element(pitches.begin(), pitches.end()));
}

TEST_F(SaberFixture, WhileTheInputBlockIsUpIgnitionDoesNothingButAReleaseStillRuns) {
  ads::AdCaller& caller = facades.install_ad_caller();
  load();
  caller.isAdPanelOPen = true;
  press();
  h.run_seconds(1.2);
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_TRUE(h.audio().events().empty());
  EXPECT_TRUE(h.haptics().pulses().empty());
  // Ends the blocked touch so that the next press is a new one. This release, with the blade never
  // lit, must make no stop sound: the count of one at the end of the test covers both releases.
  release();
  h.run_frames(1);

  caller.isAdPanelOPen = false;
  press();
  h.run_seconds(1.2);
  ASSERT_TRUE(selector->isLightSaberOn);
  // The block goes up in the middle of a hold. If it stopped the release as well, the blade would
  // stay lit and humming with no finger on the button.
  caller.isAdPanelOPen = true;
  release();
  h.run_frames(1);
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_FALSE(humming());
  EXPECT_EQ(plays(audio->sfx_lightSaberStop), 1u);
}

TEST_F(SaberFixture, RunningOutOfPowerDarkensTheBladeOnceAndLeavesOnlyTheStartSound) {
  load();
  press();
  h.run_seconds(1.2);
  ASSERT_TRUE(humming());
  // Set by hand, with no shake, so that the reset after the power runs out can be observed.
  acc->isShake = true;
  // Enough calls to drain a full charge of 1, rounded up. A rate of 0.3 would need 4 calls and end
  // below zero, which is why the power is checked as at most 0.
  const int calls = int(std::ceil(1.0f / selector->unfillRate));
  for (int i = 0; i < calls; ++i) selector->PowerConsuming();
  EXPECT_LE(selector->power(), 0.0f);
  EXPECT_TRUE(selector->onceRefill);
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_FALSE(humming());
  EXPECT_FALSE(selector->lightening->is_emitting());
  h.run_seconds(0.35);
  EXPECT_FALSE(acc->isShake) << "the latch is reset 0.3 s later";
  // The finger is still down after the blade went dark, so it has to lift before a second press
  // can be tried.
  release();
  h.run_seconds(1);

  press();
  h.run_seconds(1.2);
  EXPECT_FALSE(selector->isLightSaberOn);
  EXPECT_GE(top_padding(), float(selector->maxPadding));
  EXPECT_EQ(plays(audio->sfx_lightSaberStart), 2u);
  EXPECT_EQ(plays(audio->sfx_lightSaberIdle), 1u) << "no hum without power";
}

}  // namespace
}  // namespace toys::test
