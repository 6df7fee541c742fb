// The press scene as a player meets it: the button held and let go through
// the UI, every object of the cycle finished in turn with the scene's own
// art and physics, and the cycle coming round again.
#include "toys/cut/hydraulic_press_scene.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "press_fixture.h"

namespace toys::test {
namespace {

class PressScene : public ::testing::Test {
 protected:
  PressScene() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
    h.load(std::string(kHydraulicPressScene), build_hydraulic_press);
    h.run_frames(1);
    mover = h.find_component<HydrolicPressMover>();
  }

  [[nodiscard]] engine::Vec2 button() {
    const auto corners = engine::RectTransform::of(*h.find("Press Button")).world_corners();
    return engine::Vec2((corners[0] + corners[2]) * 0.5f);
  }
  void hold() { h.touch_down(0, button()); }
  void let_go() { h.touch_up(0, button()); }
  [[nodiscard]] float head_y() { return mover->transform().position().y; }
  [[nodiscard]] int loose_parts() {
    int n = 0;
    for (engine::Transform* c : mover->CurrentGameObject->transform().children())
      if (auto* b = c->object().get_component<engine::Rigidbody>(); b && !b->is_kinematic()) ++n;
    return n;
  }
  // Holds the button until the object is finished, lets go, and waits for the
  // next one, noting whether the air burst showed on the way.
  void finish_current() {
    const int was = mover->currentObj;
    air_shown = false;
    hold();
    ASSERT_TRUE(h.run_until(
        [this] {
          air_shown = air_shown || mover->AirParticles->active_self();
          return mover->AllDone;
        },
        15))
        << "object " << was;
    let_go();
    ASSERT_TRUE(h.run_until([this, was] { return mover->currentObj != was; }, 15)) << "object " << was;
  }

  PrefsDir prefs_dir_;
  engine::Harness h;
  HydrolicPressMover* mover = nullptr;
  bool air_shown = false;
};

TEST_F(PressScene, ButtonMovesTheHeadWhileHeldAndTheCycleHasFourObjects) {
  ASSERT_NE(mover, nullptr);
  ASSERT_EQ(mover->Object.size(), 4u);
  EXPECT_EQ(mover->CurrentGameObject->name(), "Beach Ball");
  const float top = head_y();
  hold();
  h.run_seconds(0.5);
  const float lowered = head_y();
  EXPECT_LT(lowered, top - 0.15f);
  let_go();
  h.run_frames(2);  // the release arrives, and the last move asked for lands
  const float stopped = head_y();
  EXPECT_NEAR(stopped, lowered, 0.02f);
  h.run_seconds(0.5);
  EXPECT_FLOAT_EQ(head_y(), stopped);
}

TEST_F(PressScene, EveryObjectFinishesAndTheCycleWraps) {
  // The ball flattens completely and the head rests on the stoppers.
  finish_current();
  EXPECT_EQ(mover->CurrentGameObject->name(), "Log Pile");
  EXPECT_TRUE(air_shown);
  EXPECT_FALSE(mover->AirParticles->active_self()) << "the burst puts itself away once its particles die";

  // The logs: held down until enough come loose, then the can and the crates.
  hold();
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 15));
  EXPECT_GE(loose_parts(), mover->Target);
  EXPECT_TRUE(mover->MetalParticles->active_self());
  let_go();
  ASSERT_TRUE(h.run_until([this] { return mover->currentObj == 2; }, 15));
  EXPECT_EQ(mover->CurrentGameObject->name(), "Soda Can");
  finish_current();
  EXPECT_EQ(mover->CurrentGameObject->name(), "Crate Stack");
  finish_current();
  EXPECT_EQ(mover->CurrentGameObject->name(), "Beach Ball");
  EXPECT_EQ(h.engine().find_all_with_tag(kBreakableTag).size(), 0u) << "the loose parts went with their object";
}

TEST_F(PressScene, LettingGoStopsTheHeadAndAFinishWithTheButtonUpStillReachesTheBed) {
  hold();
  ASSERT_TRUE(h.run_until([this] { return mover->blendOne > 0; }, 10));
  let_go();
  h.run_frames(2);
  const float stopped = head_y();
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 5));
  EXPECT_NEAR(head_y(), stopped, 1e-4f);
  // With the button no longer answering, the head goes on by itself a second later.
  h.run_seconds(0.9);
  EXPECT_NEAR(head_y(), stopped, 1e-4f);
  ASSERT_TRUE(h.run_until([this] { return mover->currentObj == 1; }, 5));
}

TEST_F(PressScene, FinishedObjectIgnoresTheButton) {
  hold();
  ASSERT_TRUE(h.run_until([this] { return mover->AllDone; }, 15));
  let_go();  // not delivered: the button no longer answers
  h.run_frames(2);
  EXPECT_TRUE(mover->shouldMove);
}

}  // namespace
}  // namespace toys::test
