// Carpet cleaning on the virtual clock: the rug slides in and unrolls under
// a swipe, four tools in turn clean their layers, the water wets the rug,
// and after two rugs the scene starts over; and the faults of the tools'
// returns, the reporter's attach, the wetness and the first draggable state.
#include "toys/clean/carpet_cleaning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "kit/erase_mask.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/clean/carpet_cleaning_looks.h"
#include "toys/clean/carpet_cleaning_scene.h"

namespace toys::test {
namespace {

using engine::Vec2;
using engine::Vec3;

// Shares one manager pointer among its helpers, which reach the rug, its tools and its layers
// through the manager's current rug. The same index therefore means another tool once the next rug
// is selected.
class CarpetFixture : public ToyFixture {
 protected:
  // Builds the scene anew and fetches the manager again, so a test may load repeatedly. Pointers
  // taken from an earlier load must not be used afterwards.
  void load() {
    h.load(std::string(kCarpetCleaningScene), build_carpet_cleaning);
    h.run_frames(1);
    m = h.find_component<CarpetManager>();
    ASSERT_NE(m, nullptr);
  }
  engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  [[nodiscard]] Vec2 screen(Vec3 world) { return Vec2(engine::Camera::main(h.engine())->world_to_screen(world)); }
  [[nodiscard]] Vec2 roll() { return screen(m->current().carpBox->transform().position()); }
  [[nodiscard]] CarpetDrag& tool(int k) { return *m->current().tools[size_t(k)]->get_component<CarpetDrag>(); }
  [[nodiscard]] kit::EraseMask& layer(int k) { return *m->current().eraseMaskmanger[size_t(k)]; }
  // The unroll component sits on the same object as the roll's collider and counts as running
  // while it is enabled.
  [[nodiscard]] bool unrolling() {
    return m->current().carpBox->transform().object().get_component<RugUnroll>()->enabled();
  }

  // Slides in, swipes the roll down and waits for the first tool.
  void unroll() {
    // The roll's collider is off until the rug has slid in, so a swipe made before this wait would
    // find nothing to take hold of.
    h.run_seconds(1.1);
    h.drag(roll(), roll() - Vec2(0, 600), 0.25f);
    ASSERT_TRUE(h.run_until([&] { return tool(0).is_dragable; }, 4.0));
  }
  // Holds the finger and steers the tool in rows over the whole rug until
  // its layer is done, then a little more (the tool keeps working until the
  // finger lifts); false when it never got done.
  bool clean_stage(int k, bool lift = true) {
    const Vec2 press(540, 700);
    // Taken before the finger goes down, because the finger's path is worked out from how far the
    // tool must travel from here.
    const Vec3 start = tool(k).transform().position();
    const Vec3 rug = m->current().Carp->transform().position();
    h.touch_down(0, press);
    h.run_frames(1);
    bool done = false;
    // Nine rows one unit apart run from 4.1 below the rug's centre to 3.9 above it. Even rows go
    // from -3.3 to 3.3 and odd rows back again, so the tool never jumps across the rug. The row in
    // which the stage ends is still finished.
    for (int row = 0; row < 9 && !done; ++row) {
      const float y = rug.y - 4.1f + 1.0f * float(row);
      for (int i = 0; i <= 24; ++i) {
        const float x = rug.x + (row % 2 ? 3.3f : -3.3f) * (1 - 2 * float(i) / 24.0f);
        const Vec3 want(x, y, 0);
        // A world unit is 100 pixels and the tool moves 1.5 times as far as the finger, so moving
        // the tool 3 units takes 200 pixels of finger travel.
        h.touch_move(0, press + Vec2(want - start) * (100.0f / 1.5f));
        h.run_frames(1);
        if (tool(k).isDone && !done) done = true;
      }
    }
    h.run_frames(4);
    // Without the lift, finger 0 stays down and the tool stays in hand; the caller must then
    // release it.
    if (lift) {
      h.touch_up(0, press);
      h.run_frames(1);
    }
    return done;
  }

