// The pointer drag kept with the spinners: it follows the finger at the
// offset of the press, raises its events, and plays the fence roller's loop;
// under an ad panel a press switches its collider off for good.
#include "toys/mechanical/fidget_spinners.h"

#include <gtest/gtest.h>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "kit/fence_sound_manager.h"
#include "spinners_fixture.h"

namespace toys::test {
namespace {

class SpinnerDragTest : public ::testing::Test {
 protected:
  SpinnerDragTest() : h(50) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(dir_.path());
    h.load("drag", [this](engine::Engine& e) {
      e.service<engine::Physics2D>();
      Object* cam = e.create("Main Camera");
      cam->set_tag("MainCamera");
      cam->transform().set_position({0, 0, -10});
      cam->add_component<engine::Camera>()->orthographic_size = 5;
      caller = e.create("Ads")->add_component<ads::AdCaller>();

      Object* sounds = e.create("Fence Sounds");
      roller = sounds->add_component<engine::AudioSource>();
      roller->set_clip(engine::AudioClip::silent("roller", 2));
      roller->set_loop(true);
      roller->set_play_on_awake(false);
      auto* fence = sounds->add_component<kit::FenceSoundManager>();
      fence->rollerSource = roller;

      Object* o = e.create("Roller");
      o->transform().set_position({1, -1, 0});
      box = o->add_component<engine::BoxCollider2D>();
      box->set_size({2, 2});
      drag = o->add_component<SpinnerDrag>();
      drag->fSound = fence;
      drag->ActionDownEvent.add_listener([this] { ++downs; });
      move_token = drag->ActionMoveEvent.add_listener([this] { ++moves; });
      drag->ActionUpEvent.add_listener([this] { ++ups; });
    });
    h.run_frames(1);
  }

  [[nodiscard]] Vec2 screen(Vec3 world) {
    return Vec2(engine::Camera::main(h.engine())->world_to_screen(world));
  }
  [[nodiscard]] Vec3 pos() { return drag->transform().position(); }

  PrefsDir dir_;
  engine::Harness h;
  ads::AdCaller* caller = nullptr;
  engine::AudioSource* roller = nullptr;
  engine::BoxCollider2D* box = nullptr;
  SpinnerDrag* drag = nullptr;
  int downs = 0, moves = 0, ups = 0, move_token = 0;
};

TEST_F(SpinnerDragTest, FollowsTheFingerAtItsOffsetAndRaisesItsEvents) {
  h.touch_down(0, screen({1.5f, -0.5f, 0}));
  h.run_frames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(drag->old_position, Vec3(1, -1, 0));
  EXPECT_EQ(drag->old_scale, Vec3(1));
  EXPECT_TRUE(roller->is_playing());

  h.touch_move(0, screen({3.5f, 0.5f, 0}));
  h.run_frames(1);
  EXPECT_NEAR(pos().x, 3.0f, 1e-3f);
  EXPECT_NEAR(pos().y, 0.0f, 1e-3f);
  EXPECT_NEAR(pos().z, 0.0f, 1e-3f) << "the depth is kept through the offset";
  EXPECT_GE(moves, 1);

  h.touch_up(0, screen({3.5f, 0.5f, 0}));
  h.run_frames(1);
  EXPECT_EQ(ups, 1);

  // Unsubscribed, a listener hears no more; the move event can be raised from code.
  const int before = moves;
  drag->_rem_event_function();
  EXPECT_EQ(moves, before + 1);
  drag->ActionMoveEvent.remove_listener(move_token);
  drag->_rem_event_function();
  EXPECT_EQ(moves, before + 1);
}

// The block takes every finger down while it is up, so a press under the
// panel never reaches the drag (nor turns its collider off), and the press
// that follows the panel works.
TEST_F(SpinnerDragTest, APressUnderTheAdPanelNeverReachesTheDrag) {
  roller->play();
  caller->isAdPanelOPen = true;
  h.touch_down(0, screen({1, -1, 0}));
  h.run_frames(1);
  caller->isAdPanelOPen = false;  // lifted while the finger is still down: it stays out
  h.touch_move(0, screen({2, -1, 0}));
  h.run_frames(1);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(roller->is_playing());
  EXPECT_EQ(downs, 0);
  h.touch_up(0, screen({2, -1, 0}));
  h.run_frames(1);

  h.touch_down(0, screen({1, -1, 0}));
  h.run_frames(1);
  EXPECT_EQ(downs, 1);
}

TEST_F(SpinnerDragTest, WithoutLeaveToReturnAPressUnderThePanelChangesNothing) {
  drag->is_allowed_to_return = false;
  caller->isAdPanelOPen = true;
  h.touch_down(0, screen({1, -1, 0}));
  h.run_frames(1);
  EXPECT_TRUE(box->enabled());
  EXPECT_EQ(downs, 0);
}

TEST_F(SpinnerDragTest, TheRollerStaysQuietWithSoundOff) {
  h.engine().service<engine::Prefs>().game().set_int("Sound", 1);
  h.touch_down(0, screen({1, -1, 0}));
  h.run_frames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_FALSE(roller->is_playing());
}

}  // namespace
}  // namespace toys::test
