// The grass cutting in its scene: the mower's limits fitted to the camera
// (also when they cross on a small view), the mower gliding after a held
// finger and facing along its way, clippings only while it moves, the sound
// switch, the ad panel, and a mown lawn renewed at once.
#include "toys/clean/grass_cutting.h"

#include <cmath>
#include <string>

#include "clean_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "toys/clean/grass_cutting_scene.h"

namespace toys::test {
namespace {

class GrassCutting : public CleanScene {
 protected:
  void start() {
    load(std::string(kGrassCuttingScene), build_grass_cutting);
    mower = h.find_component<GrassCutManager>();
    ASSERT_NE(mower, nullptr);
    mask = mower->GrassInts.get();
    ASSERT_NE(mask, nullptr);
  }

  [[nodiscard]] Vec3 cutter() { return mower->cutter->transform().position(); }
  [[nodiscard]] bool clippings() { return mower->grassPart->is_playing(); }
  // Mows the lawn in rows with one long press, stopping once it is done.
  void mow_rows(int rows) {
    namespace l = grass_cutting_layout;
    h.touch_down(0, screen_of(cutter()));
    h.run_frames(1);
    for (int r = 0; r < rows && mower->lawns == 0; ++r) {
      const float y = l::kLawnBottom + 0.6f + (l::kLawnTop - l::kLawnBottom - 1.2f) * float(r) / float(rows - 1);
      for (int i = 0; i <= 60 && mower->lawns == 0; ++i) {
        const float t = float(i) / 60.0f;
        const float x = r % 2 ? l::kLawnRight - (l::kLawnRight - l::kLawnLeft) * t
                              : l::kLawnLeft + (l::kLawnRight - l::kLawnLeft) * t;
        h.touch_move(0, screen_of({x, y, 0}));
        h.run_frames(1);
      }
    }
  }

