// The power wash in its scene: the nozzle follows the finger amplified and
// inside its limits, the jet washes only under a dragged nozzle, the ad panel
// lets go of everything, and a washed surface is finished, replaced by one
// that drops in, with input ignored until it has settled.
#include "toys/clean/power_wash.h"

#include <string>
#include <vector>

#include "clean_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "toys/clean/power_wash_scene.h"

namespace toys::test {
namespace {

class PowerWash : public CleanScene {
 protected:
  PowerWash() {
    load(std::string(kPowerWashScene), build_power_wash);
    wash = h.find_component<PowerWashManager>();
    mask = wash ? wash->PowerInts.get() : nullptr;
  }

  [[nodiscard]] Vec3 nozzle() { return wash->toolWash->transform().position(); }
  [[nodiscard]] Vec2 on_surface(float fx, float fy) {
    namespace l = power_wash_layout;
    return screen_of({(fx - 0.5f) * l::kSurfaceWidth, l::kSurfaceY + (fy - 0.5f) * l::kSurfaceHeight, 0});
  }
  [[nodiscard]] bool jet_shown() { return wash->WaterParticle->enabled; }
  [[nodiscard]] bool machine_on() { return wash->machineSou->is_playing(); }
  // Sweeps the nozzle back and forth over the surface in rows, without lifting
  // the finger: it moves two thirds of the way the nozzle goes, from the press.
  void sweep_rows(int rows) {
    const Vec3 rest = nozzle();
    const Vec2 press = screen_of(rest);
    const Vec3 finger0 = world_of(press);
    h.touch_down(0, press);
    h.run_frames(1);
    for (int r = 0; r < rows; ++r) {
      const float y = (float(r) + 0.5f) / float(rows);
      const float from = r % 2 ? 1.0f : 0.0f;
      for (int i = 0; i <= 24; ++i) {
        const float x = from + (1 - 2 * from) * float(i) / 24.0f;
        const Vec3 want = surface_point(x, y);
        h.touch_move(0, screen_of(finger0 + (want - rest) / 1.5f));
        h.run_frames(1);
        if (wash->isDone) return;
      }
    }
  }
  [[nodiscard]] Vec3 surface_point(float fx, float fy) {
    namespace l = power_wash_layout;
    return {(fx - 0.5f) * l::kSurfaceWidth, l::kSurfaceY + (fy - 0.5f) * l::kSurfaceHeight, 0};
  }

