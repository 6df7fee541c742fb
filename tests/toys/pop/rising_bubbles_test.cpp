// The rising bubbles scene on the virtual clock: fingers in the stream pop
// every bubble that rises into them and count each once, the ad panel lets
// bubbles pass, a bubble at the top of its rise goes, and the counter's
// requests to an unfilled pool say nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/text.h"
#include "kit/object_pooling.h"
#include "toys/common/counter_text.h"
#include "toys/pop/rising_bubbles.h"
#include "toys/pop/rising_bubbles_art.h"
#include "toys/pop/rising_bubbles_scene.h"

namespace toys::test {
namespace {

using engine::Handle;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

class RisingBubbles : public ::testing::Test {
 protected:
  RisingBubbles() {
    engine::Log::set_echo(false);
    engine::Random::seed(11);
    h.load("bubbles", build_rising_bubbles);
    h.run_frames(1);
    counter = SpawnManager::instance.get();
    scene_objects = h.engine().object_count();
  }

  // Every trip of a bubble seen (the spawner sends one up again once it is
  // done), the highest it rose, and whether it is over.
  struct Seen {
    Handle<Object> bubble;
    float top;
    float last;
    bool done = false;
  };

  [[nodiscard]] Vec2 screen(Vec3 world) { return Vec2(engine::Camera::main(h.engine())->world_to_screen(world)); }
  [[nodiscard]] static bool in_play(const Object* b) {
    const BubbleClick* click = b ? b->get_component<BubbleClick>() : nullptr;
    return click && b->active_in_hierarchy() && click->InPlay();
  }
  // The bubbles rising now.
  [[nodiscard]] std::vector<Object*> bubbles() {
    std::vector<Object*> out = h.engine().find_all_with_tag(kBubbleTag);
    std::erase_if(out, [](const Object* b) { return !in_play(b); });
    return out;
  }
  [[nodiscard]] static float lane_x(int lane) { return kLaneStep * (float(lane) - float(kBubbleLanes - 1) / 2); }
  // One finger held still on every lane at height y.
  void hold_lanes(float y) {
    for (int lane = 0; lane < kBubbleLanes; ++lane) h.touch_down(lane, screen(Vec3(lane_x(lane), y, 0)));
  }
  void lift_lanes(float y) {
    for (int lane = 0; lane < kBubbleLanes; ++lane) h.touch_up(lane, screen(Vec3(lane_x(lane), y, 0)));
  }
  void watch(double seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      h.run_frames(1);
      for (Seen& s : seen) s.done = s.done || !in_play(s.bubble.get());
      for (Object* b : bubbles()) {
        const float y = b->transform().position().y;
        auto it =
            std::find_if(seen.begin(), seen.end(), [b](const Seen& s) { return !s.done && s.bubble.get() == b; });
        // Back down at the bottom within one frame: done and sent up again.
        if (it != seen.end() && y < it->last - 1) {
          it->done = true;
          it = seen.end();
        }
        if (it == seen.end()) {
          seen.push_back({Handle<Object>(b), y, y});
        } else {
          it->top = std::max(it->top, y);
          it->last = y;
        }
      }
    }
  }
  [[nodiscard]] int gone() const {
    return int(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.done; }));
  }
  [[nodiscard]] float highest() const {
    float top = kSpawnY;
    for (const Seen& s : seen) top = std::max(top, s.top);
    return top;
  }
  [[nodiscard]] size_t pulses() { return h.haptics().count(engine::HapticKind::vibrate); }
  [[nodiscard]] size_t pops_heard() { return h.audio().play_count("rising_bubble_pop"); }

  engine::Harness h;
  SpawnManager* counter = nullptr;
  size_t scene_objects = 0;  // the first bubble included
  std::vector<Seen> seen;
};

// The fingers sit at the middle of the screen; a bubble is wider than the
// sway, so none slips past between them.
constexpr float kFingersY = 0;
// Bubbles popped by a finger never rise more than their size past it.
constexpr float kPastFingers = 0.9f;

TEST_F(RisingBubbles, FingersInTheStreamPopEveryBubbleThatRisesIntoThemAndCountEachOnce) {
  hold_lanes(kFingersY);
  watch(9);
  ASSERT_NE(counter, nullptr);
  EXPECT_GE(counter->count, 8);
  EXPECT_LT(highest(), kFingersY + kPastFingers) << "a bubble passed a finger";
  // Every bubble that went was popped, once: one count, one pop, one pulse each.
  EXPECT_EQ(gone(), counter->count);
  EXPECT_EQ(pops_heard(), size_t(counter->count));
  EXPECT_EQ(pulses(), size_t(counter->count));
  EXPECT_EQ(counter->countertxt->text, scene::two_digits(counter->count));
  // The fingers lift: the next bubbles rise on past where they were.
  lift_lanes(kFingersY);
  watch(6);
  EXPECT_GT(highest(), kFingersY + 3);
}

