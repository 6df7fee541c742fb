// The UI walks kept per canvas: after every kind of change the next frame
// draws and hits the new state, never the tree as it was when last walked.
#include "ui_fixture.h"

namespace engine::test {
namespace {

// Looks at a canvas from both sides: what was drawn, by counting quads of a colour, and what can
// be hit, by a raycast. Both read the state left by the last frame, so a test has to step after a
// change before it asks.
class CanvasTrees : public UiFixture {
 protected:
  // Quads of the last frame drawn with this colour.
  int drawn(Color c) {
    // Quads are told apart by exact colour alone, so a test must give the graphics it counts
    // separately different colours.
    int n = 0;
    for (const UiQuad& q : ui().draw_list().quads) n += q.color == c;
    return n;
  }
  // The top-most graphic under a point, as the event system sees it.
  Graphic* top(Vec2 p) {
    // The hits come front to back, so the first is the top-most; a point over nothing gives null.
    const auto hits = ui().raycast(p);
    return hits.empty() ? nullptr : hits.front().graphic;
  }
  UiImage* coloured(const std::string& name, Rect r, Color c, Object* parent = nullptr) {
    UiImage* g = make_graphic(name, r, parent);
    g->color = c;
    return g;
  }
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
};

TEST_F(CanvasTrees, HierarchyChangesShowInTheNextFrame) {
  UiImage* a = coloured("a", {0, 0, 100, 100}, red);
  UiImage* b = coloured("b", {50, 50, 100, 100}, green);
  Object* loose = e.create("loose");  // outside every canvas
  step();
  ASSERT_EQ(drawn(red), 1);
  // The point lies in both squares: a covers 0 to 100 and b covers 50 to 150 on each axis.
  EXPECT_EQ(top({75, 75}), b) << "the later sibling is on top";

  b->transform().set_as_first_sibling();
  step();
  EXPECT_EQ(top({75, 75}), a) << "sibling order";
  // Reordering changes only which one is in front; both are still under the point.
  EXPECT_EQ(ui().raycast({75, 75}).size(), 2u);

  a->object().set_active(false);
  step();
  EXPECT_EQ(drawn(red), 0) << "deactivated";
  EXPECT_EQ(top({75, 75}), b);
  a->object().set_active(true);
  step();
  EXPECT_EQ(drawn(red), 1) << "activated again";

  a->transform().set_parent(&loose->transform());
  step();
  EXPECT_EQ(drawn(red), 0) << "parented out of the canvas";
  // This point is inside a's old square but outside b's, so a stale entry for a could not hide
  // behind a hit on b.
  EXPECT_EQ(top({25, 25}), nullptr);
  a->transform().set_parent(&b->transform());
  // Its rect is now measured from b's corner at 50, so a covers 50 to 150 and again contains the
  // point at 75.
  place(&a->object(), {0, 0, 100, 100});  // the move out and back shifted its rect
  step();
  EXPECT_EQ(drawn(red), 1) << "parented back, under b";
  EXPECT_EQ(top({75, 75}), a) << "a child draws over its parent";

  e.destroy(&b->object());
  step(2);  // destroyed at the end of the first
  EXPECT_EQ(drawn(green) + drawn(red), 0) << "destroyed with its child";
  EXPECT_TRUE(ui().raycast({75, 75}).empty());
}

TEST_F(CanvasTrees, ComponentsAddedAndRemovedShowInTheNextFrame) {
  Object* o = e.create("o", &canvas->transform());
  place(o, {0, 0, 100, 100});
  step();
  EXPECT_EQ(top({50, 50}), nullptr);
  auto* g = o->add_component<UiImage>();
  g->color = red;
  step();
  EXPECT_EQ(drawn(red), 1) << "added";
  EXPECT_EQ(top({50, 50}), g);
  // The group goes onto an object whose graphic was already drawn and hit, so the answer kept from
  // the earlier frame has to change.
  auto* group = o->add_component<CanvasGroup>();
  group->blocks_raycasts = false;
  step();
  EXPECT_EQ(top({50, 50}), nullptr) << "a group added above it";
  o->remove_component(group);
  o->remove_component(g);
  step(2);  // removed at the end of the first
  EXPECT_EQ(drawn(red), 0) << "removed";
  EXPECT_EQ(top({50, 50}), nullptr);

  Object* tmpl = e.create_template("t");
  // The copy takes its rect from the template: 200 to 300 on both axes, with the probe in the
  // middle.
  place(tmpl, {200, 200, 100, 100});
  tmpl->add_component<UiImage>()->color = green;
  Object* copy = e.instantiate(*tmpl, &canvas->transform());
  step();
  EXPECT_EQ(drawn(green), 1) << "a template copy placed in the canvas";
  EXPECT_EQ(top({250, 250}), copy->get_component<Graphic>());
}

TEST_F(CanvasTrees, LayoutInputsShowInTheNextFrame) {
  Object* panel = e.create("panel", &canvas->transform());
  place(panel, {0, 0, 400, 400});
  UiImage* g = coloured("g", {0, 0, 100, 100}, red, panel);
  step();
  ASSERT_EQ(top({50, 50}), g);

  // Only the panel is touched, yet its child must follow: the probe moves by the same 500, from x
  // 50 to 550.
  RectTransform::of(*panel).set_anchored_position({500, 0});
  step();
  EXPECT_EQ(top({50, 50}), nullptr) << "the parent's rect moved";
  EXPECT_EQ(top({550, 50}), g);

  // This goes past the rect's own setters, straight to the transform. The probe moves by the same
  // 100 on both axes, from 550, 50 to 650, 150.
  g->transform().set_local_position({100, 100, 0});
  step();
  EXPECT_EQ(top({650, 150}), g) << "the transform moved directly";

  auto* scaler = canvas->object().add_component<CanvasScaler>();
  // Half the reference size means twice the scale, so the image last hit at 650, 150 is now found
  // at 1300, 300.
  scaler->reference_resolution = {540, 960};
  step();
  EXPECT_EQ(top({1300, 300}), g) << "a scaler doubles every canvas unit";
  // Doubling the reference brings the scale back to one, and the hit returns to the unscaled
  // point.
  scaler->reference_resolution = {1080, 1920};
  step();
  EXPECT_EQ(top({1300, 300}), nullptr) << "scaler edits";
  EXPECT_EQ(top({650, 150}), g);

  canvas->object().set_active(false);
  step();
  EXPECT_EQ(drawn(red), 0) << "the canvas itself switched off";
  EXPECT_EQ(top({650, 150}), nullptr);
}

TEST_F(CanvasTrees, NestedCanvasesAndMasksFollowChanges) {
  Object* holder = e.create("holder", &canvas->transform());
  place(holder, {0, 0, 200, 200});
  auto* frame = holder->add_component<UiImage>();
  frame->color = green;
  // The child sticks out of its parent: it covers 150 to 250 while the mask ends at 200. So 225
  // lies only in the clipped part and 175 in the part that stays visible.
  UiImage* inside = coloured("inside", {150, 150, 100, 100}, red, holder);
  holder->add_component<Mask>();
  step();
  EXPECT_EQ(top({225, 225}), nullptr) << "clipped by the mask";
  EXPECT_EQ(top({175, 175}), inside);

  holder->get_component<Mask>()->set_enabled(false);
  step();
  EXPECT_EQ(top({225, 225}), inside) << "mask off";

  // A nested canvas drawn on its own above a later overlay.
  Canvas* front = make_canvas("front", 5);
  // The cover spans 0 to 300 and so hides the point at 175 until something sorts above its canvas.
  UiImage* cover = coloured("cover", {0, 0, 300, 300}, red, &front->object());
  step();
  EXPECT_EQ(top({175, 175}), cover);
  auto* nested = inside->object().add_component<Canvas>();
  nested->override_sorting = true;
  // Ten beats the front canvas's five. The number counts only while the override is on: switching
  // that off below puts the image back under the cover though the order is still 10.
  nested->sorting_order = 10;
  step();
  EXPECT_EQ(top({175, 175}), inside) << "the nested canvas sorts above the front one";
  nested->override_sorting = false;
  step();
  EXPECT_EQ(top({175, 175}), cover);
}

}  // namespace
}  // namespace engine::test
