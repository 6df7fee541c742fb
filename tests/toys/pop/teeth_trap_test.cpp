// The teeth trap's controller on a bare mouth: a row of teeth (sprites with
// circle colliders, named "Teeth i"), a lip collider with another name, open
// and shut mouths, a blast, a camera shake and silent named clips. Pressing,
// resting and sliding over teeth, the trap's ending and the new round, the
// switches and the ad panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "kit/camer_shake.h"
#include "toys/pop/teeth_trap.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

constexpr int kTeeth = 6;
// Tooth i stands at x = 1.2 * (i - 2.5), so the six run evenly from -3 to 3. With circles of
// radius 0.5 that leaves a gap of 0.2 between neighbours, and a press on one centre cannot touch
// the next tooth.
constexpr float kPitch = 1.2f;

// Loading is left to build() and not done in the constructor, so a test can store its switches
// first. What is kept from a scene, c above all, belongs to that load and must be looked up again
// after the next one.
class TeethTrap : public ::testing::Test {
 protected:
  TeethTrap() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  void build() {
    h.load("teeth", [](engine::Engine& e) { build_scene(e); });
    // After this one frame the controller has drawn its trap: the first test counts it straight
    // away.
    h.run_frames(1);
    find();
  }
  void find() {
    c = h.find_component<TeethBurstManager>("Controller");
    ASSERT_NE(c, nullptr);
  }
  // Moves the trap to tooth `i`.
  void trap_at(int i) {
    // Clears the flag on the other teeth as it sets this one, so the random draw cannot leave a
    // second trap in the way.
    for (int k = 0; k < kTeeth; ++k) tooth(k).isBlast = k == i;
  }

  [[nodiscard]] TeethBlast& tooth(int i) { return *c->teethBlasts[size_t(i)].get(); }
  [[nodiscard]] Vec2 screen_at(Vec3 world) {
    return Vec2(h.find_component<engine::Camera>("Main Camera")->world_to_screen(world));
  }
  // Repeats the positions build_scene gives the teeth, so the two must change together. Tooth 0 is
  // at world x = 1.2 * -2.5 = -3.
  [[nodiscard]] Vec2 at_tooth(int i) { return screen_at(Vec3(kPitch * (float(i) - 2.5f), 0, 0)); }
  void tap_tooth(int i) {
    h.tap(at_tooth(i));
    h.run_frames(2);
  }
  [[nodiscard]] int traps() {
    int n = 0;
    for (int i = 0; i < kTeeth; ++i) n += tooth(i).isBlast ? 1 : 0;
    return n;
  }
  [[nodiscard]] size_t pops() { return h.audio().play_count("tooth"); }
  [[nodiscard]] size_t pulses() { return h.haptics().count(engine::HapticKind::vibrate); }
  void set_switch(const char* key, int value) { h.engine().service<engine::Prefs>().game().set_int(key, value); }

  engine::test::TempDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  TeethBurstManager* c = nullptr;

 private:
  static void build_scene(engine::Engine& e) {
    e.service<engine::Physics2D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 5;

    auto picture = std::make_shared<engine::Sprite>();
    picture->texture = engine::Texture::make(engine::Image(8, 8, engine::Color(1)), "tooth");
    Object* ctl_object = e.create("Controller");
    auto* shake = ctl_object->add_component<kit::CamerShake>();
    auto* ctl = ctl_object->add_component<TeethBurstManager>();
    ctl->CamerShake = shake;
    Object* open = e.create("Open");
    for (int i = 0; i < kTeeth; ++i) {
      // The teeth are children of the open mouth, and the order in which they join teethBlasts is
      // the index tooth(i) uses.
      Object* t = e.create("Teeth " + std::to_string(i), &open->transform());
      t->transform().set_local_position({kPitch * (float(i) - 2.5f), 0, 0});
      t->add_component<engine::SpriteRenderer>(picture);
      t->add_component<engine::CircleCollider2D>()->set_radius(0.5f);
      ctl->teethBlasts.emplace_back(t->add_component<TeethBlast>());
    }
    Object* lip = e.create("Lip");
    lip->transform().set_position({0, 2, 0});
    lip->add_component<engine::CircleCollider2D>()->set_radius(0.5f);
    // The lip has a tooth's component and collider but neither the name nor a place in
    // teethBlasts, so a tap on it tests how teeth are told from the rest.
    lip->add_component<TeethBlast>();
    ctl->mouthOpen = open;
    ctl->mouthClose = e.create("Shut");
    // The shut mouth and the blast start hidden, so finding them active later shows that the trap
    // turned them on.
    ctl->mouthClose->set_active(false);
    ctl->explosion = e.create("Blast");
    ctl->explosion->set_active(false);
    auto* source = e.create("Audio")->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
    auto* blast = e.create("Blast Audio")->add_component<engine::AudioSource>();
    blast->set_play_on_awake(false);
    blast->set_clip(engine::AudioClip::silent("blast", 0.5));
    ctl->AudioSource = source;
    ctl->blastSource = blast;
    ctl->clipTeethPop = engine::AudioClip::silent("tooth", 0.05);
    ctl->mouthCloseclip = engine::AudioClip::silent("snap", 0.2);
  }
};

