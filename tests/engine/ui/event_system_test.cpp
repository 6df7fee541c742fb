/*
 * Feeds fingers and a mouse into the input and checks which control answers. A press is resolved
 * to the top-most graphic under it, and from there the tests follow what comes of it: clicks,
 * drags, hover, tints, and whether the press is kept from the rest of the game. Buttons count
 * clicks in locals passed by pointer, so a miss shows as a counter that did not move. The rects
 * overlap on purpose, and the points are chosen to fall in one, in both or in neither.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

using Events = UiFixture;

// The squares span 100 to 400 and 200 to 500, so 250 is in both, 150 only in the first and 450
// only in the second. The upper one gets two clicks and the lower one, until it is moved to the
// front, gets one.
TEST_F(Events, TopMostGraphicTakesThePointer) {
  int below = 0, above = 0;
  make_button("below", {100, 100, 300, 300}, &below);
  make_button("above", {200, 200, 300, 300}, &above);  // later sibling: drawn on top
  tap({250, 250});                                     // where they overlap
  tap({150, 150});                                     // only the lower one
  tap({450, 450});                                     // only the upper one
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 2);

  // Sibling order decides, not creation order.
  e.find("below")->transform().set_as_last_sibling();
  tap({250, 250});
  EXPECT_EQ(below, 2);
}

TEST_F(Events, HigherSortingOrderCanvasWins) {
  int back = 0, front = 0;
  Canvas* popup = make_canvas("Popup", 10);  // made later, but sorted below the main canvas next
  make_button("front", {0, 0, 500, 500}, &front, &popup->object());
  make_button("back", {0, 0, 500, 500}, &back);
  tap({100, 100});
  EXPECT_EQ(front, 1);
  // The main canvas sorts between the two values used here: below 10 and above -1. The same tap
  // therefore goes to the other button with nothing else changed.
  popup->sorting_order = -1;
  tap({100, 100});
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);
}

TEST_F(Events, PointersPassThroughNonTargetsAndNonBlockingGroups) {
  int clicks = 0;
  make_button("button", {0, 0, 400, 400}, &clicks);
  UiImage* decoration = make_graphic("decoration", {0, 0, 400, 400});
  // The decoration stays on top for the rest of the test and never stops a tap.
  decoration->raycast_target = false;
  tap({100, 100});
  EXPECT_EQ(clicks, 1);

  UiImage* overlay = make_graphic("overlay", {0, 0, 400, 400});
  tap({100, 100});
  EXPECT_EQ(clicks, 1);  // a raycast target on top blocks, even when it is transparent
  overlay->color.a = 0;
  tap({100, 100});
  EXPECT_EQ(clicks, 1);

  auto* group = overlay->object().add_component<CanvasGroup>();
  // The overlay itself is still a raycast target; the group on it is what lets the pointer
  // through.
  group->blocks_raycasts = false;
  tap({100, 100});
  EXPECT_EQ(clicks, 2);
  // A group that still blocks but is not interactable turns the button below it off.
  group->blocks_raycasts = true;
  // With the overlay out of the way the button is hit again, so the missing click can only come
  // from its own group.
  overlay->object().set_active(false);
  e.find("button")->add_component<CanvasGroup>()->interactable = false;
  tap({100, 100});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Events, UiConsumesThePointerBeforeColliders) {
  make_button("button", {100, 100, 200, 200}, nullptr);
  down({150, 150}, 0);
  down({800, 800}, 1);
  // Consumed follows whether the pointer is the UI's in this frame; claimed is settled where the
  // press began. The two fingers take the two paths: one starts on the button and leaves, the
  // other starts outside and crosses it.
  EXPECT_TRUE(input().is_consumed(0));
  EXPECT_FALSE(input().is_consumed(1));
  EXPECT_TRUE(events().is_pointer_over_ui(0));
  EXPECT_FALSE(events().is_pointer_over_ui(1));
  // A press that began on the UI stays the UI's when the finger slides off,
  // claimed for its life: the world's view never shows it.
  move({700, 700}, 0);
  EXPECT_TRUE(input().is_consumed(0));
  EXPECT_TRUE(input().is_claimed(0));
  ASSERT_EQ(input().world().touch_count(), 1);
  // The world's view closes the gap: its touch 0 is finger 1, because finger 0 is left out. An
  // index there is not a finger id.
  EXPECT_EQ(input().world().get_touch(0).finger_id, 1);
  up({700, 700}, 0);
  // The release counts as the UI's too, so the world gets no end of a press whose start it never
  // saw.
  EXPECT_TRUE(input().is_consumed(0));
  // A press that began elsewhere is the world's until it crosses the UI, and
  // the world keeps it while it does.
  move({150, 150}, 1);
  EXPECT_TRUE(input().is_consumed(1));
  // Consumed but not claimed: the world's touch count below stays at one for this finger.
  EXPECT_FALSE(input().is_claimed(1));
  move({800, 800}, 1);
  EXPECT_FALSE(input().is_consumed(1));
  EXPECT_EQ(input().world().touch_count(), 1);
}

TEST_F(Events, ClickNeedsDownAndUpOnTheSameButton) {
  int a = 0, b = 0;
  make_button("a", {0, 0, 200, 200}, &a);
  make_button("b", {300, 0, 200, 200}, &b);
  struct Case {
    Vec2 press, release;
    int want_a, want_b;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}, 1, 0},  // on a
      {{100, 100}, {150, 120}, 1, 0},  // moved a little, still on a
      {{100, 100}, {400, 100}, 0, 0},  // down on a, up on b
      {{700, 700}, {100, 100}, 0, 0},  // down outside, up on a
      {{400, 100}, {400, 100}, 0, 1},
  };
  for (const Case& c : cases) {
    // The counters restart for each case, so every row states its own result and not a running
    // total.
    a = b = 0;
    down(c.press);
    move(c.release);
    up(c.release);
    step();
    EXPECT_EQ(a, c.want_a) << c.press.x << "," << c.press.y << " -> " << c.release.x << "," << c.release.y;
    EXPECT_EQ(b, c.want_b);
  }
}

TEST_F(Events, ClickCountsBothAMouseAndAFinger) {
  int clicks = 0;
  make_button("button", {0, 0, 200, 200}, &clicks);
  input().set_mouse({50, 50});
  // The press and the release are given a frame each. Unlike a lifted finger, the mouse is still
  // over the button afterwards, so the hover check has something to find.
  input().set_mouse_button(0, true);
  step();
  input().set_mouse_button(0, false);
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().hovered(mouse_pointer_id), e.find("button"));  // the mouse keeps hovering
}

TEST_F(Events, DisabledButtonDoesNotClickButStillBlocks) {
  int below = 0, clicks = 0;
  make_button("below", {0, 0, 200, 200}, &below);
  // Both buttons have the same rect, so the disabled one covers the other completely; if it let
  // the press through, the lower counter would move.
  Button* button = make_button("button", {0, 0, 200, 200}, &clicks);
  button->set_interactable(false);
  tap({100, 100});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(below, 0);
  button->set_interactable(true);
  tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ButtonTintsItsGraphicForItsState) {
  Button* button = make_button("button", {0, 0, 200, 200}, nullptr);
  // The button was given no target by the test: it uses the image on its own object.
  Graphic* g = button->target_graphic.get();
  ASSERT_EQ(g, button->get_component<UiImage>());
  // Without a fade the tint takes its final colour at once, so it can be compared exactly after a
  // step.
  button->colors.fade_duration = 0;
  down({100, 100});
  step();
  EXPECT_EQ(button->state(), SelectionState::pressed);
  EXPECT_EQ(g->tint, button->colors.pressed);
  up({100, 100});
  step(2);
  // A lifted finger leaves nothing hovering, so the button goes back to normal and not to a
  // highlighted state.
  EXPECT_EQ(button->state(), SelectionState::normal);
  EXPECT_EQ(g->tint, button->colors.normal);
  button->set_interactable(false);
  step();
  EXPECT_EQ(g->tint, button->colors.disabled);
}

TEST_F(Events, EventTriggerHearsEveryPointerEvent) {
  UiImage* pad = make_graphic("pad", {0, 0, 400, 400});
  auto* trigger = pad->object().add_component<EventTrigger>();
  std::vector<std::string> got;
  const std::pair<EventTriggerType, const char*> kinds[] = {
      {EventTriggerType::pointer_enter, "enter"}, {EventTriggerType::pointer_down, "down"},
      {EventTriggerType::begin_drag, "begin"},    {EventTriggerType::drag, "drag"},
      {EventTriggerType::pointer_up, "up"},       {EventTriggerType::pointer_click, "click"},
      {EventTriggerType::end_drag, "end"},        {EventTriggerType::pointer_exit, "exit"},
  };
  for (auto [type, name] : kinds)
    trigger->add(type, [&got, n = std::string(name)](PointerEventData&) { got.push_back(n); });

  tap({100, 100});
  EXPECT_EQ(got, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
  got.clear();
  drag({100, 100}, {300, 100}, 4);
  // Four moves of 50 give four drags, the first in the same frame as the begin. The click still
  // comes, as press and release are on the same object and no other one took the drag; the end of
  // the drag follows it.
  EXPECT_EQ(got, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "drag", "drag", "up", "click",
                                           "end", "exit"}));
}

TEST_F(Events, DragTakenByAScrollViewCancelsTheClick) {
  UiImage* view = make_graphic("view", {0, 0, 600, 600});
  auto* scroll = view->object().add_component<ScrollRect>();
  Object* content = e.create("content", &view->transform());
  // The content starts 600 below the view and the item sits 600 up inside it, so the item exactly
  // fills the view and is what the press lands on.
  place(content, {0, -600, 600, 1200});
  scroll->content = &RectTransform::of(*content);
  int clicks = 0;
  make_button("item", {0, 600, 600, 600}, &clicks, content);
  drag({300, 300}, {300, 400}, 5);  // beyond the drag threshold
  EXPECT_EQ(clicks, 0);
  // The scrolled item still covers this point unless it moved up by more than 300. The click shows
  // that the cancelled press left nothing behind.
  tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, EnterAndExitFollowAHoveringMouse) {
  UiImage* a = make_graphic("a", {0, 0, 200, 200});
  UiImage* child = make_graphic("child", {50, 50, 50, 50}, &a->object());
  std::vector<std::string> got;
  auto record = [&](Object* o, const std::string& name) {
    auto* t = o->add_component<EventTrigger>();
    t->add(EventTriggerType::pointer_enter, [&got, name](PointerEventData&) { got.push_back("enter " + name); });
    t->add(EventTriggerType::pointer_exit, [&got, name](PointerEventData&) { got.push_back("exit " + name); });
  };
  record(&a->object(), "a");
  record(&child->object(), "child");
  // The path goes into the parent, onto the child, back and out. Moving onto the child is no exit
  // from the parent, since the pointer is still within its hierarchy, and coming back is no second
  // enter.
  for (Vec2 p : {Vec2(10, 10), Vec2(60, 60), Vec2(10, 10), Vec2(500, 500)}) {
    input().set_mouse(p);
    step();
  }
  EXPECT_EQ(got, (std::vector<std::string>{"enter a", "enter child", "exit child", "exit a"}));
}

TEST_F(Events, CameraCanvasHitsThroughItsCamera) {
  Object* cam_obj = e.create("camera");
  auto* cam = cam_obj->add_component<Camera>();
  // The camera stands off the origin on all three axes, so a hit test that ignored its position
  // would miss.
  cam_obj->transform().set_position({-4, 7, -10});
  canvas->render_mode = CanvasRenderMode::screen_camera;
  canvas->world_camera = cam;
  int clicks = 0;
  make_button("button", {540, 960, 200, 100}, &clicks);  // from the screen centre up and right
  // No frame has run since the canvas changed its mode, so the layout is brought up to date before
  // the tap needs it.
  ui().update_layout();
  // The button spans 540 to 740 and 960 to 1060: the first tap is inside, the second is left of it
  // and below.
  tap({600, 1000});
  tap({500, 900});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, TemplateCopiesAreControlsOfTheirOwn) {
  Object* tmpl = e.create_template("tile");
  auto* img = tmpl->add_component<UiImage>();
  RectTransform& rt = RectTransform::of(*tmpl);
  // Anchors and pivot at the lower left make the anchored position the copy's corner: the first
  // covers x 0 to 200 and the second 300 to 500.
  rt.set_anchors({0, 0}, {0, 0});
  rt.set_pivot({0, 0});
  rt.set_size_delta({200, 200});
  auto* button = tmpl->add_component<Button>();
  button->colors.fade_duration = 0;
  ASSERT_EQ(button->target_graphic.get(), img);
  int clicks = 0;
  // The listener is added to the template alone. Both copies carry it and add to the same counter,
  // and the tap at 700 hits neither, which gives two.
  button->on_click.add_listener([&] { ++clicks; });

  Object* a = e.instantiate(*tmpl, &canvas->transform());
  Object* b = e.instantiate(*tmpl, &canvas->transform());
  RectTransform::of(*b).set_anchored_position({300, 0});
  // The reference inside the copy points at the copy's own image. If it still led to the template,
  // pressing a copy would tint the wrong graphic.
  EXPECT_EQ(a->get_component<Button>()->target_graphic.get(), a->get_component<UiImage>());
  tap({100, 100});
  tap({400, 100});
  tap({700, 100});
  EXPECT_EQ(clicks, 2);
  down({400, 100});
  step();
  EXPECT_EQ(b->get_component<UiImage>()->tint, button->colors.pressed);
  EXPECT_EQ(a->get_component<UiImage>()->tint, button->colors.normal);
  EXPECT_EQ(img->tint, Color(1.0f));  // the template is never touched
  up({400, 100});
}

}  // namespace
}  // namespace engine::test
