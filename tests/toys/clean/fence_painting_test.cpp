// The fence painting in its scene: a section rises, the roller is dragged and
// jumps home once per press (also under the ad panel), it rolls and sounds
// only on a section with the finger down, and a painted section counts a
// metre, slides away and is followed by a new one, two at most on the line.
#include "toys/clean/fence_painting.h"

#include <string>

#include "clean_fixture.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "kit/fence_sound_manager.h"
#include "toys/clean/fence_painting_scene.h"

namespace toys::test {
namespace {

class FencePainting : public CleanScene {
 protected:
  void start() {
    load(std::string(kFencePaintingScene), build_fence_painting);
    fence = h.find_component<FenceManager>();
    ASSERT_NE(fence, nullptr);
    drag = fence->handle.get();
    ASSERT_NE(drag, nullptr);
    h.run_seconds(kFenceRiseSeconds + 0.05);
  }

  [[nodiscard]] Vec3 roller() { return drag->transform().position(); }
  [[nodiscard]] bool grabbable() { return drag->get_component<engine::BoxCollider2D>()->enabled(); }
  [[nodiscard]] bool rolling_sound() { return fence->FenceSoundManager->rollerSource->is_playing(); }
  [[nodiscard]] bool spinning() {
    return drag->transform().child(0)->object().get_component<engine::Animator>()->enabled();
  }
  [[nodiscard]] kit::EraseMask* newest_mask() {
    return fence->fenceInts ? fence->fenceInts->get_component_in_children<kit::EraseMask>() : nullptr;
  }
  // The middle of the newest section, in the world.
  [[nodiscard]] Vec3 on_fence(float dy = 0) {
    return {0, fence_painting_layout::kGroundY + fence_painting_layout::kSectionHeight * 0.5f + dy, -1};
  }
  // Paints the newest section at once and lets the line move on.
  void finish_section() {
    newest_mask()->FillInstantly();
    h.run_frames(1);
    h.run_seconds(kFenceSlideSeconds + kFenceRiseSeconds + 0.1);
  }

