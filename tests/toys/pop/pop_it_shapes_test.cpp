// The pop-it shapes' controller on bare shapes (each dome a sprite with a
// circle collider tagged "Pop", in a row): popping by touch, the completion
// and its timings, the step to the next unlocked shape, picks during the
// fill, and rewarded unlocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "toys/pop/pop_it_shapes.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/shell/facade_fakes.h"

namespace toys::test {
namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using shell_test::FakeAds;

// Tests tell a raised dome from a popped one by comparing sprite pointers, so each call must
// return a new object even though the images are alike.
engine::SpritePtr blank(const std::string& name) {
  auto s = std::make_shared<engine::Sprite>();
  s->texture = engine::Texture::make(engine::Image(8, 8, engine::Color(1)), name);
  s->name = name;
  return s;
}

// Each test calls build() with dome counts and unlocked items, then drives the controller by taps
// or by Selection() and reads the outcome from its fields, the prefs and the play counts. c is
// null before build(), and each further build() points it at the new scene's controller.
class PopItShapes : public ::testing::Test {
 protected:
  PopItShapes() : h(100) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // Shapes with these numbers of domes; of the items after the free one,
  // only `unlocked` read 1 before the start.
  void build(std::vector<int> domes, const std::vector<int>& unlocked = {}) {
    // Stored before the load, because build_scene() reads the counts from domes_.
    domes_ = std::move(domes);
    // Clears flags that an earlier build() in the same test may have set. Item 0 is left
    // unwritten, so a 1 found there later was put there by the controller.
    for (size_t i = 1; i < domes_.size(); ++i)
      h.engine().service<engine::Prefs>().game().set_int("PopItShapes" + std::to_string(i), 0);
    for (int i : unlocked) h.engine().service<engine::Prefs>().game().set_int("PopItShapes" + std::to_string(i), 1);
    h.load("shapes", [this](engine::Engine& e) { build_scene(e); });
    h.run_frames(1);
    c = h.find_component<PopItShapeController>("Controller");
    ASSERT_NE(c, nullptr);
  }

  [[nodiscard]] PopItShapeChild& dome(int shape, int i) {
    return *c->popIts[size_t(shape)]->transform().child(size_t(i))->object().get_component<PopItShapeChild>();
  }
  // Gives an index only if exactly one shape is active and currentPopIts points at that same
  // shape; otherwise -2. The count is tested first, so with no shape active the -1 in `on` is
  // never used as an index.
  [[nodiscard]] int shown() {
    int on = -1, count = 0;
    for (size_t i = 0; i < c->popIts.size(); ++i)
      if (c->popIts[i]->active_self()) on = int(i), ++count;
    return count == 1 && c->currentPopIts.get() == c->popIts[size_t(on)]->get_component<PopItShape>() ? on : -2;
  }
  [[nodiscard]] int popped(int shape) {
    int n = 0;
    for (int i = 0; i < domes_[size_t(shape)]; ++i) n += dome(shape, i).IsPoped ? 1 : 0;
    return n;
  }
  // No shape is moved from where it is created, so dome i of each shape sits at the same point. A
  // tap therefore reaches whichever shape is showing, and the `shape` argument matters only for
  // finding a dome with that index.
  void tap(int shape, int i) {
    const Vec3 at = dome(shape, i).transform().position();
    h.tap(Vec2(h.find_component<engine::Camera>("Main Camera")->world_to_screen(at)));
    h.run_frames(2);
  }
  void pop_all(int shape) {
    for (int i = 0; i < domes_[size_t(shape)]; ++i) tap(shape, i);
  }
  [[nodiscard]] bool filling() { return c->fill_anim->get_bool(kIsFillParameter); }
  [[nodiscard]] int fill_order() { return c->filler_canvas->sorting_order; }
  [[nodiscard]] double now() { return h.engine().time().time(); }
  // Stops within half a frame of the target, so a clock that rounds to just under it doesn't cost
  // an extra frame. At 100 frames a second the margin is 0.005 seconds.
  void run_to(double t) {
    while (now() < t - 0.5 / h.fps()) h.run_frames(1);
  }
  // Tests call this after build(), then count the requests on the returned fake and call grant()
  // to play the part of a watched ad.
  FakeAds& install_ads() {
    auto* a = h.engine().create("Facades")->add_component<FakeAds>();
    ads::AdsManager::instance = a;
    return *a;
  }

