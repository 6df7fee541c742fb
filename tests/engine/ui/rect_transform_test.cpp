/*
 * Places rects under parents and checks the sizes, world corners and positions that result when an
 * anchor, pivot, parent or screen size changes. The first tests read straight after the setters,
 * with no step between, so the geometry has to be up to date on reading. Several later ones call
 * ui().update_layout() after reparenting or resizing the screen. In world_corners(), index 0 is
 * the bottom-left corner and index 2 the top-right.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace engine::test {
namespace {

using RectLayout = UiFixture;

// Compares x and y only; z is ignored. The tolerance absorbs rounding from scaled and turned
// parents.
void expect_vec(Vec3 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST_F(RectLayout, StretchedChildFollowsItsParentsSize) {
  Object* parent = e.create("panel", &canvas->transform());
  place(parent, {100, 100, 400, 300});
  Object* child = e.create("fill", &parent->transform());
  RectTransform& rt = RectTransform::of(*child);
  rt.stretch({10, 20, 30, 40});  // left, bottom, right, top
  // The insets come off the parent's 400 x 300: 400 - 10 - 30 = 360 and 300 - 20 - 40 = 240.
  EXPECT_EQ(rt.size(), Vec2(360, 240));
  expect_vec(rt.world_corners()[0], {110, 120});
  expect_vec(rt.world_corners()[2], {470, 360});

  // Only the parent is touched. The insets stay fixed, so the child grows by the same 200 x 200,
  // and its bottom-left corner stays put because place() gave the parent a bottom-left pivot.
  RectTransform::of(*parent).set_size_delta({600, 500});
  EXPECT_EQ(rt.size(), Vec2(560, 440));
  expect_vec(rt.world_corners()[0], {110, 120});
  expect_vec(rt.world_corners()[2], {670, 560});
}

TEST_F(RectLayout, PivotIsThePointTheAnchoredPositionPlaces) {
  Object* parent = e.create("panel", &canvas->transform());
  place(parent, {0, 0, 400, 400});
  struct Case {
    Vec2 pivot;
    Vec2 bottom_left;
  };
  // Anchored at the parent's centre (200, 200), size 100 x 50.
  for (Case c :
       {Case{{0, 0}, {200, 200}}, Case{{0.5f, 0.5f}, {150, 175}}, Case{{1, 0}, {100, 200}}, Case{{1, 1}, {100, 150}}}) {
    // A fresh child for each case, so no earlier size or pivot carries over. Its anchors are left
    // at their defaults, the parent's centre.
    Object* child = e.create("child", &parent->transform());
    RectTransform& rt = RectTransform::of(*child);
    rt.set_size_delta({100, 50});
    rt.set_pivot(c.pivot);
    expect_vec(rt.world_corners()[0], c.bottom_left);
    // The transform sits at the pivot, so all four cases come to (200, 200): for pivot (1, 1) the
    // corner (100, 150) plus the full size (100, 50).
    expect_vec(child->transform().position(), c.bottom_left + c.pivot * Vec2(100, 50));
  }
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  Object* parent = e.create("panel", &canvas->transform());
  place(parent, {0, 0, 400, 400});
  Object* child = e.create("child", &parent->transform());
  RectTransform& rt = RectTransform::of(*child);
  rt.set_anchors({1, 1}, {1, 1});  // top-right corner of the parent
  rt.set_anchored_position({-50, -50});
  // The offset counts from the anchor, here the corner (400, 400), so -50 on each axis gives 350.
  expect_vec(child->transform().position(), {350, 350});

  child->transform().translate({-100, 0, 0});
  // Moving the transform writes back into the anchored position: -50 - 100 = -150. If it did not,
  // the next layout would undo the move.
  EXPECT_EQ(rt.anchored_position(), Vec2(-150, -50));
  // The child keeps its place relative to its anchor when the parent grows.
  RectTransform::of(*parent).set_size_delta({600, 400});
  // The anchor moves to x = 600, and 600 - 150 = 450; the height is unchanged, so y stays at 350.
  expect_vec(child->transform().position(), {450, 350});
}

TEST_F(RectLayout, ReparentingKeepingTheWorldPoseStaysPutThroughTheNextLayout) {
  // Two parents whose rects lie differently about their origins, one turned.
  Object* a = e.create("a", &canvas->transform());
  place(a, {100, 100, 400, 400});
  Object* b = e.create("b", &canvas->transform());
  RectTransform& rb = RectTransform::of(*b);
  rb.set_size_delta({300, 900});
  rb.set_pivot({1, 0.35f});
  rb.set_anchored_position({100, -200});
  b->transform().set_local_euler_angles({0, 0, 30});
  Object* child = e.create("child", &a->transform());
  RectTransform::of(*child).set_size_delta({50, 50});
  RectTransform::of(*child).set_anchored_position({20, -30});
  // Taken once before the loop, so small errors from one move to the next would add up and show.
  const Vec3 at = child->transform().position();
  for (Object* to : {b, a, &canvas->object(), b}) {
    child->transform().set_parent(&to->transform(), true);
    // Layout places the child from its anchored position, so set_parent() must have recomputed
    // that for the new parent; otherwise the child would jump here.
    ui().update_layout();
    expect_vec(child->transform().position(), Vec2(at));
  }
}

TEST_F(RectLayout, OverlayCanvasCoversTheScreen) {
  screen().width = 720;
  screen().height = 1280;
  ui().update_layout();
  const auto corners = canvas->rect_transform().world_corners();
  expect_vec(corners[0], {0, 0});
  expect_vec(corners[2], {720, 1280});
}

TEST_F(RectLayout, ScalerMatchesWidthHeightOrBetween) {
  auto* scaler = canvas->object().add_component<CanvasScaler>();
  screen().width = 1080;
  screen().height = 1080;  // as wide as the reference, 0.5625 of its height
  struct Case {
    float match, scale;
  };
  // The width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Halfway gives 0.75, the
  // geometric mean sqrt(1 x 0.5625), not the plain average of 0.78. Matches of -1 and 2 act like 0
  // and 1.
  for (Case c : {Case{0, 1.0f}, Case{0.5f, 0.75f}, Case{1, 0.5625f}, Case{-1, 1.0f}, Case{2, 0.5625f}}) {
    scaler->set_match_width_or_height(c.match);
    ui().update_layout();
    EXPECT_NEAR(canvas->scale_factor(), c.scale, 1e-5f) << "match " << c.match;
    // The canvas, in its own units, is the screen divided by the scale; on screen it still covers it.
    EXPECT_NEAR(canvas->rect_transform().size().y, 1080 / c.scale, 1e-2f);
    expect_vec(canvas->rect_transform().world_corners()[2], {1080, 1080});
  }
  // At the reference resolution every match gives 1.
  screen().height = 1920;
  for (float m : {0.0f, 0.5f, 1.0f}) {
    scaler->set_match_width_or_height(m);
    EXPECT_NEAR(canvas->scale_factor(), 1.0f, 1e-5f);
  }
}

TEST_F(RectLayout, ScaledCanvasPlacesChildrenInReferenceUnits) {
  auto* scaler = canvas->object().add_component<CanvasScaler>();
  // Match 0 looks at the width alone: 540 / 1080 gives a scale of 0.5.
  scaler->set_match_width_or_height(0);
  screen().width = 540;
  screen().height = 960;
  ui().update_layout();
  Object* child = e.create("box", &canvas->transform());
  RectTransform& rt = RectTransform::of(*child);
  rt.set_anchors({1, 1}, {1, 1});
  rt.set_pivot({1, 1});
  rt.set_size_delta({200, 100});
  rt.set_anchored_position({-40, -60});  // 40 and 60 reference pixels in from the top-right corner
  const auto c = rt.world_corners();
  expect_vec(c[2], {540 - 20, 960 - 30});
  // At half scale the 200 x 100 box covers 100 x 50 pixels, so its far corner is 20 + 100 and 30 +
  // 50 in from the top-right.
  expect_vec(c[0], {540 - 120, 960 - 80});
}

}  // namespace
}  // namespace engine::test
