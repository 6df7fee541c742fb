// The bubble wrap scene as a player meets it: forty finger-sized bubbles in
// offset rows, a slide along a row pops that row alone, and sliding along
// every row pops the whole sheet, which then comes back fresh.
#include "toys/pop/bubble_wrap_scene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "bubble_wrap_fixture.h"
#include "engine/physics2d/physics2d.h"
#include "toys/pop/bubble_wrap_art.h"
#include "toys/pop/bubble_wrap_layout.h"

namespace toys::test {
namespace {

namespace layout = bubble_wrap_layout;

class WrapScene : public ::testing::Test {
 protected:
  WrapScene() : h(60) {
    engine::Log::set_echo(false);
    engine::Random::seed(9);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
    h.load(std::string(kBubbleWrapScene), build_bubble_wrap);
    h.run_frames(1);
    wrap = h.find_component<BubbleWrapPopController>();
  }

  [[nodiscard]] engine::SpriteRenderer& bubble(int i) { return *wrap->bubble_sp[size_t(i)]; }
  [[nodiscard]] Vec2 screen_of(Vec3 world) {
    return Vec2(engine::Camera::main(h.engine())->world_to_screen(world));
  }
  [[nodiscard]] Vec2 at_bubble(int i, float dx = 0) {
    return screen_of(bubble(i).transform().position() + Vec3(dx, 0, 0));
  }
  [[nodiscard]] std::set<int> popped() {
    std::set<int> out;
    for (int i = 0; i < layout::kBubbles; ++i)
      if (wrap->IsPopped(bubble(i))) out.insert(i);
    return out;
  }
  // A slide along a row from beyond its first bubble to beyond its last.
  void slide_row(int row) {
    const int first = row * layout::kColumns, last = first + layout::kColumns - 1;
    h.drag(at_bubble(first, -0.9f), at_bubble(last, 0.9f), 0.4f);
    h.run_seconds(0.45);
  }

  PrefsDir prefs_dir_;
  engine::Harness h;
  BubbleWrapPopController* wrap = nullptr;
};

TEST_F(WrapScene, FortyFingerSizedBubblesFillTheSheetBetweenTheBars) {
  ASSERT_NE(wrap, nullptr);
  EXPECT_EQ(wrap->popCount, layout::kBubbles);
  EXPECT_EQ(wrap->popPanrent->child_count(), size_t(layout::kBubbles));
  EXPECT_EQ(wrap->unpopped_sp.size(), 5u);
  EXPECT_EQ(wrap->popcounttxt->text, "00");
  std::set<engine::Sprite*> looks;
  for (engine::Transform* child : wrap->popPanrent->children()) {
    engine::Object& o = child->object();
    EXPECT_TRUE(o.compare_tag(kPopTag)) << o.name();
    EXPECT_NE(o.get_component<engine::CircleCollider2D>(), nullptr) << o.name();
    looks.insert(o.get_component<engine::SpriteRenderer>()->sprite.get());
  }
  EXPECT_GE(looks.size(), 3u) << "the sheet mixes its looks";
  // On the reference screen: a finger wide, and clear of the bars at the top and bottom.
  for (int i = 0; i < layout::kBubbles; ++i) {
    const engine::Bounds b = bubble(i).bounds();
    const Vec2 lo = screen_of(b.min()), hi = screen_of(b.max());
    const float body = (hi.x - lo.x) * float(layout::kBubbleDiameterPx) / float(bubble_art::bubble_image_side(layout::kBubbleDiameterPx));
    EXPECT_GE(body, 130.0f) << i;
    EXPECT_LE(body, 150.0f) << i;
    EXPECT_GT(lo.y, 200.0f) << i;
    EXPECT_LT(hi.y, 1650.0f) << i;
  }
}

TEST_F(WrapScene, SlideAlongARowPopsThatRowAlone) {
  slide_row(3);
  EXPECT_EQ(popped(), (std::set<int>{15, 16, 17, 18, 19}));
  EXPECT_EQ(wrap->popcounttxt->text, "05");
  EXPECT_EQ(h.audio().play_count("bubble_pop"), 5u);
}

TEST_F(WrapScene, SlidingEveryRowPopsTheSheetAndAFreshOneComes) {
  for (int row = 0; row < layout::kRows; ++row) slide_row(row);
  EXPECT_EQ(popped().size(), size_t(layout::kBubbles));
  EXPECT_EQ(wrap->index, 40);
  EXPECT_EQ(wrap->popcounttxt->text, "40");
  EXPECT_EQ(h.audio().play_count("bubble_pop"), 40u);
  EXPECT_FALSE(wrap->IsControlled);
  h.run_seconds(kControlBackDelay);
  EXPECT_EQ(h.audio().play_count("bubble_success"), 1u);
  EXPECT_TRUE(popped().empty());
  EXPECT_TRUE(wrap->IsControlled);
  h.tap(at_bubble(22));
  h.run_frames(2);
  EXPECT_EQ(wrap->popcounttxt->text, "41");
  for (const engine::LogLine& line : h.log().lines())
    EXPECT_LT(line.level, engine::LogLevel::warning) << line.tag << ": " << line.text;
}

// On every phone shape the camera keeps the whole sheet across the screen
// (zooming out on narrow ones) and the backdrop covers all the camera sees.
TEST(WrapSceneShapes, SheetFitsAcrossAndTheBackdropCoversTheView) {
  engine::Log::set_echo(false);
  const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2400}, {720, 1640}, {1536, 2048}};
  for (const auto& [width, height] : screens) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    PrefsDir prefs;
    engine::Harness h(60);
    h.engine().service<engine::Prefs>().open(prefs.path());
    engine::Screen& screen = h.engine().service<engine::Screen>();
    screen.width = width;
    screen.height = height;
    h.load(std::string(kBubbleWrapScene), build_bubble_wrap);
    h.run_frames(1);
    const engine::Camera* cam = engine::Camera::main(h.engine());
    ASSERT_NE(cam, nullptr);
    const Vec2 at(cam->transform().position());
    const Vec2 half(cam->orthographic_size * screen.aspect(), cam->orthographic_size);
    const Vec2 lo = at - half, hi = at + half;
    auto* wrap = h.find_component<BubbleWrapPopController>();
    ASSERT_NE(wrap, nullptr);
    for (const auto& bubble : wrap->bubble_sp) {
      const engine::Bounds b = bubble->bounds();
      EXPECT_GE(b.min().x, lo.x) << bubble->object().name();
      EXPECT_LE(b.max().x, hi.x) << bubble->object().name();
    }
    const auto* backdrop = h.find_component<engine::SpriteRenderer>("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    // The controller stretches it edge to edge: equal up to rounding.
    const engine::Bounds b = backdrop->bounds();
    constexpr float rounding = 1e-4f;
    EXPECT_LE(b.min().x, lo.x + rounding);
    EXPECT_LE(b.min().y, lo.y + rounding);
    EXPECT_GE(b.max().x, hi.x - rounding);
    EXPECT_GE(b.max().y, hi.y - rounding);
  }
}

}  // namespace
}  // namespace toys::test