  CarpetManager* m = nullptr;
};

TEST_F(CarpetFixture, TheRugSlidesInAndEveryToolStartsNotDraggable) {
  load();
  // Goes through the tools of all the rugs, not just the current one, so a later rug can't start
  // with a tool already free.
  for (const Carpets& c : m->carpet)
    for (const auto& t : c.tools) EXPECT_FALSE(t->get_component<CarpetDrag>()->is_dragable);
  EXPECT_FALSE(m->current().carpBox->enabled());
  h.run_seconds(1.1);
  EXPECT_FLOAT_EQ(m->current().Carp->transform().local_position().x, 0.0f);
  EXPECT_TRUE(m->current().carpBox->enabled());
  EXPECT_TRUE(m->hand[0]->active_self());
  EXPECT_FALSE(m->hand[1]->active_self());
}

TEST_F(CarpetFixture, OnlyALongEnoughSwipeThatStartsOnTheRollUnrollsIt) {
  struct Case {
    const char* name;
    Vec2 from_offset;
    float length;
    bool unrolls;
  };
  // The outcomes place the needed length above 200 pixels and at or below 300. The third case is
  // long enough but starts 420 pixels below the roll, so it fails on its starting point alone.
  const Case cases[] = {
      {"a tap", {0, 0}, 0, false},
      {"a short swipe", {0, 0}, 200, false},
      {"a swipe off the roll", {0, -420}, 600, false},
      {"a swipe down the roll", {0, 0}, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh scene, as a rug unrolled by one would spoil the next.
    load();
    h.run_seconds(1.1);
    const Vec2 from = roll() + c.from_offset;
    if (c.length > 0) {
      h.drag(from, from - Vec2(0, c.length), 0.2f);
    } else {
      h.tap(from);
    }
    h.run_frames(20);
    // Either sign shows that the swipe was accepted: the unroll component is running, or the
    // roll's collider has already been switched off.
    EXPECT_EQ(unrolling() || !m->current().carpBox->enabled(), c.unrolls);
    EXPECT_EQ(m->hand[0]->active_self(), !c.unrolls);
    EXPECT_EQ(h.audio().play_count("carpet_unroll"), c.unrolls ? 1u : 0u);
  }
}

TEST_F(CarpetFixture, UnrollingFillsTheFourLayersAndBringsTheFirstToolIn) {
  load();
  unroll();
  for (int k = 0; k < kCarpetTools; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(layer(k).object().active_self());
    // 255 is a full layer and 0 an empty one.
    EXPECT_EQ(layer(k).progress_byte(), 255);
    EXPECT_EQ(tool(k).is_dragable, k == 0);
  }
  EXPECT_FALSE(m->current().hideCover->enabled);
  EXPECT_EQ(m->toolNum, 0);
  const Vec3 at = tool(0).transform().local_position();
  EXPECT_NEAR(at.x, m->current().toolPos[0].x, 1e-3f);
  EXPECT_NEAR(at.y, m->current().toolPos[0].y, 1e-3f);
  // Attaching the reporter again (a second bring-in) still calls once.
  auto& progress = *m->current()._EaraseProgress[0];
  ASSERT_EQ(progress.listener_count(), 1u);
  // Bringing the tool in a second time must not add a second listener, or each progress report
  // would be handled twice.
  m->InitStart();
  EXPECT_EQ(progress.listener_count(), 1u);
}

TEST_F(CarpetFixture, AStageEndsAtThirtyPercentAndTheToolGoesHomeOnceAfterTheLift) {
  auto& caller = facades.install_ad_caller();
  load();
  unroll();
  // The finger is left down on purpose, to look at the time between the end of the stage and the
  // lift.
  ASSERT_TRUE(clean_stage(0, false));
  EXPECT_EQ(layer(0).progress_byte(), 0) << "the rest of the layer goes at once";
  // The tool number moves on as soon as the layer is done, while the old tool is still held.
  // During that time the number and the tool in hand differ.
  EXPECT_EQ(m->toolNum, 1);
  EXPECT_TRUE(tool(0).held()) << "the tool works on until the finger lifts";
  EXPECT_FALSE(tool(0).returning());
  EXPECT_TRUE(m->AudioSourceLoop->is_playing());
  // The lift, then more releases and the ad panel, all while it travels home.
  h.touch_up(0, {540, 700});
  h.run_frames(2);
  EXPECT_TRUE(tool(0).returning());
  EXPECT_FALSE(m->AudioSourceLoop->is_playing()) << "the work sound stops on release";
  // Further releases during the trip home must not start another return or advance the stage
  // again; the tool number checked below would then be past 1.
  tool(0).forUpMouse();
  tool(0).forUpMouse();
  caller.isAdPanelOPen = true;
  h.run_frames(10);
  caller.isAdPanelOPen = false;
  ASSERT_TRUE(h.run_until([&] { return tool(1).is_dragable; }, 2.0));
  EXPECT_EQ(m->toolNum, 1) << "no stage skipped";
  EXPECT_FALSE(tool(0).is_dragable);
  const Vec3 home = tool(0).transform().local_position();
  EXPECT_NEAR(home.y, m->current().intialPos[0].y, 1e-3f);
  EXPECT_FALSE(tool(2).is_dragable);
}

TEST_F(CarpetFixture, TheWaterWetsTheRugAHundredthAReportAndStopsAtFull) {
  load();
  unroll();
  // Set by hand to reach the water tool without cleaning three layers first.
  m->toolNum = 3;
  // At a hundredth each, 150 reports would add up to 1.5, so an exact 1 shows that the value is
  // capped.
  for (int i = 0; i < 150; ++i) m->PaintProgress(0.9f);
  EXPECT_EQ(m->waterValue, 1.0f);
  // The splash is looked at only after some frames have run, since its alpha is read from the
  // sprite rather than from the value set above.
  h.run_seconds(0.3);
  EXPECT_FLOAT_EQ(m->current().waterSplash->color.a, 1.0f);
  // Other tools leave it dry.
  m->waterValue = 0;
  for (int k = 0; k < 3; ++k) {
    m->toolNum = k;
    m->PaintProgress(0.9f);
  }
  EXPECT_EQ(m->waterValue, 0.0f);
}

TEST_F(CarpetFixture, FourStagesFinishTheRugAndTheNextRugComesThenTheSceneStartsOver) {
  auto& caller = facades.install_ad_caller();
  load();
  unroll();
  for (int k = 0; k < kCarpetTools; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(clean_stage(k));
    // After the last tool there is no next one to wait for, so this branch disturbs its trip home
    // instead: the rug must still be finished just once, as the single done sound below confirms.
    if (k == 3) {
      EXPECT_GT(m->waterValue, 0.0f) << "the rinse wets the rug";
      // Extra releases and the ad panel during the last tool's trip home.
      tool(3).forUpMouse();
      caller.isAdPanelOPen = true;
      h.run_frames(5);
      caller.isAdPanelOPen = false;
    } else {
      ASSERT_TRUE(h.run_until([&] { return tool(k + 1).is_dragable; }, 2.0));
    }
  }
  ASSERT_TRUE(h.run_until([&] { return m->selectCarpet == 1; }, 2.0));
  EXPECT_EQ(h.audio().play_count("carpet_done"), 1u);
  EXPECT_EQ(m->toolNum, 0);
  EXPECT_EQ(m->waterValue, 0.0f);
  // Time for the first rug to slide off to the left and the second to reach the middle.
  h.run_seconds(1.7);
  EXPECT_LT(m->carpet[0].Carp->transform().local_position().x, -16.0f);
  EXPECT_FLOAT_EQ(m->carpet[1].Carp->transform().local_position().x, 0.0f);
  EXPECT_TRUE(m->carpet[1].carpBox->enabled());
  EXPECT_TRUE(m->hand[1]->active_self());
  for (int k = 0; k < kCarpetTools; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(tool(k).is_dragable) << "no tool of the next rug before it is unrolled";
    EXPECT_NEAR(tool(k).transform().local_position().y, m->current().intialPos[size_t(k)].y, 1e-3f);
  }
  // The second rug, then the scene starts over with the first.
  h.drag(roll(), roll() - Vec2(0, 600), 0.25f);
  ASSERT_TRUE(h.run_until([&] { return tool(0).is_dragable; }, 4.0));
  for (int k = 0; k < kCarpetTools; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(clean_stage(k));
    if (k < 3) {
      ASSERT_TRUE(h.run_until([&] { return tool(k + 1).is_dragable; }, 2.0));
    }
  }
  // The reload destroys the manager, and a raw pointer couldn't tell. The handle turns false once
  // its object is gone, which is what the wait below looks for; m is then fetched again before its
  // next use.
  const engine::Handle<CarpetManager> before(m);
  ASSERT_TRUE(h.run_until([&] { return !before; }, 4.0)) << "the scene reloads";
  h.run_frames(1);
  m = h.find_component<CarpetManager>();
  EXPECT_EQ(m->selectCarpet, 0);
}

TEST_F(CarpetFixture, TheWorkSoundStaysSilentWithSoundOff) {
  load();
  // A stored 1 means sound off. It is set before the unrolling, so it already holds when the first
  // tool starts to work.
  prefs().set_int("Sound", 1);
  unroll();
  h.touch_down(0, {540, 700});
  // Nineteen moves of 8 pixels, 16 ms apart, keep the tool working while frames run. The step
  // number is captured by value because the callbacks run after the loop has ended.
  for (int i = 1; i < 20; ++i)
    h.at(h.now() + 0.016 * i, [this, i] { h.touch_move(0, Vec2(540 + 8.0f * float(i), 700)); });
  h.run_frames(20);
  EXPECT_FALSE(m->AudioSourceLoop->is_playing());
  // The play count catches a sound that started and stopped again, which the check of the present
  // state would miss.
  EXPECT_EQ(h.audio().play_count("carpet_vacuum"), 0u);
  h.touch_up(0, {700, 700});
  h.run_frames(2);
}

}  // namespace
}  // namespace toys::test