  engine::test::TempDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  PopItShapeController* c = nullptr;
  // Made once per test and shared by each scene it builds, so pointer comparisons still hold after
  // a second build().
  engine::SpritePtr up = blank("up"), down = blank("down");

 private:
  void build_scene(engine::Engine& e) {
    e.service<engine::Physics2D>();
    Object* cam = e.create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform().set_position({0, 0, -10});
    auto* camera = cam->add_component<engine::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 5;

    auto* ctl = e.create("Controller")->add_component<PopItShapeController>();
    for (size_t s = 0; s < domes_.size(); ++s) {
      Object* shape = e.create("Shape " + std::to_string(s));
      auto* list = shape->add_component<PopItShape>();
      for (int i = 0; i < domes_[s]; ++i) {
        Object* d = e.create("Dome", &shape->transform());
        // Domes stand at x = -3, -1.8, -0.6 and so on. With a radius of 0.5 that leaves a gap of
        // 0.2 between neighbours, so a tap at one centre can't touch the next dome.
        d->transform().set_local_position({-3.0f + 1.2f * float(i), 0, 0});
        d->set_tag(kShapeDomeTag);
        d->add_component<engine::SpriteRenderer>(up);
        d->add_component<engine::CircleCollider2D>()->set_radius(0.5f);
        auto* child = d->add_component<PopItShapeChild>();
        child->poped = down;
        child->unPoped = up;
        list->_popItsChild.emplace_back(child);
      }
      // No shape is hidden here. When a test then finds a single shape on show, the controller has
      // done the hiding.
      ctl->popIts.emplace_back(shape);
    }
    Object* canvas = e.create("Fill Canvas");
    ctl->filler_canvas = canvas->add_component<engine::Canvas>();
    // One idle state and no transitions: the tests read the bool that the controller sets, not any
    // motion.
    auto fill = std::make_shared<engine::AnimatorController>();
    fill->add_bool(kIsFillParameter);
    fill->add_state("Idle", std::make_shared<engine::AnimClip>("Idle"));
    ctl->fill_anim = canvas->add_component<engine::Animator>(fill);
    auto* source = e.create("Audio")->add_component<engine::AudioSource>();
    source->set_play_on_awake(false);
    ctl->audioSource = source;
    // Two clips under different names, so a test that counts pops has to add both play counts.
    ctl->pop_Sfx = {engine::AudioClip::silent("pop a", 0.05), engine::AudioClip::silent("pop b", 0.05)};
    ctl->success_Sfx = engine::AudioClip::silent("success", 0.5);
    ctl->click_Sfx = engine::AudioClip::silent("click", 0.05);
  }

  std::vector<int> domes_;
};

TEST_F(PopItShapes, ATouchPopsADomeOnceWithAPopAndAPulse) {
  build({3});
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(fill_order(), PopItShapeController::kFillOrderHidden);
  EXPECT_EQ(h.engine().service<engine::Prefs>().game().get_int("PopItShapes0"), 1);
  const Vec2 at(h.find_component<engine::Camera>("Main Camera")->world_to_screen(dome(0, 1).transform().position()));
  h.touch_down(0, at);
  h.run_frames(5);  // a still finger pops once, when it lands
  h.touch_up(0, at);
  h.run_frames(1);
  tap(0, 1);  // a popped dome does nothing
  EXPECT_TRUE(dome(0, 1).IsPoped);
  EXPECT_EQ(dome(0, 1).Pop->sprite, down);
  // PopIndex counts popped domes, so the second tap on the same dome must leave it at 1.
  EXPECT_EQ(c->PopIndex, 1);
  EXPECT_EQ(h.audio().play_count("pop a") + h.audio().play_count("pop b"), 1u);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 1u);
}

