// The pop-it scene as a player meets it: six boards whose counts match
// their bubbles, a finger dragged across the real board, the board buttons
// with their badges, the colour wash of the fill animation, and the menu tile.
#include "toys/pop/pop_it_scene.h"

#include <gtest/gtest.h>

#include "engine/anim/standard_bindings.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "pop_it_fixture.h"
#include "toys/pop/pop_it_art.h"

namespace toys::test {
namespace {

// Tests call load() first: c is null until then, and bubbles_of(), button() and counter() read
// through it. From there they act on the loaded scene by touch, or set the animator directly when
// only the animation matters.
class PopItScene : public ::testing::Test {
 protected:
  PopItScene() : h(60) {
    engine::Log::set_echo(false);
    engine::register_standard_anim_bindings();
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  // The unlock flags go into the prefs before the scene loads, so they are in place when the
  // controller starts; load({3}) writes 1 to PopIts3. ASSERT_NE returns without a value, so this
  // function must stay void.
  void load(std::vector<int> unlocked = {}) {
    for (int i : unlocked) h.engine().service<engine::Prefs>().game().set_int("PopIts" + std::to_string(i), 1);
    h.load(std::string(kPopItScene), build_pop_it);
    h.run_frames(1);
    c = h.find_component<PopController>();
    ASSERT_NE(c, nullptr);
  }

  // Children without a Pop are passed over, so other parts of a board don't count. The result
  // keeps child order, which the drag test relies on when it picks bubbles 10 to 14 by index.
  [[nodiscard]] std::vector<Pop*> bubbles_of(size_t board) {
    std::vector<Pop*> out;
    for (engine::Transform* t : c->popIts[board]->transform().children())
      if (Pop* p = t->object().get_component<Pop>()) out.push_back(p);
    return out;
  }
  [[nodiscard]] Vec2 on_screen(const Pop* p) {
    return Vec2(engine::Camera::main(h.engine())->world_to_screen(p->transform().position()));
  }
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (30, 60)
  // give (20, 40).
  [[nodiscard]] Vec2 middle_of(const Object& o) {
    const auto corners = engine::RectTransform::of(const_cast<Object&>(o)).world_corners();
    return Vec2((corners[0] + corners[2]) * 0.5f);
  }
  // Buttons are found by child order, so button i has to stand for board i in popIts.
  [[nodiscard]] Object* button(size_t i) { return &c->btn_transform->transform().child(i)->object(); }
  [[nodiscard]] std::string counter() { return c->showCount->text; }

  // Declared before the harness and so destroyed after it: the prefs folder outlives the engine
  // that has it open.
  PrefsDir prefs_dir_;
  engine::Harness h;
  PopController* c = nullptr;
};

TEST_F(PopItScene, SixBoardsWhoseCountsMatchBubblesThatCanSink) {
  load();
  ASSERT_EQ(c->popIts.size(), 6u);
  ASSERT_EQ(c->btn_transform->transform().child_count(), 6u);
  for (size_t b = 0; b < c->popIts.size(); ++b) {
    SCOPED_TRACE(c->popIts[b]->name());
    const std::vector<Pop*> bubbles = bubbles_of(b);
    ASSERT_NE(c->popIts[b]->get_component<PopIt>(), nullptr);
    EXPECT_EQ(c->popIts[b]->get_component<PopIt>()->PopCount, int(bubbles.size()));
    EXPECT_GE(bubbles.size(), 15u);
    for (const Pop* p : bubbles) {
      EXPECT_TRUE(p->object().compare_tag(kPopTag));
      EXPECT_NE(p->object().get_component<engine::Collider>(), nullptr);
      ASSERT_TRUE(p->s_rend);
      EXPECT_EQ(p->s_rend->blend_shape_count(), 1);
    }
    // load() unlocked nothing here, so board 0 alone is active and it alone has its badge, child 0
    // of the button, hidden.
    EXPECT_EQ(c->popIts[b]->active_self(), b == 0);
    EXPECT_EQ(button(b)->transform().child(0)->object().active_self(), b != 0) << "lock badge";
  }
  EXPECT_EQ(counter(), "0/25");
}

TEST(PopItBoards, EveryBubbleSitsOnThePlateClearOfTheRimAndOfItsNeighbours) {
  for (const pop_it::BoardDesign& d : pop_it::board_designs()) {
    SCOPED_TRACE(d.name);
    for (size_t i = 0; i < d.bubbles.size(); ++i) {
      // The outline reads below zero inside the plate. With a radius of 0.5 and a rim of 0.1, a
      // centre would have to read -0.6 or lower.
      EXPECT_LE(d.outline(d.bubbles[i].at), -(d.bubble_radius + pop_it::kRimWidth)) << "bubble " << i;
      for (size_t j = 0; j < i; ++j)
        EXPECT_GE(glm::length(d.bubbles[i].at - d.bubbles[j].at), 2 * d.bubble_radius) << i << " and " << j;
    }
  }
}

TEST_F(PopItScene, AFingerDraggedAlongTheMiddleRowPressesItsFiveBubbles) {
  load();
  const std::vector<Pop*> bubbles = bubbles_of(0);
  ASSERT_EQ(bubbles.size(), 25u);
  // The finger lands 40 to the left of the row and lifts 40 past its end, so the end bubbles are
  // crossed by movement too.
  const Vec2 from = on_screen(bubbles[10]) - Vec2(40, 0), to = on_screen(bubbles[14]) + Vec2(40, 0);
  h.drag(from, to, 0.4f);
  // Leaves time for the blend to finish: at 750 a second a weight needs about 0.13 seconds to
  // reach 100.
  h.run_seconds(0.6);
  for (size_t i = 0; i < bubbles.size(); ++i) EXPECT_EQ(bubbles[i]->isBlend, i >= 10 && i < 15) << "bubble " << i;
  EXPECT_EQ(counter(), "5/25");
  EXPECT_FLOAT_EQ(bubbles[12]->s_rend->blend_shape_weight(0), 100);
  EXPECT_EQ(h.audio().play_count("popit_pop"), 5u);
}

TEST_F(PopItScene, TappingAnUnlockedBoardsButtonBringsThatBoard) {
  load({3});
  h.tap(middle_of(*button(3)));
  ASSERT_TRUE(h.run_until([this] { return c->popIts[3]->active_self(); }, 1.5));
  EXPECT_FALSE(c->popIts[0]->active_self());
  EXPECT_EQ(counter(), "0/" + std::to_string(bubbles_of(3).size()));
}

TEST_F(PopItScene, TheWashSweepsUpOverTheBoardAndFadesAway) {
  load();
  auto* wash = c->filler.get();
  ASSERT_NE(wash, nullptr);
  ASSERT_TRUE(c->anim);
  EXPECT_TRUE(c->anim->has_parameter(kFillerParameter));
  auto& rect = engine::RectTransform::of(wash->object());
  EXPECT_LE(wash->color.a, 0.01f) << "unseen at rest";
  // Sets the parameter by hand, so the wash is tested without completing a board.
  c->anim->set_bool(kFillerParameter, true);
  h.run_seconds(0.3);
  const float rising = rect.anchored_position().y;
  EXPECT_LT(rising, -50.0f) << "still coming up from below";
  h.run_seconds(0.5);
  EXPECT_NEAR(rect.anchored_position().y, 0, 1);
  EXPECT_GT(wash->color.a, 0.95f) << "covers the board";
  c->anim->set_bool(kFillerParameter, false);
  h.run_seconds(0.6);
  EXPECT_LE(wash->color.a, 0.01f);
}

}  // namespace
}  // namespace toys::test
