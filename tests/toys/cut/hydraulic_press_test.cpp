// The press head, the squeeze, the breakage, the object cycle and the sound
// and haptic gating, on a bare press driven by real physics.
#include <gtest/gtest.h>

#include "press_fixture.h"

namespace toys::test {
namespace {

using engine::HapticKind;

TEST_F(PressFixture, HeadDescendsOnlyWhileTheButtonIsHeld) {
  build({{Piece::squeezy}});
  h.run_frames(10);
  EXPECT_FLOAT_EQ(head_y(), kHeadY);
  EXPECT_FALSE(motor_playing());

  mover->GiveInput(true);
  h.run_frames(10);
  // Ten frames of one 0.02 s physics step each, so 0.2 * moveSpeed in all. The tolerance leaves
  // room for a move that has been asked for but hasn't landed.
  EXPECT_NEAR(head_y(), kHeadY - 10 * 0.02f * mover->moveSpeed, 0.021f);
  EXPECT_TRUE(motor_playing());

  mover->GiveInput(false);
  h.run_frames(1);  // the move asked for in the last held frame
  const float stopped = head_y();
  h.run_frames(10);
  EXPECT_FLOAT_EQ(head_y(), stopped);
  EXPECT_TRUE(motor_playing()) << "the motor runs on until the next object is set up";

  mover->GiveInput(true);
  h.run_frames(5);
  EXPECT_LT(head_y(), stopped - 0.05f);
}

TEST_F(PressFixture, HeadKeepsItsSpeedWhenFramesOutnumberPhysicsSteps) {
  build({{Piece::squeezy}});
  // Half a second is now 60 frames but only 25 physics steps of 0.02 s. A full step's travel for
  // each frame would give 1.2 * moveSpeed instead of the 0.5 * moveSpeed expected below.
  h.set_fps(120);
  mover->GiveInput(true);
  h.run_seconds(0.5);
  mover->GiveInput(false);
  // Three frames at 120 a second last 0.025 s, longer than one physics step, so the last move
  // asked for has landed before the height is read.
  h.run_frames(3);
  EXPECT_NEAR(head_y(), kHeadY - 0.5f * mover->moveSpeed, 0.03f);
}

TEST_F(PressFixture, SqueezeAddsBlendSpeedPerContactStepAndFinishes) {
  build({{Piece::squeezy}, {Piece::squeezy}});
  engine::TweenPlayer* bulge = mover->BallTween.get();
  ASSERT_NE(bulge, nullptr);
  press_until_squeezing();
  EXPECT_TRUE(bulge->is_playing()) << "the object's own tween replays at the first touch";
  // Lets the last move asked for land, so that head_still is the height at which the head really
  // stops.
  h.run_frames(1);
  const float head_still = head_y();

  // The weight on the mesh lags one step behind the squeeze weight, and the
  // squeeze goes on while the head stands still.
  for (int i = 0; i < 19; ++i) {
    // Each touching step writes the current weight to the mesh and then adds blendSpeed, here 1,
    // so the mesh shows the value from before the step.
    const float before = mover->blendOne;
    h.run_frames(1);
    ASSERT_FLOAT_EQ(mover->blendOne, before + 1);
    ASSERT_FLOAT_EQ(current_renderer()->blend_shape_weight(0), before);
  }
  EXPECT_FLOAT_EQ(head_y(), head_still);

  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  // The hundredth step writes 99 to the mesh and then takes blendOne from 99 to 100, which
  // finishes the object and resets blendOne to 0. The mesh keeps 99.
  EXPECT_FLOAT_EQ(current_renderer()->blend_shape_weight(0), 99);
  EXPECT_FLOAT_EQ(mover->blendOne, 0);
  EXPECT_FALSE(mover->blendOneFinished);
  EXPECT_FALSE(mover->eventTrigger->enabled());
  // Finished: further touching steps squeeze nothing more.
  h.run_frames(10);
  EXPECT_FLOAT_EQ(mover->blendOne, 0);
  EXPECT_FLOAT_EQ(current_renderer()->blend_shape_weight(0), 99);
}

TEST_F(PressFixture, SquashSoundAndAirBurstFireOnceOnTheStepPastThirty) {
  build({{Piece::squeezy}});
  press_until_squeezing();
  Object* air = mover->AirParticles.get();
  ASSERT_TRUE(h.run_until([this] { return mover->blendOne >= 30; }, 2));
  // The threshold is strict: exactly 30 sets nothing off, and the next step, to 31, does.
  EXPECT_FLOAT_EQ(mover->blendOne, 30);
  EXPECT_FALSE(air->active_self());
  EXPECT_EQ(plays("sfx2"), 0u);
  h.run_frames(1);
  EXPECT_TRUE(mover->playsoundBlend);
  EXPECT_TRUE(air->active_self());
  EXPECT_EQ(air->transform().position(), current()->transform().position());
  EXPECT_EQ(plays("sfx2"), 1u);
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  // Every later step is past 30 as well; playsoundBlend, once set, keeps the sound from repeating.
  EXPECT_EQ(plays("sfx2"), 1u);
}

// A squeeze takes 100 / blendSpeed touching steps, rounded up.
class SqueezeLength : public PressFixture, public ::testing::WithParamInterface<std::pair<float, long long>> {};

TEST_P(SqueezeLength, StepsToFinish) {
  const auto [speed, steps] = GetParam();
  build({{Piece::squeezy}}, speed);
  press_until_squeezing();
  const long long first = physics_steps();  // the first touching step has run
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  // The first reading is taken when one touching step has already run, so the difference is one
  // short and the 1 puts that step back.
  EXPECT_EQ(physics_steps() - first + 1, steps);
}

// At speed 3, 33 steps reach only 99 and the 34th passes 100; at 2.5 the fortieth lands on 100
// exactly.
INSTANTIATE_TEST_SUITE_P(BlendSpeeds, SqueezeLength,
                         ::testing::Values(std::pair{1.0f, 100LL}, std::pair{2.5f, 40LL}, std::pair{3.0f, 34LL}));

TEST_F(PressFixture, ObjectWithoutItsOwnTweenIsSqueezedAndReplaysNothing) {
  build({{Piece::squeezy_without_tween}});
  // The handle is empty for such an object, and the first touch must get past that and still
  // squeeze it to the end.
  EXPECT_TRUE(mover->BallTween.empty());
  press_until_squeezing();
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
}

TEST_F(PressFixture, BreakablePartsComeLooseAtEachTouchUntilTargetIsReached) {
  build({{Piece::stack, 4}});
  // The target is one less than the number of parts: 3 of 4 here, 2 for a stack of 3, and 0 for a
  // single part.
  EXPECT_EQ(mover->Target, 3);
  for (engine::Rigidbody* b : parts()) EXPECT_TRUE(b->is_kinematic());
  Object* sparks = mover->sparkParticles.get();
  Object* metal = mover->MetalParticles.get();
  engine::TweenPlayer* cam = mover->CamTween.get();

  mover->GiveInput(true);
  ASSERT_TRUE(h.run_until([this] { return !mover->detachedBodies.empty(); }, 5));
  // The top part came loose; its lid shook the camera.
  std::vector<engine::Rigidbody*> p = parts();
  // Parts are numbered from the bottom, so the descending head meets number 3 first.
  EXPECT_FALSE(p[3]->is_kinematic());
  EXPECT_TRUE(p[0]->is_kinematic() && p[1]->is_kinematic() && p[2]->is_kinematic());
  EXPECT_EQ(mover->detachedBodies.front().get(), p[3]);
  EXPECT_TRUE(sparks->active_self());
  EXPECT_EQ(plays("sfx5"), 1u);
  EXPECT_TRUE(cam->is_playing());
  EXPECT_FALSE(metal->active_self());

  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  // A lower bound, since more touches than the target needs may already have been recorded by the
  // time this is read.
  EXPECT_GE(int(mover->detachedBodies.size()), mover->Target);
  EXPECT_FALSE(p[1]->is_kinematic());
  EXPECT_TRUE(metal->active_self());
  EXPECT_EQ(metal->transform().position(), current()->transform().position());
  EXPECT_EQ(plays("sfx1"), 1u);
  EXPECT_FALSE(mover->eventTrigger->enabled());
  EXPECT_TRUE(mover->shouldMove) << "a head that was descending keeps descending";
}

TEST_F(PressFixture, RepeatedTouchesOfOnePartCountEachTime) {
  build({{Piece::stack, 4}});
  engine::Collider& top = part_collider(3);
  // Calls the trigger handler directly, so the number of touches is exact and doesn't depend on
  // physics.
  for (int i = 0; i < 2; ++i) mover->on_trigger_enter(top);
  EXPECT_FALSE(mover->AllDone);
  mover->on_trigger_enter(top);
  EXPECT_TRUE(mover->AllDone);
  ASSERT_EQ(mover->detachedBodies.size(), 3u);
  // The list holds one entry for each touch, not for each part: the same body three times reaches
  // the target of 3.
  EXPECT_EQ(mover->detachedBodies[0], mover->detachedBodies[2]);
}

TEST_F(PressFixture, ObjectWithFewerThanTwoPartsNeverFinishesByBreakage) {
  build({{Piece::stack, 1}});
  // A target of 0 doesn't count as already reached. Five touches leave the object unfinished and
  // the button answering.
  EXPECT_EQ(mover->Target, 0);
  for (int i = 0; i < 5; ++i) mover->on_trigger_enter(part_collider(0));
  EXPECT_FALSE(mover->AllDone);
  EXPECT_TRUE(mover->eventTrigger->enabled());
}

TEST_F(PressFixture, BottomBringsTheNextObjectHalfASecondLaterAndTheCycleWraps) {
  build({{Piece::squeezy}, {Piece::stack, 3}});
  EXPECT_EQ(plays("sfx4"), 0u) << "the first object comes without the release sound";
  Object* first = current();
  EXPECT_EQ(mover->currentObj, 0);
  // currentObj is the object now under the press and index the one to come next; with two objects
  // they go from 0 and 1 to 1 and 0.
  EXPECT_EQ(mover->index, 1);

  mover->GiveInput(true);
  h.run_frames(20);
  // Stands in for the head reaching the bottom, which alone starts the change of object; the
  // squeeze needn't be finished.
  mover->on_trigger_enter(stopper());
  EXPECT_FALSE(mover->shouldMove);
  // The two waits, 0.46 s and then 0.06 s more, fall on either side of the half second.
  h.run_seconds(0.46);
  EXPECT_EQ(current(), first);
  h.run_seconds(0.06);
  ASSERT_NE(current(), first);
  EXPECT_EQ(current()->name(), "Stack");
  EXPECT_EQ(mover->currentObj, 1);
  EXPECT_EQ(mover->index, 0);
  EXPECT_EQ(mover->Target, 2);
  EXPECT_FLOAT_EQ(head_y(), kHeadY);
  EXPECT_EQ(plays("sfx4"), 1u);
  EXPECT_FALSE(motor_playing());
  EXPECT_TRUE(mover->detachedBodies.empty());
  EXPECT_TRUE(mover->eventTrigger->enabled());
  // The old object is looked for one frame after the swap, once its destruction has gone through.
  h.run_frames(1);
  EXPECT_EQ(h.find("Squeezy"), nullptr) << "the finished object is gone";

  mover->on_trigger_enter(stopper());
  h.run_seconds(0.52);
  EXPECT_EQ(current()->name(), "Squeezy");
  EXPECT_EQ(mover->currentObj, 0);
  EXPECT_EQ(plays("sfx4"), 2u);
}

TEST_F(PressFixture, SqueezeWeightCarriesOverToTheNextSqueezableObject) {
  build({{Piece::squeezy}, {Piece::stack, 3}, {Piece::squeezy}});
  press_until_squeezing();
  // The weight is 1 after the first touching step, and 39 more make it 40.
  h.run_frames(39);
  ASSERT_FLOAT_EQ(mover->blendOne, 40);
  // The head reaches the bottom before the squeeze is through (it touches on meanwhile).
  mover->on_trigger_enter(stopper());
  h.run_seconds(0.52);
  // Read only now, because the head goes on touching during the wait. About 26 steps fit in 0.52
  // s, which leaves the weight well under 100, so no finish resets it.
  const float carried = mover->blendOne;
  EXPECT_GE(carried, 40);
  mover->on_trigger_enter(stopper());
  h.run_seconds(0.52);
  ASSERT_EQ(mover->currentObj, 2);
  EXPECT_FLOAT_EQ(mover->blendOne, carried);
  // The swap clears this flag but not the weight, so the next squeezable object can make its
  // squash sound at its very first step.
  EXPECT_FALSE(mover->playsoundBlend);
  mover->GiveInput(true);
  ASSERT_TRUE(h.run_until([this, carried] { return mover->blendOne > carried; }, 5));
  EXPECT_FLOAT_EQ(mover->blendOne, carried + 1);
  EXPECT_FLOAT_EQ(current_renderer()->blend_shape_weight(0), carried);
  EXPECT_TRUE(mover->playsoundBlend) << "past 30 at its first step";
}

TEST_F(PressFixture, ResetValuesAndSqueezeFootball) {
  build({{Piece::squeezy}});
  press_until_squeezing();
  h.run_frames(5);
  mover->ResetValues();
  EXPECT_FLOAT_EQ(mover->blendOne, 0);
  EXPECT_FLOAT_EQ(mover->blendTwo, 0);
  EXPECT_FALSE(mover->blendOneFinished);

  mover->SqueezeFootball();
  // The waits of 0.96 s and 0.06 s fall on either side of the one second after which the head is
  // set moving again.
  h.run_seconds(0.96);
  EXPECT_FALSE(mover->shouldMove);
  h.run_seconds(0.06);
  EXPECT_TRUE(mover->shouldMove);
}

// The stored values run backwards: 0 is on and 1 is off, for both switches.
struct Switches {
  int sound;
  int vibration;
  bool sounds_expected;
  bool pulses_expected;
};

class PressGating : public PressFixture, public ::testing::WithParamInterface<Switches> {};

TEST_P(PressGating, EffectSoundsFollowSoundAndPulsesFollowVibration) {
  const Switches s = GetParam();
  // Set before the press is built, so that they hold for every sound and pulse of the run.
  set_switch("Sound", s.sound);
  set_switch("Vibration", s.vibration);
  build({{Piece::squeezy}, {Piece::stack, 3}});
  press_until_squeezing();
  // The motor loop follows the sound switch as well, though it isn't among the one-shots counted
  // below.
  EXPECT_EQ(motor_playing(), s.sounds_expected);
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  mover->on_trigger_enter(stopper());
  h.run_seconds(0.52);
  mover->GiveInput(true);
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 8));

  // Squash, release, top hit and finish: four effect sounds with their pulses.
  EXPECT_EQ(one_shots(), s.sounds_expected ? 4u : 0u);
  // Counts only pulses of the vibrate kind, three against four sounds, so the two totals aren't
  // meant to match.
  EXPECT_EQ(h.haptics().count(HapticKind::vibrate), s.pulses_expected ? 3u : 0u);
}

// All four combinations, so that a switch acting on the other's output would show: 1 and 0 must be
// silent yet still pulse.
INSTANTIATE_TEST_SUITE_P(Switches, PressGating,
                         ::testing::Values(Switches{0, 0, true, true}, Switches{1, 0, false, true},
                                           Switches{0, 1, true, false}, Switches{1, 1, false, false}));

}  // namespace
}  // namespace toys::test
