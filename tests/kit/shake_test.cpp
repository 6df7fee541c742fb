// The timed camera jitter, the jelly shake and the blend-shape driver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "kit/camer_shake.h"
#include "kit/camera_shaker.h"
#include "kit/rotate_blend.h"

using namespace engine;
using kit::CamerShake;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct CamerShakeTest : ::testing::Test {
  Engine e;
  Camera* cam = nullptr;
  CamerShake* shake = nullptr;
  const Vec3 rest{1, 2, -10};
  void SetUp() override {
    Random::seed(42);
    Object* c = e.create("Main Camera");
    c->set_tag("MainCamera");
    c->transform().set_position(rest);
    cam = c->add_component<Camera>();
    shake = e.create("shaker")->add_component<CamerShake>();  // finds the main camera itself
  }
  [[nodiscard]] Vec3 at() const { return cam->transform().position(); }
  // Frames until the shake ends, checking every step stays within the bound.
  int run_checking_steps(int max_frames) {
    // The bound applies to each step from the last position, not to the distance from rest, so the
    // jitter may wander further than shakeMagnetude in total.
    int frames = 0;
    Vec3 last = at();
    while (shake->shaking() && frames < max_frames) {
      e.step(kFrame);
      ++frames;
      const Vec3 now = at();
      // The step that ends the shake is left out, because it jumps from wherever the jitter has
      // led straight back to rest and may exceed the bound.
      if (shake->shaking()) {
        EXPECT_LE(std::abs(now.x - last.x), shake->shakeMagnetude + 1e-6f);
        EXPECT_LE(std::abs(now.y - last.y), shake->shakeMagnetude + 1e-6f);
      }
      EXPECT_EQ(now.z, rest.z);
      last = now;
    }
    return frames;
  }
};

}  // namespace

TEST_F(CamerShakeTest, JittersWithinTheMagnitudeEachStepAndEndsAtRest) {
  shake->ShakeIt();
  e.step(kFrame);
  EXPECT_NE(at(), rest);  // the first step comes at once
  // The frame stepped above is not in this count; the tolerance of two frames allows for it.
  const int frames = run_checking_steps(120);
  // 0.5 s at 60 frames a second.
  EXPECT_NEAR(float(frames) * kFrame, shake->shakeTime, 2 * kFrame);
  EXPECT_EQ(at(), rest);
  EXPECT_EQ(shake->cameraInitialPosition, rest);
}

TEST_F(CamerShakeTest, ASecondShakeWhileOneRunsLengthensItAndStillEndsAtRest) {
  shake->ShakeIt();
  for (int i = 0; i < 15; ++i) e.step(kFrame);
  ASSERT_NE(at(), rest);
  shake->ShakeIt();  // from a jittered camera
  // The running shake's rest position must be kept. Taking the camera's current place instead
  // would end the shake at a jittered point.
  EXPECT_EQ(shake->cameraInitialPosition, rest);

  // 15 + 20 = 35 frames are about 0.58 s, past the first shake's 0.5 s but short of the second's
  // end at frame 45.
  for (int i = 0; i < 20; ++i) e.step(kFrame);  // past the first shake's end
  EXPECT_TRUE(shake->shaking());
  run_checking_steps(120);
  EXPECT_EQ(at(), rest);

  // Repeated back-to-back shakes never let the camera drift.
  for (int round = 0; round < 5; ++round) {
    shake->ShakeIt();
    // Seven frames are about 0.12 s, so every new ShakeIt meets a shake still running.
    for (int i = 0; i < 7; ++i) e.step(kFrame);
  }
  run_checking_steps(120);
  EXPECT_EQ(at(), rest);
}

TEST_F(CamerShakeTest, StoppingWithNoShakeLeavesTheCameraWhereItIs) {
  const Vec3 moved(5, 6, -10);
  cam->transform().set_position(moved);
  // No shake has run, so there is no saved position to restore; writing one anyway would throw the
  // camera off its new place.
  shake->StopCameraShaking();
  EXPECT_EQ(at(), moved);
}

TEST_F(CamerShakeTest, DestroyingTheShakerMidShakePutsTheCameraBack) {
  shake->ShakeIt();
  for (int i = 0; i < 10; ++i) e.step(kFrame);
  // The camera is on another object and outlives the shaker, which has to put it back as it goes.
  e.destroy(&shake->object());
  e.step(kFrame);
  EXPECT_EQ(at(), rest);
}

TEST(CamerShakeWithoutCamera, DoesNothing) {
  Engine e;
  auto* shake = e.create("shaker")->add_component<CamerShake>();
  shake->ShakeIt();
  EXPECT_FALSE(shake->shaking());
  e.step(kFrame);
}

TEST(CameraShaker, OverlappingJellyShakesComeBackToTheRestingPosition) {
  Random::seed(9);
  Engine e;
  Object* o = e.create("jelly");
  const Vec3 rest(1, 2, 3);
  o->transform().set_local_position(rest);
  auto* shaker = o->add_component<kit::CameraShaker>();
  EXPECT_TRUE(shaker->call("Jelly_shake"));  // reachable from controls and animations
  float furthest = 0;
  for (int round = 0; round < 4; ++round) {
    // Nine frames leave the jelly displaced when the next shake starts, so a shake that took its
    // current place for rest would drift.
    for (int i = 0; i < 9; ++i) {
      e.step(kFrame);
      furthest = std::max(furthest, glm::length(o->transform().local_position() - rest));
    }
    ASSERT_NE(o->transform().local_position(), rest);
    shaker->Jelly_shake();
  }
  for (int i = 0; i < 60 && shaker->shaking(); ++i) {
    e.step(kFrame);
    furthest = std::max(furthest, glm::length(o->transform().local_position() - rest));
  }
  EXPECT_FALSE(shaker->shaking());
  EXPECT_EQ(o->transform().local_position(), rest);
  EXPECT_GT(furthest, 0.0f);
  // Overlapping shakes do not add up: four of them stay within the strength of one.
  EXPECT_LE(furthest, kit::CameraShaker::kStrength + 1e-4f);
}

TEST(Rotate_Blend, SwellsToItsHoldAndSinksBackToZero) {
  Engine e;
  auto* blend = e.create("slime")->add_component<kit::Rotate_Blend>();
  EXPECT_TRUE(blend->call("SizeIncrease"));
  e.step(kFrame);
  EXPECT_NEAR(blend->blendValue, 650 * kFrame, 1e-3f);
  // Eleven frames at 650 a second would reach about 119, so the value has been stopped at
  // kMaxWeight.
  for (int i = 0; i < 10; ++i) e.step(kFrame);
  EXPECT_FLOAT_EQ(blend->blendValue, kit::Rotate_Blend::kMaxWeight);
  blend->SizeDecrease();
  e.step(kFrame);
  EXPECT_NEAR(blend->blendValue, kit::Rotate_Blend::kMaxWeight - 350 * kFrame, 1e-3f);
  // In 21 frames the weight could sink by 122.5, more than it had, so it must stop at exactly zero
  // and not go negative.
  for (int i = 0; i < 20; ++i) e.step(kFrame);
  EXPECT_EQ(blend->blendValue, 0.0f);
}