TEST_F(RisingBubbles, AFingerSlidIntoABubblePopsItAndLeavesABurstThatClearsAway) {
  watch(3);
  std::vector<Object*> now = bubbles();
  ASSERT_FALSE(now.empty());
  Object* target = now.front();
  const Handle<Object> kept(target);
  const auto rising = [&kept] { return in_play(kept.get()); };
  const Vec3 at = target->transform().position();
  // From well beside it, sideways into it.
  h.touch_down(0, screen(at + Vec3(3, 0, 0)));
  h.run_frames(1);
  EXPECT_TRUE(rising()) << "a touch beside a bubble leaves it";
  h.touch_move(0, screen(target->transform().position()));
  h.run_frames(2);
  EXPECT_FALSE(rising());
  EXPECT_EQ(counter->count, 1);
  const size_t with_burst = h.engine().object_count();
  h.run_seconds(0.5);
  EXPECT_LT(h.engine().object_count(), with_burst + 3) << "the burst removes itself";
}

TEST_F(RisingBubbles, WhileTheAdPanelIsOpenBubblesPassTheFingersUntouched) {
  auto* caller = h.engine().create("AdCaller")->add_component<ads::AdCaller>();
  h.run_frames(1);
  ASSERT_EQ(ads::AdCaller::_inst, caller);
  caller->isAdPanelOPen = true;
  hold_lanes(kFingersY);
  watch(8);
  EXPECT_EQ(counter->count, 0);
  EXPECT_EQ(pulses(), 0u);
  EXPECT_EQ(pops_heard(), 0u);
  EXPECT_GT(highest(), kFingersY + 3);
}

TEST_F(RisingBubbles, ABubbleAtTheTopOfItsRiseGoesSoALongVisitHoldsFew) {
  watch(0.1);
  ASSERT_FALSE(seen.empty());
  watch(BubbleClick::kRiseSeconds - 0.4);
  ASSERT_FALSE(seen.front().done) << "still rising";
  watch(0.6);
  EXPECT_TRUE(seen.front().done);
  EXPECT_NEAR(seen.front().top, kEndY, 0.05f);
  // Made every 0.3 to 0.5 s and gone after ten: never more than about thirty
  // rise at once, and the spawner sends done ones up again rather than making more.
  watch(30);
  const size_t most = size_t(BubbleClick::kRiseSeconds / 0.3f) + 2;
  EXPECT_LE(bubbles().size(), most);
  // Each size keeps its own copies: a few spare of each at most.
  EXPECT_LE(h.engine().object_count(), scene_objects + most + 3 * bubbles::kBubbleKinds);
  EXPECT_EQ(counter->count, 0);
}

TEST_F(RisingBubbles, TheCountersPoolRequestsSayNothingUntilThePoolIsFilled) {
  engine::LogCapture log;
  h.run_seconds(3.2);
  EXPECT_FALSE(log.contains("no pool")) << "an unfilled pool is skipped quietly";

  // Filled, it hands out one copy of each of the first three templates a second.
  kit::ObjectPooling* pool = counter->objectPooler.get();
  pool->InstantiateObjects(4);
  h.run_seconds(2);
  for (size_t i = 0; i < pool->prefabs.size(); ++i) {
    const auto* list = pool->pool_of(pool->prefabs[i].get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::count_if(list->begin(), list->end(), [](const Handle<Object>& c) { return c && c->active_self(); }),
              2)
        << "template " << i;
  }
}

TEST_F(RisingBubbles, TheCounterIsTheFirstOfItsSceneAndReadsEmptyOnceItIsGone) {
  ASSERT_NE(counter, nullptr);
  Object* second = h.engine().create("Second");
  second->add_component<SpawnManager>();
  h.run_frames(1);
  EXPECT_EQ(SpawnManager::instance.get(), counter);
  h.load("empty", [](engine::Engine&) {});
  h.run_frames(2);
  EXPECT_FALSE(SpawnManager::instance);
}

TEST_F(RisingBubbles, DestroyBubbleHidesItAndTwoSecondsOnPutsItBackToRiseAgain) {
  watch(0.1);
  Object* b = bubbles().front();
  auto* click = b->get_component<BubbleClick>();
  const Vec2 start = click->orignanlPos;
  h.run_seconds(1);
  click->DestroyBubble();
  EXPECT_FALSE(click->sr->enabled);
  EXPECT_EQ(pops_heard(), 1u);
  h.run_seconds(BubbleClick::kResetAfter + 0.05);
  EXPECT_TRUE(click->sr->enabled);
  EXPECT_LT(b->transform().position().y, start.y + 0.5f) << "back at its start";
  EXPECT_FLOAT_EQ(start.y, kSpawnY);
  h.run_seconds(1);
  EXPECT_GT(b->transform().position().y, start.y + 1);
}

}  // namespace
}  // namespace toys::test
