// The pop-it toys' controller on bare models (rows of bubbles, each a
// cylinder collider tagged "PopItToy" with its light as child 0): the
// pattern draw, a won and a lost turn with their timings, picks that fail or
// succeed, and the reset still pending when a new model is picked.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "toys/pop/pop_it_toys.h"
#include "toys/pop/pop_it_toys_art.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/shell/facade_fakes.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using shell_test::FakeAds;

// The draw takes the number of patterns and the index used last. It answers -1 when there is
// nothing to draw and repeats index 0 when that is the only one.
TEST(PopItToysDraw, APickDiffersFromTheLastWheneverItCan) {
  EXPECT_EQ(draw_other_pattern(0, 0), -1);
  EXPECT_EQ(draw_other_pattern(1, 0), 0);
  // With two patterns and 0 used last, 1 is the sole valid answer. Forty rounds catch a draw that
  // excludes the last index only by luck.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(draw_other_pattern(2, 0), 1);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int p = draw_other_pattern(5, 3);
    EXPECT_NE(p, 3);
    seen.insert(p);
  }
  // Each of the four allowed indices has a 3 in 4 chance of being missed by one even draw, so
  // after 200 draws a missing one means a fault in the draw and not bad luck.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 4}));
}

// A turn is won after five right presses: every pattern needs five distinct
// bubbles that every animal has.
TEST(PopItToysArt, EveryPatternLightsFiveBubblesOnEveryAnimal) {
  ASSERT_GE(pop_toys::patterns().size(), 2u);
  for (const std::vector<int>& p : pop_toys::patterns()) {
    // The set folds repeated indices together, so a pattern such as 1, 1, 2, 3, 4 would give 4 and
    // fail.
    EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), 5u);
    for (const pop_toys::ToyDesign& d : pop_toys::toy_designs())
      for (int i : p) EXPECT_TRUE(i >= 0 && i < int(d.bubbles.size())) << d.name << " " << i;
  }
}

class PopItToys : public ::testing::Test {
 protected:
  static constexpr int kBubbles = 8;

  PopItToys() : h(100) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // The arguments go into members because the scene is built from inside load(). A test may call
  // this twice; c is looked up again each time, since the earlier pointer belongs to the scene
  // before.
  void build(int models, std::vector<std::vector<int>> patterns) {
    models_ = models;
    patterns_ = std::move(patterns);
    // Models from 2 up are marked locked. Models 0 and 1 get no flag here, and the tests pick
    // model 1 without an ad.
    for (int i = 2; i < models; ++i)
      h.engine().service<engine::Prefs>().game().set_int("PopItToys" + std::to_string(i), 0);
    h.load("toys", [this](engine::Engine& e) { build_scene(e); });
    // One frame lets the controller draw and light its first pattern, which the tests read
    // straight after build().
    h.run_frames(1);
    c = h.find_component<PopItToyGameController>("Controller");
    ASSERT_NE(c, nullptr);
  }

  [[nodiscard]] EachPopItToy& bubble(int model, int i) { return *c->_popItToys[size_t(model)]->rend[size_t(i)]; }
  // The lit bubbles of a model, as their lights show.
  [[nodiscard]] std::vector<int> lit(int model) {
    std::vector<int> out;
    for (int i = 0; i < kBubbles; ++i)
      if (bubble(model, i).light_shown()) out.push_back(i);
    return out;
  }
  // Gives an index only when exactly one model is active. None or several give -2, which can't be
  // mistaken for a model.
  [[nodiscard]] int shown() {
    int on = -1, count = 0;
    for (size_t i = 0; i < c->_popItToys.size(); ++i)
      if (c->_popItToys[i]->object().active_self()) on = int(i), ++count;
    return count == 1 ? on : -2;
  }
  // The press goes in as a screen touch at the bubble's projected position, so camera, collider
  // and tag take part as in play.
  void tap(int model, int i) {
    const engine::Vec3 at = bubble(model, i).transform().position();
    h.tap(Vec2(h.find_component<engine::Camera>("Main Camera")->world_to_screen(at)));
    h.run_frames(2);
  }
  // Goes by isactive and not by the light, because a rightly pressed bubble loses its light too.
  // The -1 for "none" must not be handed on to tap(), which would use it as an index.
  [[nodiscard]] int unlit(int model) {
    for (int i = 0; i < kBubbles; ++i)
      if (!bubble(model, i).isactive) return i;
    return -1;
  }
  // The lit bubbles are listed before the first press, since each press puts a light out and would
  // shift a fresh list. n must not exceed the number lit.
  void press_lit(int model, int n) {
    const std::vector<int> on = lit(model);
    for (int k = 0; k < n; ++k) tap(model, on[size_t(k)]);
  }
  FakeAds& install_ads() {
    auto* a = h.engine().create("Facades")->add_component<FakeAds>();
    ads::AdsManager::instance = a;
    return *a;
  }
  [[nodiscard]] bool red_shown() { return c->red->active_self(); }

