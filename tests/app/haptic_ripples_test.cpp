/*
 * Sends haptic pulses through the engine harness and checks the rings drawn for them. A pulse
 * takes the finger's position, or the place of the last lift, and its ring grows and fades until
 * its lifetime ends. The first test asks for the quads directly at chosen times, while the second
 * counts what reaches the screen once the rings are shown over the UI.
 */
#include "app/haptic_ripples.h"

#include <gtest/gtest.h>

#include "engine/render/graphics.h"
#include "engine/testing/harness.h"

namespace app {
namespace {

TEST(HapticRipples, APulseRipplesWhereTheFingerIsAndFadesAway) {
  engine::Harness h;
  h.load("empty", [](engine::Engine&) {});
  auto& ripples = h.engine().service<HapticRipples>();
  h.touch_down(0, {300, 400});
  h.run_frames(1);
  h.haptics().haptic(engine::HapticKind::heavy_impact);
  h.touch_up(0, {300, 400});
  h.run_frames(1);
  h.haptics().haptic(engine::HapticKind::light_impact);  // after the lift: where it lifted

  const double now = h.engine().time().unscaled_time();
  engine::UiDrawList list;
  ripples.append_quads(list, now);
  ASSERT_EQ(list.quads.size(), 2u);
  for (const engine::UiQuad& q : list.quads) {
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the ring's centre.
    EXPECT_EQ((q.corners[0] + q.corners[2]) * 0.5f, glm::vec2(300, 400));
    EXPECT_GT(q.color.a, 0.0f);
    EXPECT_LT(q.color.a, 0.5f) << "a ripple is faint";
  }
  const float heavy = list.quads[0].corners[2].x - list.quads[0].corners[0].x;
  const float light = list.quads[1].corners[2].x - list.quads[1].corners[0].x;
  EXPECT_GT(heavy, light);

  // Older rings are larger and fainter, then gone.
  engine::UiDrawList later;
  // The time is an argument, so the same rings can be asked for half a lifetime later without
  // running frames.
  ripples.append_quads(later, now + HapticRipples::lifetime * 0.5);
  ASSERT_EQ(later.quads.size(), 2u);
  EXPECT_LT(later.quads[1].color.a, list.quads[1].color.a);
  EXPECT_GT(later.quads[1].corners[2].x, list.quads[1].corners[2].x);
  EXPECT_TRUE(ripples.live(now + HapticRipples::lifetime + 0.1).empty());
}

TEST(HapticRipples, ShownOverTheUiOnlyWhileRingsLive) {
  engine::Harness h;
  h.load("empty", [](engine::Engine&) {});
  auto& graphics = h.engine().service<engine::Graphics>();
  auto& ripples = h.engine().service<HapticRipples>();
  ripples.show_over_ui();
  graphics.ui_draw_list().quads.emplace_back();  // something the game drew itself
  h.run_frames(1);
  EXPECT_EQ(graphics.stats().ui_quads, 1);
  h.haptics().vibrate();
  h.run_frames(1);
  EXPECT_EQ(graphics.stats().ui_quads, 2) << "the ring goes on top of what was there";
  // The extra 0.05 s steps past the ring's end, leaving the game's own quad alone in the count.
  h.run_seconds(HapticRipples::lifetime + 0.05);
  EXPECT_EQ(graphics.stats().ui_quads, 1);
  ripples.show_over_ui(false);
  h.haptics().vibrate();
  h.run_frames(1);
  EXPECT_EQ(graphics.stats().ui_quads, 1);
}

}  // namespace
}  // namespace app