  FenceManager* fence = nullptr;
  FenceDrag* drag = nullptr;
};

TEST_F(FencePainting, ASectionRisesWithDustAndItsSoundAndTakesTheRollerAsItsTool) {
  FenceManager::isPainting = true;  // as a last visit might have left it
  start();
  EXPECT_FALSE(FenceManager::isPainting) << "a visit starts off the fence";
  ASSERT_EQ(fence->listFence.size(), 1u);
  const engine::Transform& section = fence->fenceInts->transform();
  EXPECT_NEAR(section.local_position().x, kFenceX, 1e-3f);
  EXPECT_NEAR(section.local_position().y, kFenceY, 1e-3f);
  EXPECT_NEAR(section.local_scale().x, kFenceScale, 1e-4f);
  EXPECT_EQ(h.audio().play_count("fence_rise"), 1u);
  EXPECT_GT(fence->dust->particle_count(), 0);
  ASSERT_NE(newest_mask(), nullptr);
  EXPECT_EQ(newest_mask()->roller.get(), &drag->transform().child(0)->object());
  EXPECT_EQ(fence->text->text, "0M");
  EXPECT_TRUE(grabbable());
}

TEST_F(FencePainting, TheRollerFollowsTheFingerAndJumpsBackWhereItWasPickedUp) {
  start();
  const Vec3 rest = roller();
  const Vec2 grab = screen_of(rest) + Vec2(10, -20);
  hold_and_move(grab, grab + Vec2(-200, 300), 6);
  const Vec3 moved = roller() - rest;
  const Vec3 finger = world_of(grab + Vec2(-200, 300)) - world_of(grab);
  EXPECT_NEAR(moved.x, finger.x, 1e-3f);
  EXPECT_NEAR(moved.y, finger.y, 1e-3f);
  lift(grab + Vec2(-200, 300));
  EXPECT_FALSE(grabbable()) << "no grabbing in mid-jump";
  h.run_seconds(kRollerJumpSeconds + 0.05);
  EXPECT_NEAR(glm::length(roller() - rest), 0.0f, 1e-3f);
  EXPECT_TRUE(grabbable());
}

TEST_F(FencePainting, RollerRollsAndSoundsOnlyOnTheFenceWithTheFingerDown) {
  start();
  const Vec3 rest = roller();
  const Vec2 grab = screen_of(rest);
  h.touch_down(0, grab);
  h.run_frames(2);
  EXPECT_FALSE(FenceManager::isPainting) << "the roller rests off the sections";
  EXPECT_FALSE(rolling_sound());
  EXPECT_FALSE(spinning());
  // Up onto the fence.
  for (int i = 1; i <= 10; ++i) {
    h.touch_move(0, grab + (screen_of(on_fence()) - grab) * (float(i) / 10.0f));
    h.run_frames(1);
  }
  h.run_frames(2);
  EXPECT_TRUE(FenceManager::isPainting);
  EXPECT_TRUE(rolling_sound());
  EXPECT_TRUE(spinning());
  EXPECT_GT(newest_mask()->progress(), 0.0f) << "the paint goes on";
  // Sound switched off on the fence: the rolling falls silent.
  set_switch("Sound", 1);
  h.run_frames(1);
  EXPECT_TRUE(fence->FenceSoundManager->rollerSource->mute());
  set_switch("Sound", 0);
  // Off it again, up into the sky.
  h.touch_move(0, screen_of(on_fence(9)));
  h.run_frames(3);
  EXPECT_FALSE(FenceManager::isPainting);
  EXPECT_FALSE(rolling_sound());
  EXPECT_FALSE(spinning());
  lift(screen_of(on_fence(9)));
}

TEST_F(FencePainting, TheAdPanelSendsTheRollerHomeOncePerPress) {
  start();
  const Vec3 rest = roller();
  const Vec2 grab = screen_of(rest);
  hold_and_move(grab, screen_of(on_fence()), 8);
  ASSERT_TRUE(FenceManager::isPainting);
  set_ad_panel(true);
  h.run_frames(1);
  EXPECT_FALSE(rolling_sound());
  EXPECT_FALSE(grabbable()) << "the jump home began";
  // Drags that still reach the roller (a pointer dispatched by hand) while
  // the panel is up restart nothing: the jump lands on time.
  engine::PointerEvent e;
  e.screen_position = screen_of(on_fence());
  for (double t = 0; t < kRollerJumpSeconds + 0.05; t += h.frame_time()) {
    drag->on_pointer_drag(e);
    h.run_frames(1);
  }
  EXPECT_NEAR(glm::length(roller() - rest), 0.0f, 1e-3f);
  EXPECT_TRUE(grabbable());
  // More drags and the release under the panel start no second jump.
  for (int i = 0; i < 5; ++i) {
    h.touch_move(0, screen_of(on_fence(float(i) * 0.2f)));
    h.run_frames(1);
    EXPECT_TRUE(grabbable());
  }
  lift(screen_of(on_fence(1)));
  EXPECT_TRUE(grabbable());
  set_ad_panel(false);
  // The next press drags again.
  hold_and_move(grab, grab + Vec2(0, 200), 4);
  EXPECT_GT(roller().y, rest.y + 0.5f);
  lift(grab + Vec2(0, 200));
}

TEST_F(FencePainting, APaintedSectionCountsAMetreSlidesAwayAndANewOneRises) {
  start();
  hold_and_move(screen_of(roller()), screen_of(on_fence()), 8);
  engine::Object* first = fence->fenceInts.get();
  kit::EraseMask* mask = newest_mask();
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(fence->count, 1);
  EXPECT_EQ(fence->text->text, "1M");
  EXPECT_FALSE(FenceManager::isPainting);
  EXPECT_FALSE(mask->object().get_component<engine::BoxCollider2D>()->enabled()) << "a painted section takes no more";
  EXPECT_FALSE(grabbable()) << "the roller jumps home";
  EXPECT_TRUE(fence->grass->enabled()) << "the ground scrolls while the line moves";
  lift(screen_of(on_fence()));
  h.run_seconds(kFenceSlideSeconds + 0.05);
  ASSERT_NE(fence->fenceInts.get(), first);
  EXPECT_FALSE(newest_mask()->InputEnabled) << "a rising section takes no paint yet";
  h.run_seconds(kFenceRiseSeconds + 0.05);
  EXPECT_TRUE(newest_mask()->InputEnabled);
  EXPECT_FALSE(fence->grass->enabled());
  EXPECT_NEAR(first->transform().local_position().x, kFenceDoneX, 1e-3f);
  EXPECT_NEAR(fence->whiteFence->transform().local_position().x, kFenceGoneX, 1e-3f);
  EXPECT_NEAR(fence->BgObj->transform().local_position().x, kFenceBgStep, 1e-3f);
  ASSERT_EQ(fence->listFence.size(), 2u);
  EXPECT_NE(fence->fenceInts.get(), first);
  EXPECT_NEAR(fence->fenceInts->transform().local_position().y, kFenceY, 1e-3f);
  EXPECT_EQ(newest_mask()->progress(), 0.0f) << "the new section is bare";

  // From the second on, the line keeps two sections.
  for (int n = 2; n <= 10; ++n) {
    finish_section();
    EXPECT_EQ(fence->listFence.size(), 2u);
    EXPECT_EQ(fence->count, n);
  }
  EXPECT_EQ(fence->text->text, "10M");
  EXPECT_EQ(h.audio().play_count("fence_rise"), 11u);
}

TEST(FenceMetres, TheCounterShowsTheCountAndMWithoutALeadingZero) {
  for (const auto& [n, shown] : {std::pair{0, "0M"}, {1, "1M"}, {9, "9M"}, {10, "10M"}, {123, "123M"}})
    EXPECT_EQ(FenceManager::MetreText(n), shown);
}

}  // namespace
}  // namespace toys::test