TEST_F(TeethTrap, EveryRoundHasExactlyOneTrapDrawnAnew) {
  std::vector<bool> drawn(kTeeth, false);
  // If the six teeth are equally likely, 30 draws fall on two teeth or fewer with a chance of
  // about 15 * (1/3)^30, so a failure means a stuck draw and not bad luck.
  for (int round = 0; round < 30; ++round) {
    build();
    ASSERT_EQ(traps(), 1);
    for (int i = 0; i < kTeeth; ++i)
      if (tooth(i).isBlast) drawn[size_t(i)] = true;
  }
  EXPECT_GT(std::count(drawn.begin(), drawn.end(), true), 2);
}

// A finger resting on a tooth pops it once: a hidden tooth has no collider
// left to be found under the finger frame after frame.
TEST_F(TeethTrap, ARestingFingerPopsItsToothOnceWithAPopAndAPulse) {
  build();
  trap_at(5);
  h.touch_down(0, at_tooth(1));
  h.run_frames(30);
  EXPECT_TRUE(tooth(1).out());
  EXPECT_FALSE(tooth(1).picture->enabled);
  EXPECT_FALSE(tooth(1).collider->enabled());
  EXPECT_EQ(pops(), 1u);
  EXPECT_EQ(pulses(), 1u);
  EXPECT_EQ(c->teeth_in(), kTeeth - 1);
  h.touch_up(0, at_tooth(1));
  h.run_frames(1);
  // Something under the finger that is not a tooth is left alone.
  h.tap(screen_at({0, 2, 0}));
  h.run_frames(2);
  EXPECT_FALSE(h.find_component<TeethBlast>("Lip")->out());
  EXPECT_EQ(pops(), 1u);
}

TEST_F(TeethTrap, ASlideOverTheTeethPopsEachUntilTheTrapSnapsTheMouthAndANewRoundStarts) {
  build();
  trap_at(3);
  // The stroke runs from x = -3 to 3 and enters the trap's circle at 0.6 - 0.5 = 0.1, just past
  // half way. The rest of it crosses teeth 4 and 5 with the round already over.
  h.drag(at_tooth(0), at_tooth(5), 0.5f);
  h.run_seconds(0.6);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tooth(i).out()) << i;
  // The trap tooth is in this range too: springing it does not mark it as out.
  for (int i = 3; i < kTeeth; ++i) EXPECT_FALSE(tooth(i).out()) << "input is over at the trap: " << i;
  EXPECT_TRUE(c->isDone);
  EXPECT_FALSE(c->mouthOpen->active_self());
  EXPECT_TRUE(c->mouthClose->active_self());
  EXPECT_TRUE(c->explosion->active_self());
  EXPECT_TRUE(c->CamerShake->shaking());
  EXPECT_EQ(h.audio().play_count("snap"), 1u);
  EXPECT_TRUE(c->blastSource->is_playing());
  EXPECT_EQ(pops(), 3u);
  // One pulse for each of the three popped teeth and one for the snap.
  EXPECT_EQ(pulses(), 4u);
  tap_tooth(4);
  EXPECT_FALSE(tooth(4).out());

  h.run_seconds(TeethBurstManager::kRestartAfter + 0.1);
  // The new round has its own controller, so c is looked up again before it is read.
  find();
  EXPECT_FALSE(c->isDone);
  EXPECT_EQ(c->teeth_in(), kTeeth);
  EXPECT_EQ(traps(), 1);
  EXPECT_TRUE(c->mouthOpen->active_self());
  EXPECT_FALSE(c->mouthClose->active_self());
}

TEST_F(TeethTrap, SwitchesOffSilenceAndStillTheTeethAndTheSnap) {
  // A stored 1 means off for both switches, and they are set before the scene loads.
  set_switch("Sound", 1);
  set_switch("Vibration", 1);
  build();
  trap_at(2);
  tap_tooth(0);
  // The trap still ends the round here; only its sounds and its pulse are missing.
  tap_tooth(2);
  EXPECT_TRUE(tooth(0).out());
  EXPECT_TRUE(c->isDone);
  EXPECT_EQ(pops(), 0u);
  EXPECT_EQ(h.audio().play_count("snap"), 0u);
  EXPECT_FALSE(c->blastSource->is_playing());
  EXPECT_EQ(pulses(), 0u);
}

TEST_F(TeethTrap, AnOpenAdPanelBlocksEveryTouch) {
  build();
  trap_at(5);
  auto* pacer = h.engine().create("AdCaller")->add_component<ads::AdCaller>();
  h.run_frames(1);
  ASSERT_EQ(ads::AdCaller::_inst, pacer);
  pacer->isAdPanelOPen = true;
  tap_tooth(0);
  // Tooth 5 is the trap, so the block is shown to hold back the ending as well as a plain pop.
  tap_tooth(5);
  EXPECT_EQ(c->teeth_in(), kTeeth);
  EXPECT_FALSE(c->isDone);
  pacer->isAdPanelOPen = false;
  tap_tooth(0);
  EXPECT_TRUE(tooth(0).out());
}

}  // namespace
}  // namespace toys::test