  // Declared before the harness so that the folder exists before the prefs open in it and is
  // removed only after the harness is gone.
  engine::test::TempDir prefs_dir_;
  engine::Harness h;
  PopItToyGameController* c = nullptr;

 private:
  void build_scene(engine::Engine& e) {
    e.service<engine::Physics3D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 5;

    auto* ctl = e.create("Controller")->add_component<PopItToyGameController>();
    for (int m = 0; m < models_; ++m) {
      // All models stand at the origin, so bubbles of equal index overlap. Tests therefore tap
      // only the model that is shown.
      auto* toy = e.create("Toy " + std::to_string(m))->add_component<PopItToy>();
      for (int i = 0; i < kBubbles; ++i) {
        Object* b = e.create("Bubble", &toy->transform());
        // Eight bubbles run from x = -3.5 to 3.5, one unit apart. With a radius of 0.4 a gap of
        // 0.2 stays between neighbours, so a tap at a centre meets one bubble of the row.
        b->transform().set_local_position({-3.5f + float(i), 0, 0});
        b->set_tag(kPopItToyTag);
        auto* col = b->add_component<engine::CylinderCollider>();
        col->set_radius(0.4f);
        col->set_height(0.6f);
        col->set_center({0, 0, 0});
        e.create("Light", &b->transform());
        toy->rend.emplace_back(b->add_component<EachPopItToy>());
      }
      ctl->_popItToys.emplace_back(toy);
    }
    for (const std::vector<int>& p : patterns_) {
      auto* g = e.create("Pattern")->add_component<GenerateRandomNumber>();
      g->randomnumber = p;
      ctl->generated_number.emplace_back(g);
    }
    Object* red = e.create("Red");
    // Hidden from the start, so that seeing it later can only come from a wrong press.
    red->set_active(false);
    ctl->red = red;
    auto* source = e.create("Audio")->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
    ctl->audiosource = source;
    ctl->popfx = engine::AudioClip::silent("pop", 0.05);
    ctl->succes = engine::AudioClip::silent("success", 0.5);
    ctl->wrong = engine::AudioClip::silent("wrong", 0.2);
    ctl->confet = engine::AudioClip::silent("confetti", 0.2);
  }

  int models_ = 0;
  std::vector<std::vector<int>> patterns_;
};

// The controller starts from index 0, so with two patterns the first draw must give index 1 and
// the next index 0. That makes the expected lights certain without a seed.
const std::vector<std::vector<int>> kTwo = {{0, 1, 2, 3, 4}, {3, 4, 5, 6, 7}};

