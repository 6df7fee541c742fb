// The balloon pump's controller on a bare scene on the virtual clock: an
// orthographic camera along +z, a handle box tagged "Bolt" and an untagged
// pump body beside it, a pump and balloons of one triangle with one blend
// shape, each balloon with a "BallonMove" animator and a burst object, and
// silent named clips. Covers pumping, the air timer, the burst and the next
// balloon, the weights' bounds, the sway, the switches and the ad panel.
#include "toys/pop/balloon_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ad_caller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Balloons in the set. build_scene makes this many balloon and burst pairs, and the wrap test
// bursts once for each so that the selected index goes 0, 1, 2 and back to 0.
constexpr int kBalloons = 3;

// Counts how often its object comes into view: an effect plays from its start each time.
class EnableCount : public engine::Cloneable<EnableCount> {
 public:
  // Goes up on each hidden-to-shown change. Setting an already active object active again must not
  // be mistaken for a replay.
  int enabled = 0;

 protected:
  void on_enable() override { ++enabled; }
};

// A mesh with one blend shape, which lifts only the top vertex. The tests never look at the drawn
// shape; they need index 0 to exist so that a weight can be set on it and read back.
std::shared_ptr<engine::MeshData> one_triangle() {
  auto mesh = std::make_shared<engine::MeshData>();
  mesh->positions = {{0, 0.5f, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->triangles = {0, 1, 2};
  mesh->blend_shapes.push_back({"shape", {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
  return mesh;
}

// The tests call build() first: until then c is null and there is no camera for screen() to
// project through. Speeds are per frame and the clock runs at 60 frames a second, so expected
// weights are simply speed times frames.
class BalloonPump : public ::testing::Test {
 protected:
  BalloonPump() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // The controller with these speeds (per frame) and air time.
  void build(float press, float inflate, float deflate, float air_seconds = 10) {
    // The speeds are captured by value, so the scene builder holds its own copies. The single
    // frame afterwards lets the controller start before a test touches anything.
    h.load("pump", [=, this](engine::Engine& e) { build_scene(e, press, inflate, deflate, air_seconds); });
    h.run_frames(1);
    c = h.find_component<BalloonPumpGamePlay>();
    ASSERT_NE(c, nullptr);
  }

  [[nodiscard]] Vec2 screen(Vec3 at) { return Vec2(engine::Camera::main(h.engine())->world_to_screen(at)); }
  // These three points mirror build_scene: the grip stands at x = -2, the barrel at x = 2, and (0,
  // 3) lies clear of both unit boxes yet inside the view, which reaches 4 up and down.
  [[nodiscard]] Vec2 handle() { return screen({-2, 0, 0}); }
  [[nodiscard]] Vec2 body() { return screen({2, 0, 0}); }
  [[nodiscard]] Vec2 nothing() { return screen({0, 3, 0}); }
  [[nodiscard]] float pump_weight() { return c->meshRenderer->blend_shape_weight(0); }
  [[nodiscard]] engine::SkinnedMeshRenderer& balloon(int i) { return *c->balloonMeshrender[size_t(i)].get(); }
  [[nodiscard]] bool shown(int i) { return balloon(i).object().active_self(); }
  [[nodiscard]] Object& burst(int i) { return *c->ballonBlastFx[size_t(i)].get(); }
  [[nodiscard]] size_t plays(const std::string& clip) { return h.audio().play_count(clip); }
  [[nodiscard]] size_t pulses() { return h.haptics().count(engine::HapticKind::vibrate); }
  // Reads the animator's flag, not movement: the only state has no clip to play.
  [[nodiscard]] bool swaying(int i) { return balloon(i).get_component<engine::Animator>()->get_bool(kBalloonMoveParameter); }
  // A value of 1 turns the feature off and 0 leaves it on, as the table in the switches test
  // shows.
  void set_switch(const char* key, int v) { h.engine().service<engine::Prefs>().game().set_int(key, v); }

  // Holds the handle for `frames` frames, then lets go for one.
  void stroke(int frames) {
    h.touch_down(0, handle());
    h.run_frames(frames);
    // The extra frame lets the controller see the release, so a stroke takes frames + 1 frames and
    // ends with one frame of rising and deflating.
    h.touch_up(0, handle());
    h.run_frames(1);
  }
  // Strokes until a burst (or the limit); returns whether it burst.
  bool pump_to_burst(int stroke_frames, int limit = 100) {
    // Compares with the count at entry, so bursts from earlier rounds do not end the loop. The
    // limit turns a balloon that never fills into a failed check instead of an endless loop.
    const int before = c->bursts;
    for (int i = 0; i < limit && c->bursts == before; ++i) stroke(stroke_frames);
    return c->bursts > before;
  }

  // Declared before the harness, so it is created first and removed only after the engine that has
  // its preferences open there is gone.
  engine::test::TempDir prefs_dir_;
  engine::Harness h;
  // Not owned: it points into the loaded scene.
  BalloonPumpGamePlay* c = nullptr;

 private:
  void build_scene(engine::Engine& e, float press, float inflate, float deflate, float air_seconds) {
    e.service<engine::Physics3D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 4;

    Object* o = e.create("Controller");
    auto* source = o->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
    auto* ctrl = o->add_component<BalloonPumpGamePlay>();
    ctrl->audiosource = source;
    // The clip names are the keys that plays() counts by.
    ctrl->pumpSoundSfx = engine::AudioClip::silent("pump", 0.1);
    ctrl->ballonblastSfx = engine::AudioClip::silent("blast", 0.1);
    ctrl->pressSpeed = press;
    // The two names differ by one digit: the one ending in 2 fills the balloon, the other empties
    // it.
    ctrl->balloonairSpeed2 = inflate;
    ctrl->balloonairSpeed = deflate;
    ctrl->timerInc = air_seconds;

    Object* pump = e.create("Pump");
    ctrl->meshRenderer = pump->add_component<engine::SkinnedMeshRenderer>(one_triangle());
    Object* grip = e.create("Grip");
    // The tag is what tells the grip from the barrel; their colliders are alike.
    grip->set_tag(kPumpHandleTag);
    grip->transform().set_position({-2, 0, 0});
    grip->add_component<engine::BoxCollider>()->set_size(Vec3(1));
    Object* barrel = e.create("Barrel");
    barrel->transform().set_position({2, 0, 0});
    barrel->add_component<engine::BoxCollider>()->set_size(Vec3(1));

    auto sway = std::make_shared<engine::AnimatorController>();
    sway->add_bool(kBalloonMoveParameter);
    sway->add_state("Still", nullptr);
    for (int i = 0; i < kBalloons; ++i) {
      Object* b = e.create("Balloon " + std::to_string(i));
      // The balloons share one spot, as only the selected one is meant to show. Balloons and
      // bursts are appended in step, so index i pairs a balloon with its own effect.
      b->transform().set_position({0, -2, 0});
      ctrl->balloonMeshrender.emplace_back(b->add_component<engine::SkinnedMeshRenderer>(one_triangle()));
      b->add_component<engine::Animator>(sway);
      b->set_active(i == 0);
      Object* fx = e.create("Burst " + std::to_string(i));
      fx->set_active(false);
      ctrl->ballonBlastFx.emplace_back(fx);
    }
  }
};

TEST_F(BalloonPump, HoldingTheHandlePushesItDownAndBlowsAirUntilLetGo) {
  build(10, 2, 0.5f);
  h.touch_down(0, handle());
  // Three frames give 3 x 10 = 30 for the handle and 3 x 2 = 6 for the balloon.
  h.run_frames(3);
  EXPECT_TRUE(c->isPress);
  EXPECT_FLOAT_EQ(c->value, 30);
  EXPECT_FLOAT_EQ(pump_weight(), 30);
  EXPECT_TRUE(c->isBalloonAir);
  EXPECT_FLOAT_EQ(c->balloonValue, 6);
  EXPECT_FLOAT_EQ(balloon(0).blend_shape_weight(0), 6);
  EXPECT_EQ(plays("pump"), 1u) << "one sound per touch, not per frame";
  EXPECT_EQ(h.haptics().count(engine::HapticKind::light_impact), 1u);

  h.touch_up(0, handle());
  // The release frame already counts: 30 - 2 x 10 = 10 and 6 - 2 x 0.5 = 5.
  h.run_frames(2);
  EXPECT_FALSE(c->isPress);
  EXPECT_FALSE(c->isBalloonAir);
  EXPECT_FLOAT_EQ(c->value, 10) << "the handle rises at the same speed";
  EXPECT_FLOAT_EQ(c->balloonValue, 5) << "the balloon loses air slowly";
}

TEST_F(BalloonPump, OnlyTheHandlePumpsAndATouchOnNothingIsSilent) {
  build(10, 2, 0.5f);
  h.tap(body());
  h.run_frames(3);
  EXPECT_EQ(plays("pump"), 1u) << "the pump's body is heard";
  EXPECT_FLOAT_EQ(c->value, 0);
  h.tap(nothing());
  h.run_frames(3);
  EXPECT_EQ(plays("pump"), 1u);
  EXPECT_FLOAT_EQ(c->value, 0);
}

TEST_F(BalloonPump, ACanceledTouchLetsTheHandleGo) {
  build(10, 2, 0.5f);
  h.touch_down(0, handle());
  h.run_frames(2);
  h.input().cancel(0);
  h.run_frames(1);
  EXPECT_FALSE(c->isPress);
}

// Speeds that do not divide 100 overshoot both ends unless the weights are held in.
TEST_F(BalloonPump, WeightsStayWithinTheirRangeWhateverTheSpeeds) {
  build(30, 7, 7);
  // Bottom starts at 0, so it moves only if a weight goes negative. Unheld, the handle would run
  // 90, 120 on the way down and 10, -20 on the way back.
  float top = 0, bottom = 0;
  h.touch_down(0, handle());
  for (int i = 0; i < 6; ++i) {
    h.run_frames(1);
    top = std::max(top, pump_weight());
  }
  h.touch_up(0, handle());
  for (int i = 0; i < 6; ++i) {
    h.run_frames(1);
    bottom = std::min(bottom, std::min(c->value, pump_weight()));
  }
  EXPECT_FLOAT_EQ(top, 100);
  EXPECT_FLOAT_EQ(bottom, 0);
  EXPECT_FLOAT_EQ(c->value, 0);
}

TEST_F(BalloonPump, ABalloonBlownFullBurstsAndTheNextOneComesIn) {
  // 45 per frame reaches 100 only by being held at it: a check for exactly 100 after 135 never fires.
  build(10, 45, 1);
  h.touch_down(0, handle());
  h.run_frames(3);
  EXPECT_EQ(c->bursts, 1);
  EXPECT_TRUE(c->isblast);
  EXPECT_TRUE(c->isDone);
  EXPECT_FALSE(c->isPress) << "the burst releases the handle under the finger";
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(burst(0).active_self());
  EXPECT_FLOAT_EQ(c->balloonValue, 0);
  EXPECT_EQ(plays("blast"), 1u);
  EXPECT_EQ(pulses(), 1u);

  // The finger is still down here, so a burst must not be followed by a new press or a second
  // burst while the next balloon is awaited.
  h.run_frames(10);
  EXPECT_EQ(c->bursts, 1) << "one burst per balloon";
  EXPECT_FALSE(shown(1));
  h.touch_up(0, handle());
  h.run_seconds(BalloonPumpGamePlay::kNextBalloonAfter);
  EXPECT_EQ(c->selectBalloon, 1);
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(c->isblast);
  EXPECT_FALSE(c->isDone);
  EXPECT_FLOAT_EQ(balloon(1).blend_shape_weight(0), 0);
  EXPECT_EQ(c->ballon_anim.get(), balloon(1).get_component<engine::Animator>());

  // Bursting the second balloon shows that the state left by the first was fully reset.
  ASSERT_TRUE(pump_to_burst(3));
  EXPECT_FLOAT_EQ(c->balloonValue, 0);
}

TEST_F(BalloonPump, TheSetWrapsAfterItsLastBalloonAndEachBurstPlaysAgain) {
  build(10, 45, 1);
  // The effect is still hidden when the counter is added, so its count begins at 0.
  auto* first_burst = burst(0).add_component<EnableCount>();
  for (int i = 0; i < kBalloons; ++i) {
    ASSERT_TRUE(pump_to_burst(3));
    h.run_seconds(BalloonPumpGamePlay::kNextBalloonAfter + 0.1);
  }
  EXPECT_EQ(c->selectBalloon, 0);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(kBalloons - 1));
  ASSERT_TRUE(pump_to_burst(3));
  // Its effect was still up from the first round: shown again, it starts over.
  EXPECT_EQ(first_burst->enabled, 2);
}

TEST_F(BalloonPump, TheAirStopsOnceTheHandleHasBeenDownForTheAirTime) {
  // With no deflation the balloon keeps what was blown in, so later readings compare exactly. A
  // quarter second is 15 frames at 1 per frame; the tolerance allows one frame either way.
  build(50, 1, 0, 0.25f);
  h.touch_down(0, handle());
  h.run_seconds(1);
  const float after_hold = c->balloonValue;
  EXPECT_FALSE(c->isBalloonAir);
  EXPECT_NEAR(after_hold, 15, 1.01f) << "about a quarter second of air at 60 frames a second";
  h.run_seconds(1);
  EXPECT_FLOAT_EQ(c->balloonValue, after_hold) << "a handle held down blows no more";
  h.touch_up(0, handle());
  h.run_seconds(0.2);
  stroke(5);
  EXPECT_GT(c->balloonValue, after_hold) << "a new stroke blows again";
}

TEST_F(BalloonPump, TheBalloonSwaysOnlyAboveAQuarter) {
  build(10, 5, 1);
  // Four frames reach 20 and the release frame takes 1, leaving 19. The next stroke climbs to 34
  // and ends at 33; thirty frames of deflating then leave about 3.
  stroke(4);  // 20
  EXPECT_FALSE(swaying(0));
  stroke(3);  // past 25
  EXPECT_TRUE(swaying(0));
  h.run_frames(30);  // deflates below 25
  EXPECT_FALSE(swaying(0));
}

struct SwitchCase {
  // Switch values first, then the sounds and pulses expected from one burst.
  int sound, vibration;
  size_t sounds, pulses;
};

TEST_F(BalloonPump, SoundAndVibrationFollowTheirSwitches) {
  // At 45 per frame a single three-frame stroke bursts the balloon, so with sound on there is one
  // pump and one blast: 2.
  const SwitchCase cases[] = {{0, 0, 2, 1}, {1, 0, 0, 1}, {0, 1, 2, 0}, {1, 1, 0, 0}};
  build(10, 45, 1);
  for (const SwitchCase& k : cases) {
    set_switch("Sound", k.sound);
    set_switch("Vibration", k.vibration);
    // Counts run on across the cases, so each case is judged by its difference from here.
    const size_t sounds = plays("pump") + plays("blast"), buzz = pulses();
    ASSERT_TRUE(pump_to_burst(3));
    EXPECT_EQ(plays("pump") + plays("blast") - sounds, k.sounds) << "Sound " << k.sound;
    EXPECT_EQ(pulses() - buzz, k.pulses) << "Vibration " << k.vibration;
    // Lets the next balloon arrive; otherwise the next case would need extra strokes, and their
    // pump sounds would spoil its count.
    h.run_seconds(1);
  }
}

TEST_F(BalloonPump, TheAdPanelLetsTheHandleGoAndTakesNoTouches) {
  build(10, 2, 0.5f);
  auto* pacer = h.engine().create("Facades")->add_component<ads::AdCaller>();
  h.run_frames(1);
  h.touch_down(0, handle());
  h.run_frames(2);
  ASSERT_TRUE(c->isPress);
  // Opened under a held finger: the press must end without any touch-up.
  pacer->isAdPanelOPen = true;
  h.run_frames(1);
  EXPECT_FALSE(c->isPress);
  h.touch_up(0, handle());
  h.run_frames(1);
  h.touch_down(0, handle());
  h.run_frames(2);
  EXPECT_FALSE(c->isPress);
  // The one sound is from the touch before the panel opened; the touch made under it adds none.
  EXPECT_EQ(plays("pump"), 1u);
  pacer->isAdPanelOPen = false;
  h.touch_up(0, handle());
  h.run_frames(1);
}

}  // namespace
}  // namespace toys::test
