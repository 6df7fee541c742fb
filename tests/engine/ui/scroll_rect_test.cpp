#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace engine::test {
namespace {

// A vertical scroll view: a 600 x 800 viewport at (100, 100) over 2400 units
// of content hung from its top edge, so 1600 units are hidden.
class ScrollView : public UiFixture {
 protected:
  ScrollView() {
    UiImage* view = make_graphic("view", {100, 100, 600, 800});
    view->object().add_component<RectMask2D>();
    scroll = view->object().add_component<ScrollRect>();
    scroll->horizontal = false;
    Object* c = e.create("content", &view->transform());
    content = &RectTransform::of(*c);
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_size_delta({0, 2400});
    content->set_anchored_position({0, 0});
    c->add_component<UiImage>();  // something to press on
    scroll->content = content;
    step();
  }
  float offset() const { return content->anchored_position().y; }  // 0 at the top, 1600 at the bottom

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollView, NormalizedPositionReadsAndWritesTheContentPlace) {
  EXPECT_FLOAT_EQ(scroll->vertical_normalized_position(), 1);
  struct Case {
    float normalized, offset;
  };
  for (Case c : {Case{0, 1600}, Case{0.5f, 800}, Case{0.25f, 1200}, Case{1, 0}}) {
    scroll->set_vertical_normalized_position(c.normalized);
    EXPECT_NEAR(offset(), c.offset, 0.01f);
    EXPECT_NEAR(scroll->vertical_normalized_position(), c.normalized, 1e-5f);
  }
  // Content that fits the view has nowhere to go.
  content->set_size_delta({0, 500});
  scroll->set_vertical_normalized_position(0.3f);
  EXPECT_FLOAT_EQ(offset(), 0);
}

TEST_F(ScrollView, DragMovesTheContentWithTheFinger) {
  drag({400, 400}, {400, 800}, 4, 0, false);
  // The drag starts after the first step (past the threshold): 300 of the 400 units move it.
  EXPECT_NEAR(offset(), 300, 0.01f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 1 - 300 / 1600.0f, 1e-4f);
  EXPECT_TRUE(scroll->dragging());
  up({400, 800});
  EXPECT_FALSE(scroll->dragging());
}

TEST_F(ScrollView, InertiaCarriesOnAndDecays) {
  scroll->set_vertical_normalized_position(0.5f);
  drag({400, 300}, {400, 500}, 10);  // a flick upwards, short of the bottom end
  const float released = offset();
  ASSERT_GT(scroll->velocity().y, 100);
  std::vector<float> steps;
  float last = released;
  for (int i = 0; i < 30; ++i) {
    step();
    steps.push_back(offset() - last);
    last = offset();
  }
  EXPECT_GT(offset(), released + 50);  // it kept moving after the finger left
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GT(steps[i], 0);
    EXPECT_LE(steps[i], steps[i - 1] + 1e-3f);
  }
  step(600);
  EXPECT_EQ(scroll->velocity(), Vec2(0.0f));
  const float rest = offset();
  step(5);
  EXPECT_FLOAT_EQ(offset(), rest);
  EXPECT_LE(rest, 1600.01f);
}

TEST_F(ScrollView, WithoutInertiaItStopsOnRelease) {
  scroll->inertia = false;
  scroll->set_vertical_normalized_position(0.5f);
  drag({400, 300}, {400, 700}, 4);
  const float released = offset();
  step(10);
  EXPECT_FLOAT_EQ(offset(), released);
}

TEST_F(ScrollView, ElasticEndsGiveAndSpringBack) {
  drag({400, 800}, {400, 200}, 6, 0, false);  // pull the top down 500 units past the start
  EXPECT_LT(offset(), 0);
  EXPECT_GT(offset(), -500);  // gives less than the finger moved
  up({400, 200});
  step(120);
  EXPECT_NEAR(offset(), 0, 0.5f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 1, 1e-3f);
}

TEST_F(ScrollView, ClampedEndsDoNotGive) {
  scroll->movement_type = MovementType::clamped;
  drag({400, 800}, {400, 200}, 6);
  EXPECT_FLOAT_EQ(offset(), 0);
  scroll->set_vertical_normalized_position(0);
  drag({400, 200}, {400, 800}, 6);
  EXPECT_NEAR(offset(), 1600, 0.01f);
  step(60);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 0, 1e-4f);
}

TEST_F(ScrollView, ScrollbarFollowsAndDrivesTheView) {
  UiImage* bar = make_graphic("scrollbar", {720, 100, 40, 800});
  auto* sb = bar->object().add_component<Scrollbar>();
  Object* area = e.create("sliding area", &bar->transform());
  RectTransform::of(*area).stretch();
  Object* handle = e.create("handle", &area->transform());
  handle->add_component<UiImage>();
  RectTransform::of(*handle).stretch();
  sb->handle_rect = &RectTransform::of(*handle);
  scroll->vertical_scrollbar = sb;
  step();
  EXPECT_FLOAT_EQ(sb->value(), 1);
  EXPECT_NEAR(sb->size(), 800 / 2400.0f, 1e-4f);

  sb->set_value(0.25f);  // as a menu restoring its place does
  step();
  EXPECT_NEAR(scroll->vertical_normalized_position(), 0.25f, 1e-4f);
  EXPECT_NEAR(offset(), 1200, 0.01f);

  drag({400, 300}, {400, 500}, 2, 0, false);  // the content moves the bar
  EXPECT_NEAR(sb->value(), scroll->vertical_normalized_position(), 1e-4f);
  EXPECT_LT(sb->value(), 0.25f);
  up({400, 500});

  // Dragging the handle moves the content; the handle covers a third of the track.
  scroll->stop_movement();
  scroll->set_vertical_normalized_position(1);
  step();
  const float handle_centre = sb->handle_rect->transform().position().y + sb->handle_rect->rect().center().y;
  drag({740, handle_centre}, {740, handle_centre - 266.67f}, 4);
  EXPECT_NEAR(sb->value(), 0.5f, 0.01f);
  EXPECT_NEAR(scroll->vertical_normalized_position(), 0.5f, 0.01f);
}

TEST_F(ScrollView, WheelScrollsTheViewUnderThePointer) {
  scroll->set_vertical_normalized_position(0.5f);
  events().feed_scroll({400, 400}, {0, 50});  // turned up: towards the top
  step();
  EXPECT_NEAR(offset(), 750, 0.01f);
  events().feed_scroll({900, 1500}, {0, 50});  // not over the view
  step();
  EXPECT_NEAR(offset(), 750, 0.01f);
}

TEST_F(ScrollView, ViewportClipsTheContent) {
  const UiDrawList& list = ui().draw_list();
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[1].clip, 0);
  // Pointers outside the viewport do not reach the content there.
  EXPECT_TRUE(ui().raycast({400, 1500}).empty());
  EXPECT_EQ(ui().raycast({400, 850}).size(), 2u);
}

}  // namespace
}  // namespace engine::test
