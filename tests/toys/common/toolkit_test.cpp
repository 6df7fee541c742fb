// The shared scene toolkit: where item rows put their badges and rings, the
// counters' leading zero, the backdrop's cover and the drag's way home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui.h"
#include "shell/item_collection.h"
#include "shell/ui_build.h"
#include "toys/common/backdrop.h"
#include "toys/common/counter_text.h"
#include "toys/common/drag_home.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"

namespace toys::test {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(CounterDigits, BelowTenGetsALeadingZero) {
  // 9 and 10 sit on either side of the padding limit, and 123 shows that longer numbers are not
  // cut to two digits.
  const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {123, "123"}};
  for (const auto& [n, shown] : cases) EXPECT_EQ(scene::two_digits(n), shown) << n;
}

// A row of three cards on its own canvas; `current` is what the ring follows.
struct RowScene {
  // The row's callback holds this object's address, so a RowScene must stay where it was built and
  // not be copied or moved.
  engine::Harness h;
  scene::ItemRow row;
  int current = 0;

  explicit RowScene(std::string_view prefix, bool pictures) {
    engine::Log::set_echo(false);
    h.load("Row", [this, prefix, pictures](engine::Engine& e) {
      e.service<engine::UiSystem>();
      engine::Object* canvas = shell::ui::canvas(e, "Canvas", 0);
      const engine::SpritePtr face = scene::painted(e, "face", [] { return engine::Image(8, 8); });
      scene::ItemRowSpec cards;
      cards.prefix = prefix;
      cards.count = 3;
      cards.card = [face, pictures](int) {
        // Without a picture the card has one child fewer, which can shift the place of the badge
        // among its children.
        return scene::ItemCard{.face = face, .picture = pictures ? face : nullptr, .picture_size = Vec2(40)};
      };
      // The callback reads `current` when called, so a test changes the selection by assigning the
      // field and running a frame.
      cards.current = [this] { return current; };
      row = scene::build_item_row(e, canvas, cards);
    });
    // One frame lets the row apply the starting selection before a test looks at it.
    h.run_frames(1);
  }
  [[nodiscard]] bool ring_on(int i) const {
    // The ring is found by name and not by index, since a card's child order depends on whether it
    // has a picture. A card without a ring counts as off.
    for (engine::Transform* child : row.buttons[size_t(i)]->transform().children())
      if (child->object().name() == "Selected") return child->object().active_self();
    return false;
  }
};

// The collection finds each card's badge where its table says, with or without a picture before it.
TEST(ItemRow, TheBadgeStandsWhereTheCollectionReadsIt) {
  for (const auto& [prefix, pictures] : {std::pair{"Fidgets", true}, std::pair{"PopIts", false}, std::pair{"light", true}}) {
    SCOPED_TRACE(prefix);
    RowScene s(prefix, pictures);
    // The same prefix goes to the row's builder and to the collection, because it selects where
    // each of them expects the badge.
    shell::ItemCollection items(prefix);
    items.set_buttons(s.row.buttons);
    ASSERT_EQ(items.count(), 3);
    for (int i = 0; i < 3; ++i) {
      const engine::Object* badge = items.badge(i);
      ASSERT_NE(badge, nullptr);
      // A wrong child index could still give a valid object, such as the picture or the ring, so
      // the name is checked as well as the pointer.
      EXPECT_EQ(badge->name(), "Lock Badge");
    }
  }
}

TEST(ItemRow, TheRingAndTheLiftFollowTheCurrentItem) {
  RowScene s("PopIts", false);
  EXPECT_TRUE(s.ring_on(0));
  EXPECT_FALSE(s.ring_on(1));
  s.current = 2;
  s.h.run_frames(1);
  EXPECT_FALSE(s.ring_on(0));
  EXPECT_TRUE(s.ring_on(2));
  EXPECT_GT(s.row.buttons[2]->transform().local_scale().x, 1.0f);
  // Card 0 was current at first, so a scale of exactly 1 shows that its lift was undone when the
  // selection moved on.
  EXPECT_FLOAT_EQ(s.row.buttons[0]->transform().local_scale().x, 1.0f);
  s.current = -1;  // nothing on show
  s.h.run_frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.ring_on(i)) << i;
}

