// The balloon pop on bare balloons (a sprite, a circle collider tagged
// "Ballon" and a confetti child, on places in a row): bursting by touch,
// the counter, removal of burst balloons, and when new sets come for skies
// of fewer, exactly and more than twelve places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "toys/pop/balloon_pop.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

class BalloonPop : public ::testing::Test {
 protected:
  BalloonPop() : h(100) { engine::Log::set_echo(false); }

  void build(int places, int marks = 0) {
    places_ = places;
    h.load("balloons", [this, marks](engine::Engine& e) { build_scene(e, marks); });
    h.run_frames(1);
    s = h.find_component<BalloonSpawner>("Spawner");
    ASSERT_NE(s, nullptr);
  }

  // The balloons in the scene, burst or not.
  [[nodiscard]] std::vector<BalloonClick*> balloons() {
    std::vector<BalloonClick*> out;
    for (engine::Transform* t : root->transform().children())
      if (auto* b = t->object().get_component<BalloonClick>()) out.push_back(b);
    return out;
  }
  [[nodiscard]] Vec2 screen_at(const BalloonClick& b) {
    return Vec2(h.find_component<engine::Camera>("Main Camera")->world_to_screen(b.transform().position()));
  }
  void tap(const BalloonClick& b) {
    h.tap(screen_at(b));
    h.run_frames(2);
  }
  // Taps every balloon standing now.
  void burst_all() {
    for (BalloonClick* b : balloons())
      if (!b->burst()) tap(*b);
  }
  [[nodiscard]] double now() { return h.engine().time().time(); }
  void run_for(double seconds) {
    const double until = now() + seconds;
    while (now() < until - 0.5 / h.fps()) h.run_frames(1);
  }
  [[nodiscard]] std::string shown() { return s->MarksText->text; }

  engine::Harness h;
  BalloonSpawner* s = nullptr;
  Object* root = nullptr;

 private:
  void build_scene(engine::Engine& e, int marks) {
    e.service<engine::Physics2D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 8;

    auto blank = std::make_shared<engine::Sprite>();
    blank->texture = engine::Texture::make(engine::Image(8, 8, engine::Color(1)), "blank");
    Object* t = e.create_template("Balloon");
    t->set_tag(kBalloonTag);
    auto* body = t->add_component<engine::SpriteRenderer>(blank);
    t->add_component<engine::CircleCollider2D>()->set_radius(0.4f);
    Object* confetti = e.create("Confetti", &t->transform());
    confetti->add_component<engine::SpriteRenderer>(blank);
    confetti->set_active(false);
    auto* click = t->add_component<BalloonClick>();
    click->sr = body;
    click->blastSprite = confetti;

    root = e.create("Balloons");
    auto* spawner = e.create("Spawner")->add_component<BalloonSpawner>();
    spawner->objectsToSpawn.emplace_back(t);
    spawner->balloonRoot = root;
    spawner->Marks = marks;
    spawner->MarksText = e.create("Counter")->add_component<engine::Text>();
    for (int i = 0; i < places_; ++i) {
      Object* p = e.create("Place");
      p->transform().set_position({-10.0f + 1.0f * float(i % 21), 6.0f - 1.5f * float(i / 21), 0});
      spawner->spawnPositions.emplace_back(p);
    }
    Object* finger = e.create("Finger");
    auto* source = finger->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
    auto* d = finger->add_component<BalloonDestroyer>();
    d->audiosource = source;
    d->ballonfx = {engine::AudioClip::silent("bang a", 0.05), engine::AudioClip::silent("bang b", 0.05)};
  }

  int places_ = 0;
};

TEST_F(BalloonPop, ATouchBurstsABalloonOnceWithABangAndTwoPulses) {
  build(3, 7);
  EXPECT_EQ(shown(), "7");
  ASSERT_EQ(balloons().size(), 3u);
  BalloonClick& b = *balloons()[1];
  const Vec2 at = screen_at(b);
  h.touch_down(0, at);
  h.run_frames(5);
  h.touch_up(0, at);
  h.run_frames(1);
  EXPECT_TRUE(b.burst());
  EXPECT_FALSE(b.sr->enabled);
  EXPECT_TRUE(b.blastSprite->active_self());
  EXPECT_FALSE(b.get_component<engine::Collider2D>()->enabled());
  EXPECT_EQ(shown(), "1");  // the first burst shows 1, whatever was shown before
  EXPECT_EQ(h.audio().play_count("bang a") + h.audio().play_count("bang b"), 1u);
  // One pulse from the balloon, one from the finger.
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 2u);

  // Shown again, it stays spent: a touch goes through it.
  b.Resetbubble();
  EXPECT_TRUE(b.sr->enabled);
  EXPECT_FALSE(b.blastSprite->active_self());
  tap(b);
  EXPECT_EQ(s->droppedBubbles, 1);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 2u);
}

TEST_F(BalloonPop, ABurstBalloonIsTakenAwayOnceItsConfettiHasShown) {
  build(3);
  tap(*balloons()[0]);
  run_for(BalloonClick::kRemoveAfter - 0.1);
  EXPECT_EQ(balloons().size(), 3u);
  run_for(0.2);
  EXPECT_EQ(balloons().size(), 2u);
}

// Bursting every balloon standing, set after set: a set comes 0.7 s after
// each twelfth burst or the last balloon gone, fills only the empty places,
// and the sky never holds more balloons than it has places.
struct SetCase {
  int places;
  int bursts_before_set;  // balloons burst when the first new set is due
};

class BalloonSets : public BalloonPop, public ::testing::WithParamInterface<SetCase> {};

TEST_P(BalloonSets, ANewSetFillsTheEmptyPlacesAfterItsDelay) {
  const SetCase c = GetParam();
  build(c.places);
  std::vector<BalloonClick*> all = balloons();
  ASSERT_EQ(int(all.size()), c.places);
  for (int i = 0; i < c.bursts_before_set; ++i) tap(*all[size_t(i)]);
  EXPECT_EQ(s->droppedBubbles, c.bursts_before_set);
  EXPECT_EQ(s->sets_due(), 1);
  run_for(BalloonSpawner::kSetDelay - 0.1);
  EXPECT_EQ(s->standing(), c.places - c.bursts_before_set);
  run_for(0.2);
  EXPECT_EQ(s->standing(), c.places);
  EXPECT_EQ(s->sets_due(), 0);
  // Burst balloons gone, only the full sky left.
  EXPECT_EQ(int(balloons().size()), c.places);

  // The sky keeps coming back.
  for (int round = 0; round < 3; ++round) {
    burst_all();
    run_for(BalloonSpawner::kSetDelay + 0.1);
    EXPECT_EQ(s->standing(), c.places) << "round " << round;
    EXPECT_EQ(int(balloons().size()), c.places) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Skies, BalloonSets,
                         ::testing::Values(SetCase{12, 12}, SetCase{5, 5}, SetCase{1, 1}, SetCase{20, 12}),
                         [](const auto& p) { return std::to_string(p.param.places) + "Places"; });

TEST_F(BalloonPop, TwentyFourBurstsBringTwoSets) {
  build(12);
  for (int set = 0; set < 2; ++set) {
    burst_all();
    run_for(BalloonSpawner::kSetDelay + 0.1);
  }
  EXPECT_EQ(s->droppedBubbles, 24);
  EXPECT_EQ(s->standing(), 12);
  EXPECT_EQ(shown(), "24");
}

}  // namespace
}  // namespace toys::test