TEST_F(PopItShapes, TheLastPopFillsPausesAndBringsTheShapeBackReset) {
  build({2});
  tap(0, 0);
  tap(0, 1);
  // tap() runs on for some frames after the touch, so the clock is set back by one frame to bring
  // the start of the waits nearer to the press.
  const double from = now() - 1.0 / h.fps();
  EXPECT_TRUE(c->ispuase);
  EXPECT_EQ(c->PopIndex, 0);
  EXPECT_TRUE(filling());
  EXPECT_EQ(fill_order(), PopItShapeController::kFillOrderShown);
  EXPECT_EQ(h.audio().play_count("success"), 1u);
  // Only shape 0 is unlocked: it comes back with every dome up.
  run_to(from + 0.35);
  EXPECT_EQ(shown(), 0);
  EXPECT_EQ(popped(0), 0);
  EXPECT_EQ(dome(0, 0).Pop->sprite, up);
  tap(0, 0);  // still paused
  EXPECT_FALSE(dome(0, 0).IsPoped);
  // The stages end in turn: the shape is reset by 0.35 seconds, the fill is off by 0.45, and
  // touches count again by 0.95.
  run_to(from + 0.45);
  EXPECT_FALSE(filling());
  run_to(from + 0.95);
  EXPECT_FALSE(c->ispuase);
  EXPECT_EQ(fill_order(), PopItShapeController::kFillOrderHidden);
  tap(0, 0);
  EXPECT_TRUE(dome(0, 0).IsPoped);
}

// The step skips locked shapes and wraps before it reads an index, so the
// last shape leads back to shape 0.
TEST_F(PopItShapes, CompletionStepsToTheNextUnlockedShape) {
  struct Case {
    std::vector<int> unlocked;
    int from, next;
  };
  // With only 2 unlocked, finishing 0 skips 1 and gives 2. Finishing 2 moves to index 3, past the
  // end, which wraps to 0. With nothing unlocked, 0 leads back to itself.
  const Case cases[] = {{{}, 0, 0}, {{2}, 0, 2}, {{1, 2}, 1, 2}, {{1, 2}, 2, 0}, {{2}, 2, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "from " << k.from << " to " << k.next);
    build({1, 1, 1}, k.unlocked);
    // `from` is either the free shape or an unlocked one, so this switches without an ad.
    c->Selection(k.from);
    h.run_frames(1);
    ASSERT_EQ(shown(), k.from);
    tap(k.from, 0);
    h.run_seconds(0.5f);
    EXPECT_EQ(shown(), k.next);
    // popIndex is the number of the shape on show; PopIndex, different only in its capital, is the
    // count of popped domes.
    EXPECT_EQ(c->popIndex, k.next);
    EXPECT_EQ(popped(k.from), 0) << "the finished shape is reset";
  }
}

TEST_F(PopItShapes, APickDuringTheFillStandsAgainstThePendingStep) {
  build({1, 2, 2}, {1, 2});
  tap(0, 0);
  // At 0.1 seconds the step to the next shape is still to come. Left alone it would show shape 1,
  // the next unlocked one, so finding shape 2 later proves that the pick won.
  h.run_seconds(0.1f);
  c->Selection(2);
  h.run_seconds(0.5f);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(c->popIndex, 2);
  // Waits out the pause, since taps made during it would pop nothing.
  h.run_seconds(0.5f);
  pop_all(2);  // the picked shape completes as usual and steps on from itself
  h.run_seconds(0.5f);
  EXPECT_EQ(shown(), 0);
}

TEST_F(PopItShapes, SwitchingHalfwayResetsTheAbandonedShape) {
  build({3, 2}, {1});
  tap(0, 0);
  tap(0, 1);
  c->Selection(1);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(popped(0), 0);
  // Two domes were popped on shape 0. If that count carried over, the first tap on shape 1 would
  // make it 3, beyond its two domes, and the pause checked below could come too early.
  EXPECT_EQ(c->PopIndex, 0);
  EXPECT_EQ(h.audio().play_count("click"), 1u);
  tap(1, 0);
  EXPECT_FALSE(c->ispuase) << "the new shape needs all of its own domes";
  tap(1, 1);
  EXPECT_TRUE(c->ispuase);
}

TEST_F(PopItShapes, ALockedShapeAsksForAnAdAndTheRewardUnlocksAndShowsIt) {
  build({1, 1, 1});
  FakeAds& ads = install_ads();
  c->Selection(2);
  EXPECT_EQ(ads.requests, 1);
  // Long enough for a wrongly started switch to show itself before the reward is given.
  h.run_seconds(0.5f);
  EXPECT_EQ(shown(), 0) << "not watched: the shape stays";
  ads.grant();
  h.run_frames(1);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(c->popIndex, 2);
  EXPECT_EQ(h.engine().service<engine::Prefs>().game().get_int("PopItShapes2"), 1);
  // The reward unlocks only the shape that was asked for; the locked one before it stays locked.
  EXPECT_EQ(h.engine().service<engine::Prefs>().game().get_int("PopItShapes1"), 0);
}

}  // namespace
}  // namespace toys::test