// On any screen shape the picture covers what the camera sees, and again after a change of shape.
TEST(Backdrop, CoversTheViewOnEveryScreenShape) {
  engine::Log::set_echo(false);
  engine::Harness h;
  engine::SpriteRenderer* back = nullptr;
  engine::Camera* cam = nullptr;
  h.load("Back", [&](engine::Engine& e) {
    cam = scene::orthographic_camera(e, 5, engine::Color(1));
    back = scene::screen_backdrop(e, *cam, scene::painted(e, "square", [] { return engine::Image(100, 100); }), 5, -10);
  });
  engine::Screen& screen = h.engine().service<engine::Screen>();
  // The aspects are 0.5625, 0.45 and 0.75. At a camera size of 5 the half width to cover is
  // 2.8125, then 2.25, then 3.75, so the view both narrows and widens between rounds.
  for (const auto& [w, ht] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(ht));
    screen.width = w;
    screen.height = ht;
    // The backdrop fits itself to the new shape during a frame, so its bounds are read after one
    // has run.
    h.run_frames(1);
    const engine::Bounds b = back->bounds();
    const Vec2 half(cam->orthographic_size * screen.aspect(), cam->orthographic_size);
    // The view is taken as centred on the origin: the picture must reach at least `half` to each
    // side, and may reach further.
    EXPECT_LE(b.min().x, -half.x);
    EXPECT_LE(b.min().y, -half.y);
    EXPECT_GE(b.max().x, half.x);
    EXPECT_GE(b.max().y, half.y);
    // Stretching each axis on its own would also cover the view; equal sides prove that one scale
    // serves both.
    EXPECT_NEAR(b.size().x, b.size().y, 1e-3f);  // a square stays square
  }
}

TEST(DragHome, FollowsThePointerAndGlidesHomeOnRelease) {
  engine::Log::set_echo(false);
  engine::Harness h;
  scene::DragHome* drag = nullptr;
  int grabs = 0, releases = 0;
  h.load("Drag", [&](engine::Engine& e) {
    engine::Object* o = e.create("Piece");
    o->transform().set_position({1, 2, 0});
    drag = o->add_component<scene::DragHome>();
    drag->on_grab = [&] { ++grabs; };
    drag->on_release = [&] { ++releases; };
  });
  h.run_frames(1);
  // The handlers are called directly with one reused event, so no canvas or simulated touch is
  // needed.
  engine::PointerEvent ev;
  ev.screen_position = {10, 10};
  drag->on_pointer_down(ev);
  drag->on_pointer_down(ev);  // a second finger is not a second grab
  ev.screen_position = {14, 13};
  drag->on_pointer_drag(ev);
  EXPECT_TRUE(drag->dragging());
  // The pointer went from (10, 10) to (14, 13), a step of (4, 3). Added to the start at (1, 2) it
  // gives (5, 5), so in this scene, which sets up no camera, a screen unit moves the piece one
  // world unit.
  EXPECT_NEAR(drag->transform().position().x, 5, 1e-4f);
  EXPECT_NEAR(drag->transform().position().y, 5, 1e-4f);
  drag->on_pointer_up(ev);
  // The way home is a glide and takes time, so the position is compared after half a second and
  // not right after the release.
  h.run_seconds(0.5);
  EXPECT_FALSE(drag->dragging());
  EXPECT_NEAR(drag->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(drag->transform().position().y, 2, 1e-3f);
  // Two presses went in, yet one grab is counted, matched by one release.
  EXPECT_EQ(grabs, 1);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace toys::test