  PowerWashManager* wash = nullptr;
  kit::EraseMask* mask = nullptr;
};

TEST_F(PowerWash, NozzleFollowsTheFingerAmplifiedAndStaysInsideItsLimits) {
  ASSERT_NE(wash, nullptr);
  ASSERT_NE(mask, nullptr);
  const Vec3 start = nozzle();
  const Vec2 press = screen_of(start) + Vec2(0, 40);
  hold_and_move(press, press + Vec2(-60, 120), 4);
  const Vec3 moved = nozzle() - start;
  const Vec3 finger = world_of(press + Vec2(-60, 120)) - world_of(press);
  EXPECT_NEAR(moved.x, finger.x * 1.5f, 1e-3f);
  EXPECT_NEAR(moved.y, finger.y * 1.5f, 1e-3f);
  EXPECT_EQ(nozzle().z, 0.0f);

  // However far the finger goes, the nozzle keeps within the four limit objects.
  const float x0 = wash->ClampHorizontalMin->transform().position().x;
  const float x1 = wash->ClampHorizontalMax->transform().position().x;
  const float y0 = wash->ClampVerticalMin->transform().position().y;
  const float y1 = wash->ClampVerticalMax->transform().position().y;
  for (const Vec2 far : {Vec2(-4000, -4000), Vec2(5000, 300), Vec2(200, 6000), Vec2(-300, 900)}) {
    h.touch_move(0, far);
    h.run_frames(1);
    EXPECT_GE(nozzle().x, x0 - 1e-4f);
    EXPECT_LE(nozzle().x, x1 + 1e-4f);
    EXPECT_GE(nozzle().y, y0 - 1e-4f);
    EXPECT_LE(nozzle().y, y1 + 1e-4f);
  }
  lift(Vec2(-300, 900));
}

TEST_F(PowerWash, JetRunsWhileHeldAndWashesUnderTheNozzle) {
  EXPECT_FALSE(jet_shown());
  EXPECT_FALSE(machine_on());
  hold_and_move(on_surface(0.5f, 0.1f), on_surface(0.5f, 0.3f), 10);
  EXPECT_TRUE(jet_shown());
  EXPECT_TRUE(machine_on());
  EXPECT_TRUE(wash->WaterParticleChild_2->is_playing());
  EXPECT_GT(mask->progress(), 0.0f);
  // The nozzle's spot is washed, not the finger's.
  const auto at = mask->screen_to_picture(screen_of(nozzle()));
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(mask->coverage(int(at->x), int(at->y)), 255);
  lift(on_surface(0.5f, 0.3f));
  EXPECT_FALSE(jet_shown());
  EXPECT_FALSE(machine_on());
  EXPECT_FALSE(wash->WaterParticleChild_1->is_playing());
  const float washed = mask->progress();
  // A finger that rests after the lift washes nothing more.
  h.run_frames(10);
  EXPECT_EQ(mask->progress(), washed);
}

TEST_F(PowerWash, AdPanelLetsGoOfTheNozzleAndNothingWashesUnderIt) {
  hold_and_move(on_surface(0.5f, 0.1f), on_surface(0.5f, 0.2f), 4);
  ASSERT_TRUE(jet_shown());
  set_ad_panel(true);
  h.run_frames(1);
  EXPECT_FALSE(wash->isDragging);
  EXPECT_FALSE(jet_shown()) << "the panel is a full release: the jet hides";
  EXPECT_FALSE(machine_on());
  EXPECT_FALSE(wash->ShineTrailParticles->is_playing());
  // A fresh mask under the parked nozzle: any stamp there would show.
  mask->ClearInstantly();
  h.run_frames(1);
  const Vec3 parked = nozzle();
  for (int i = 1; i <= 10; ++i) {
    h.touch_move(0, on_surface(0.5f, 0.2f + 0.05f * float(i)));
    h.run_frames(1);
  }
  EXPECT_EQ(mask->progress(), 0.0f) << "the finger still down washes nothing while the panel is up";
  EXPECT_EQ(nozzle(), parked);
  lift(on_surface(0.5f, 0.7f));
  hold_and_move(on_surface(0.4f, 0.7f), on_surface(0.5f, 0.7f), 4);
  EXPECT_EQ(mask->progress(), 0.0f) << "nor a press made under it";
  lift(on_surface(0.5f, 0.7f));
  set_ad_panel(false);
  hold_and_move(on_surface(0.2f, 0.8f), on_surface(0.3f, 0.8f), 4);
  EXPECT_TRUE(jet_shown());
  EXPECT_GT(mask->progress(), 0.0f);
}

TEST_F(PowerWash, MachineRunsPerPressAndStaysOffWithSoundOff) {
  hold_and_move(on_surface(0.5f, 0.1f), on_surface(0.5f, 0.2f), 2);
  const size_t starts = h.audio().play_count("wash_machine");
  EXPECT_EQ(starts, 1u);
  lift(on_surface(0.5f, 0.2f));
  hold_and_move(on_surface(0.5f, 0.2f), on_surface(0.5f, 0.3f), 2);
  EXPECT_EQ(h.audio().play_count("wash_machine"), 2u) << "a release stops it, the next press starts it again";
  lift(on_surface(0.5f, 0.3f));

  set_switch("Sound", 1);
  hold_and_move(on_surface(0.5f, 0.3f), on_surface(0.5f, 0.4f), 2);
  EXPECT_FALSE(machine_on());
  EXPECT_TRUE(jet_shown()) << "the jet still answers";
  lift(on_surface(0.5f, 0.4f));

  // Switched off while it runs, the machine falls silent at once.
  set_switch("Sound", 0);
  hold_and_move(on_surface(0.5f, 0.4f), on_surface(0.5f, 0.5f), 2);
  ASSERT_TRUE(machine_on());
  set_switch("Sound", 1);
  h.run_frames(1);
  EXPECT_TRUE(wash->machineSou->mute());
}

TEST_F(PowerWash, ThreeQuartersWashedFinishesTheSurfaceAndANewOneDropsIn) {
  sweep_rows(10);
  ASSERT_TRUE(wash->isDone) << "progress " << mask->progress();
  EXPECT_EQ(wash->washed, 1);
  EXPECT_EQ(mask->progress(), 1.0f) << "the rest is washed at once";
  EXPECT_FALSE(jet_shown());
  EXPECT_FALSE(machine_on());
  const double done_at = h.now();

  // From now until the new surface has settled, a finger changes nothing.
  h.touch_up(0, on_surface(0.5f, 0.5f));
  h.run_frames(2);
  h.run_seconds(kNozzleReturnSeconds);
  EXPECT_NEAR(wash->toolWash->transform().local_position().y, wash->restLocal.y, 1e-3f) << "the nozzle is home";
  EXPECT_GT(wash->dirt->transform().local_position().y, 1000.0f) << "the new surface waits above";
  EXPECT_EQ(mask->progress(), 0.0f);
  hold_and_move(on_surface(0.5f, 0.5f), on_surface(0.6f, 0.6f), 6);
  EXPECT_FALSE(wash->isDragging);
  EXPECT_EQ(mask->progress(), 0.0f);
  lift(on_surface(0.6f, 0.6f));

  h.run_until([&] { return !wash->isDone; }, 3);
  EXPECT_NEAR(h.now() - done_at, kNozzleReturnSeconds + kDirtDropDelay + kDirtDropSeconds, 0.1);
  EXPECT_NEAR(wash->dirt->transform().local_position().y, wash->yPosDirt, 1e-3f);
  EXPECT_EQ(mask->progress(), 0.0f);

  // The new surface washes as the first did, and finishes again.
  sweep_rows(10);
  EXPECT_TRUE(wash->isDone);
  EXPECT_EQ(wash->washed, 2);
}

TEST_F(PowerWash, AFingerHeldOnThroughTheNextSurfaceWashesNothingUntilPressedAgain) {
  // A rest place over the surface: the parked nozzle lies on the new one.
  wash->restLocal = Vec3(surface_point(0.5f, 0.5f) - wash->toolWash->transform().parent()->position());
  sweep_rows(10);
  ASSERT_TRUE(wash->isDone);
  ASSERT_TRUE(h.run_until([&] { return !wash->isDone; }, 3));
  h.run_frames(10);
  EXPECT_FALSE(wash->isDragging);
  EXPECT_EQ(mask->progress(), 0.0f) << "the finger never let go, but the nozzle is not being dragged";
  lift(on_surface(0.5f, 0.5f));
  hold_and_move(on_surface(0.5f, 0.5f), on_surface(0.6f, 0.5f), 3);
  EXPECT_GT(mask->progress(), 0.0f);
}

TEST_F(PowerWash, AFillWhileDoneIsNotASecondCompletion) {
  sweep_rows(10);
  ASSERT_TRUE(wash->isDone);
  mask->ClearInstantly();
  h.run_frames(1);
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(wash->washed, 1) << "detached until the next surface";
}

}  // namespace
}  // namespace toys::test