  GrassCutManager* mower = nullptr;
  kit::EraseMask* mask = nullptr;
};

TEST_F(GrassCutting, LimitsFollowTheViewAndTheMowerNeverLeavesThem) {
  start();
  struct Case {
    float ortho;
    bool crossed;  // the margins are wider than the view
  };
  for (const Case c : {Case{9.6f, false}, Case{4.0f, false}, Case{0.6f, true}}) {
    SCOPED_TRACE(c.ortho);
    engine::Camera* cam = engine::Camera::main(h.engine());
    cam->orthographic_size = c.ortho;
    auto* fit = h.find_component<GrassCutCamSetting>();
    fit->Fit();
    const float aspect = 1080.0f / 1920.0f;
    EXPECT_NEAR(mower->LeftClamp.x, -c.ortho * aspect + 0.98f, 1e-4f);
    EXPECT_NEAR(mower->RightClamp.x, -c.ortho * aspect + 0.85f * 2 * c.ortho * aspect, 1e-4f);
    EXPECT_NEAR(mower->TopClamp.y, -c.ortho + 0.45f, 1e-4f);
    EXPECT_NEAR(mower->BottomClamp.y, c.ortho - 1.5f, 1e-4f);
    EXPECT_EQ(mower->LeftClamp.x > mower->RightClamp.x, c.crossed);
    const float x0 = std::min(mower->LeftClamp.x, mower->RightClamp.x);
    const float x1 = std::max(mower->LeftClamp.x, mower->RightClamp.x);
    const float y0 = std::min(mower->TopClamp.y, mower->BottomClamp.y);
    const float y1 = std::max(mower->TopClamp.y, mower->BottomClamp.y);
    h.touch_down(0, screen_of(cutter()));
    h.run_frames(1);
    for (const Vec2 far : {Vec2(-3000, -3000), Vec2(4000, 5000), Vec2(540, -900), Vec2(-100, 2500)}) {
      h.touch_move(0, far);
      h.run_seconds(2);
      EXPECT_GE(cutter().x, x0 - 1e-3f);
      EXPECT_LE(cutter().x, x1 + 1e-3f);
      EXPECT_GE(cutter().y, y0 - 1e-3f);
      EXPECT_LE(cutter().y, y1 + 1e-3f);
    }
    lift(Vec2(-100, 2500));
  }
}

TEST_F(GrassCutting, MowerGlidesAfterAHeldFingerFacingItAndClippingsStopOnceItStops) {
  start();
  const Vec3 from = cutter();
  const Vec3 target = from + Vec3(0, 4, 0);
  h.touch_down(0, screen_of(target));
  h.run_frames(1);
  EXPECT_TRUE(mower->isDragging);
  EXPECT_TRUE(mower->rotator->playing);
  EXPECT_TRUE(mower->cutsfx->is_playing());
  float last = glm::length(target - cutter());
  for (int i = 0; i < 10; ++i) {
    h.run_frames(1);
    const float now = glm::length(target - cutter());
    EXPECT_LT(now, last) << "a finger held still keeps the mower coming";
    last = now;
  }
  // Straight up: from the finger to the mower points down, and the front (+y) faces the finger.
  EXPECT_NEAR(std::fmod(mower->cutter->transform().euler_angles().z + 360.0f, 360.0f), 0.0f, 0.5f);
  EXPECT_TRUE(clippings());
  EXPECT_GT(mask->progress(), 0.0f) << "it mows on its way";
  h.run_seconds(8);
  EXPECT_LT(glm::length(target - cutter()), 1e-3f);
  EXPECT_FALSE(clippings()) << "a mower that has stopped throws nothing";
  lift(screen_of(target));
  EXPECT_FALSE(mower->rotator->playing);
  EXPECT_FALSE(mower->cutsfx->is_playing());
}

TEST_F(GrassCutting, SoundOffSilencesTheMowerAndItsClippings) {
  set_switch("Sound", 1);
  start();
  EXPECT_FALSE(mower->machineSfx->is_playing()) << "the idle sound is stopped at start";
  hold_and_move(screen_of(cutter()), screen_of(cutter() + Vec3(3, 3, 0)), 20);
  EXPECT_FALSE(mower->cutsfx->is_playing());
  EXPECT_FALSE(clippings());
  EXPECT_TRUE(mower->rotator->playing) << "the blade still spins";
  EXPECT_GT(mask->progress(), 0.0f);
}

TEST_F(GrassCutting, SoundSwitchedOffMidCutSilencesBothLoops) {
  start();
  hold_and_move(screen_of(cutter()), screen_of(cutter() + Vec3(2, 2, 0)), 10);
  ASSERT_TRUE(mower->cutsfx->is_playing());
  ASSERT_TRUE(mower->machineSfx->is_playing());
  set_switch("Sound", 1);
  h.run_frames(1);
  EXPECT_TRUE(mower->cutsfx->mute());
  EXPECT_TRUE(mower->machineSfx->mute());
  set_switch("Sound", 0);
  h.run_frames(1);
  EXPECT_FALSE(mower->machineSfx->mute()) << "and sounds again when it comes back";
}

TEST_F(GrassCutting, AdPanelLetsGoOfTheMower) {
  start();
  hold_and_move(screen_of(cutter()), screen_of(cutter() + Vec3(2, 3, 0)), 20);
  ASSERT_TRUE(clippings());
  set_ad_panel(true);
  h.run_frames(1);
  EXPECT_FALSE(mower->isDragging);
  EXPECT_FALSE(clippings());
  EXPECT_FALSE(mower->cutsfx->is_playing());
  EXPECT_FALSE(mower->rotator->playing);
  const Vec3 parked = cutter();
  h.run_seconds(0.5);
  EXPECT_EQ(cutter(), parked);
}

TEST_F(GrassCutting, AMownLawnIsRenewedAtOnceAndNeedsANewPress) {
  start();
  mow_rows(14);
  ASSERT_EQ(mower->lawns, 1) << "mown " << mask->progress();
  EXPECT_FALSE(mower->isDone) << "the fresh lawn is ready in the same frame";
  EXPECT_FALSE(mower->isDragging);
  EXPECT_FALSE(clippings());
  h.run_frames(1);
  EXPECT_EQ(mask->progress(), 0.0f) << "a fresh lawn";
  // The finger still down mows nothing more; a new press does.
  h.touch_move(0, screen_of({0, 0, 0}));
  h.run_seconds(1);
  EXPECT_EQ(mask->progress(), 0.0f);
  lift(screen_of({0, 0, 0}));
  hold_and_move(screen_of(cutter()), screen_of(cutter() + Vec3(0, 2, 0)), 20);
  EXPECT_GT(mask->progress(), 0.0f);
  EXPECT_EQ(mower->lawns, 1);
}

TEST(GrassCutAngles, AngleBetweenPointsIsTheDirectionFromTheSecondToTheFirst) {
  EXPECT_NEAR(GrassCutManager::AngleBetweenPoints({1, 1}, {0, 0}), 45.0f, 1e-4f);
  EXPECT_NEAR(GrassCutManager::AngleBetweenPoints({0, 0}, {0, 1}), -90.0f, 1e-4f);
  EXPECT_NEAR(GrassCutManager::AngleBetweenPoints({-1, 0}, {0, 0}), 180.0f, 1e-4f);
}

}  // namespace
}  // namespace toys::test