TEST_F(PopItToys, FiveRightPressesWinTheTurnAndANewPatternLightsAfterTheSpin) {
  build(2, kTwo);
  // The first pattern differs from the model's initial 0.
  EXPECT_EQ(lit(0), (std::vector<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(shown(), 0);
  tap(0, 3);
  tap(0, 3);  // the same bubble twice counts once
  EXPECT_EQ(c->tapCount, 1);
  EXPECT_TRUE(bubble(0, 3).isBlend);
  EXPECT_FALSE(bubble(0, 3).light_shown());
  tap(0, 4);
  tap(0, 5);
  tap(0, 6);
  tap(0, 7);
  EXPECT_EQ(h.audio().play_count("pop"), 5u);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 5u);
  // The fifth press locks the input and clears tapCount at once, while the score waits: count is
  // still 0 after 0.3 s and 1 after 0.8 s.
  EXPECT_FALSE(c->isControlable);
  EXPECT_EQ(c->tapCount, 0);
  h.run_seconds(0.3f);
  EXPECT_EQ(h.audio().play_count("confetti"), 1u);
  EXPECT_EQ(c->count, 0);
  h.run_seconds(0.5f);
  EXPECT_EQ(c->count, 1);
  EXPECT_EQ(h.audio().play_count("success"), 1u);
  EXPECT_TRUE(c->isControlable);
  EXPECT_TRUE(bubble(0, 7).isBlend) << "the model resets only a second into the new turn";
  h.run_seconds(1.0f);
  EXPECT_EQ(lit(0), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(bubble(0, 7).isBlend);
  // Bubble 3 is in both patterns, so its pressed mark must be cleared or it could not be pressed
  // in the new turn.
  EXPECT_FALSE(bubble(0, 3).isHitted);
}

TEST_F(PopItToys, AWrongPressFlashesTheMarkAndRestartsTheTurnWithoutScoring) {
  build(2, kTwo);
  press_lit(0, 2);
  tap(0, unlit(0));
  EXPECT_EQ(h.audio().play_count("wrong"), 1u);
  // Two right presses and the wrong one: a wrong press vibrates as well.
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 3u);
  EXPECT_TRUE(red_shown());
  EXPECT_FALSE(c->isControlable);
  h.run_seconds(0.3f);
  EXPECT_FALSE(red_shown());
  EXPECT_TRUE(c->isControlable);
  // The progress is lost although the two pressed bubbles stay dark, which is why three of the
  // five lights remain below.
  EXPECT_EQ(c->tapCount, 0);
  // The old lights stay for the second before the reset and can still be pressed.
  EXPECT_EQ(lit(0).size(), 3u);
  press_lit(0, 1);
  EXPECT_EQ(c->tapCount, 1);
  h.run_seconds(1.0f);
  EXPECT_EQ(lit(0), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(c->count, 0);
}

TEST_F(PopItToys, OnePatternOrNoneNeverHangsTheDraw) {
  build(2, {{1, 2, 3, 4, 5}});
  EXPECT_EQ(lit(0), (std::vector<int>{1, 2, 3, 4, 5}));
  // After the win the draw has only the same pattern to offer. It must accept the repeat instead
  // of looking for a different one.
  press_lit(0, 5);
  h.run_seconds(2.0f);
  EXPECT_EQ(c->count, 1);
  EXPECT_EQ(lit(0), (std::vector<int>{1, 2, 3, 4, 5}));

  build(2, {});
  EXPECT_TRUE(lit(0).empty());
  tap(0, 0);
  // No wrong press came earlier in this test, so the single "wrong" sound belongs to this tap:
  // with no pattern lit, any bubble is a wrong one.
  EXPECT_EQ(h.audio().play_count("wrong"), 1u);
}

TEST_F(PopItToys, AFailedAdLeavesTheModelInPlayAndAWatchedOneShowsTheNewModel) {
  build(3, kTwo);
  FakeAds& ads = install_ads();
  press_lit(0, 2);
  c->Selection(2);
  // Picking a locked model only asks for the ad. The model in play and its two presses stay as
  // they are until the ad is granted.
  EXPECT_EQ(ads.requests, 1);
  ads.decline();
  h.run_seconds(0.5f);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(c->selectedIndex, 0);
  EXPECT_EQ(c->tapCount, 2) << "the turn in play goes on";
  EXPECT_TRUE(lit(2).empty());

  c->Selection(2);
  ads.grant();
  h.run_frames(1);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(c->selectedIndex, 2);
  EXPECT_EQ(c->tapCount, 0);
  EXPECT_EQ(lit(2).size(), 5u);
  EXPECT_TRUE(lit(0).empty()) << "the hidden model is cleared";
  EXPECT_FALSE(bubble(0, lit(2)[0]).isHitted);
  EXPECT_EQ(h.engine().service<engine::Prefs>().game().get_int("PopItToys2"), 1);
}

TEST_F(PopItToys, APickCancelsTheResetStillPendingFromTheTurnBefore) {
  build(2, {{0, 1, 2, 3, 4}, {3, 4, 5, 6, 7}, {0, 2, 4, 6, 7}});
  tap(0, unlit(0));
  h.run_seconds(0.3f);  // the new turn has started; its reset is due in a second
  c->Selection(1);
  EXPECT_EQ(shown(), 1);
  press_lit(1, 2);
  h.run_seconds(1.2f);
  // Five lights less two presses leave three. Had the old reset still fired within the 1.2 s, a
  // fresh pattern would show five.
  EXPECT_EQ(lit(1).size(), 3u) << "the picked model keeps its pattern and presses";
  EXPECT_EQ(c->tapCount, 2);
  EXPECT_TRUE(lit(0).empty());
}

}  // namespace
}  // namespace toys::test
