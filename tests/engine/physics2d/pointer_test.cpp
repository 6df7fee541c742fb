// Pointer events on 2D colliders through the main camera.
#include "engine/physics2d/pointer_dispatch2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

// Writes down the pointer callbacks in the order they arrive, so a test can compare the whole
// sequence with one vector. The world position is kept from down and drag alone; after an enter,
// exit, up or click it still holds the value of the last down or drag.
class PointerRecorder : public Behaviour, public PointerListener {
 public:
  std::vector<std::string> events;
  Vec3 last_world{0.0f};
  void on_pointer_enter(const PointerEvent&) override { events.push_back("enter"); }
  void on_pointer_exit(const PointerEvent&) override { events.push_back("exit"); }
  void on_pointer_down(const PointerEvent& e) override {
    events.push_back("down");
    last_world = e.world_position;
  }
  void on_pointer_drag(const PointerEvent& e) override {
    events.push_back("drag");
    last_world = e.world_position;
  }
  void on_pointer_up(const PointerEvent&) override { events.push_back("up"); }
  void on_pointer_click(const PointerEvent&) override { events.push_back("click"); }
};

using Events = std::vector<std::string>;

// Puts one 2 by 2 button at the origin in front of an orthographic camera. Tests feed samples in
// screen pixels and read what the recorder on the button received. The button covers pixels 400 to
// 600 on both axes.
class PointerTest : public World2DTest {
 protected:
  // The reference has to be bound in the initialiser list; the engine it comes from belongs to the
  // base fixture and so exists by then.
  PointerTest() : pointers(e.service<PointerEvents2D>()) {
    Object* cam_obj = e.create("Camera");
    cam_obj->set_tag("MainCamera");
    cam_obj->transform().set_position({0, 0, -10});
    Camera* cam = cam_obj->add_component<Camera>();
    // The scale of 100 pixels per unit also rests on the camera's default orthographic size, which
    // is left unset here: 1000 pixels cover 10 units.
    cam->set_target_size(1000, 1000);  // 100 pixels per world unit, the origin at (500, 500)
    target = make("Button", {0, 0});
    box(target, {2, 2});
    rec = target->add_component<PointerRecorder>();
  }
  // Sends one sample for pointer 0 straight to the dispatcher, with no engine step, so the events
  // are in the recorder when it returns. A consumed sample is one that something else, such as the
  // UI, has already taken.
  void send(PointerPhase phase, Vec2 screen, bool consumed = false) {
    PointerSample s;
    s.pointer_id = 0;
    s.screen_position = screen;
    s.phase = phase;
    s.consumed = consumed;
    pointers.dispatch_pointer(s);
  }
  // Screen y grows upward: (520, 480) is 20 pixels right of and 20 below the centre, world (0.2,
  // -0.2).
  static constexpr Vec2 over{520, 480};  // on the button
  static constexpr Vec2 away{900, 900};  // on nothing

  PointerEvents2D& pointers;
  Object* target;
  PointerRecorder* rec;
};

TEST_F(PointerTest, PressDragAndReleaseOverTheColliderClicks) {
  send(PointerPhase::down, over);
  EXPECT_NEAR(rec->last_world.x, 0.2f, 1e-4f);
  EXPECT_NEAR(rec->last_world.y, -0.2f, 1e-4f);
  send(PointerPhase::held, away);  // a drag goes on off the collider
  // The drag event carries the pointer's own place, (900 - 500) / 100 = 4, and not the last point
  // on the button.
  EXPECT_NEAR(rec->last_world.x, 4.0f, 1e-4f);
  send(PointerPhase::held, over);
  send(PointerPhase::up, over);
  // Each sample gives two events: down gives enter and down, held away gives exit and drag, held
  // over gives enter and drag, up gives up and click. Hover changes come before the press events,
  // and leaving during the drag does not cost the click.
  EXPECT_EQ(rec->events, (Events{"enter", "down", "exit", "drag", "enter", "drag", "up", "click"}));
  // Releasing ends the press but not the hover, as the pointer is still over the button.
  EXPECT_EQ(pointers.pressed(0), nullptr);
  EXPECT_EQ(pointers.hovered(0), target);
}

// One scripted run of pointer 0. When consume_down is set it marks the first sample of the script
// as consumed, whatever its phase.
struct PressCase {
  const char* name;
  std::vector<std::pair<PointerPhase, bool>> script;  // phase and whether it is over the button
  bool consume_down;
  Events expected;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of PressCase;
// failures then show the case's name.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }


class PointerPressTest : public PointerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PointerPressTest, EventsFollowThePress) {
  bool first = true;
  for (auto [phase, is_over] : GetParam().script) {
    send(phase, is_over ? over : away, first && GetParam().consume_down);
    first = false;
  }
  EXPECT_EQ(rec->events, GetParam().expected);
}

// The press belongs to the object it began on. A press begun elsewhere, or taken by the UI, gives
// the button no down, drag, up or click, though hovering still gives enter. A release off the
// button gives up without click. A leave sample gives exit even at a position over the button.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerPressTest,
    ::testing::Values(
        PressCase{"release_elsewhere",
                  {{PointerPhase::down, true}, {PointerPhase::held, false}, {PointerPhase::up, false}},
                  false,
                  {"enter", "down", "exit", "drag", "up"}},
        PressCase{"press_elsewhere_release_over",
                  {{PointerPhase::down, false}, {PointerPhase::held, true}, {PointerPhase::up, true}},
                  false,
                  {"enter"}},
        PressCase{"ui_took_the_press",
                  {{PointerPhase::down, true}, {PointerPhase::held, true}, {PointerPhase::up, true}},
                  true,
                  {"enter"}},
        PressCase{"finger_lifts_and_leaves",
                  {{PointerPhase::down, true}, {PointerPhase::up, true}, {PointerPhase::leave, true}},
                  false,
                  {"enter", "down", "up", "click", "exit"}},
        PressCase{"hover_in_and_out",
                  {{PointerPhase::hover, false}, {PointerPhase::hover, true}, {PointerPhase::hover, false}},
                  false,
                  {"enter", "exit"}}),
    CaseName{});

TEST_F(PointerTest, TheBodysObjectGetsEventsForAChildCollider) {
  Object* parent = make("Parent", {5, 0});
  body(parent, BodyType2D::kinematic);
  auto* on_parent = parent->add_component<PointerRecorder>();
  // The collider is on the child and the recorder on the parent, which has a body but no collider
  // of its own. Events can reach the recorder just by way of the body the child's collider is
  // attached to.
  Object* child = make("Child", {5, 0}, &parent->transform());
  circle(child, 0.5f);
  send(PointerPhase::down, {1000, 500});  // x = 5
  send(PointerPhase::up, {1000, 500});
  EXPECT_EQ(on_parent->events, (Events{"enter", "down", "up", "click"}));
}

TEST_F(PointerTest, AFramesPointersLeaveWhenMissing) {
  PointerSample s;
  s.pointer_id = 3;
  s.screen_position = over;
  s.phase = PointerPhase::down;
  // The span is taken as the full set of pointers for a frame. Pointer 3 is absent from the empty
  // second frame, so its press ends with up and exit, and with no click although it was last seen
  // over the button.
  pointers.dispatch_pointers(std::span<const PointerSample>(&s, 1));
  pointers.dispatch_pointers({});
  EXPECT_EQ(rec->events, (Events{"enter", "down", "up", "exit"}));
}

// Fed from the input service: a finger claimed as it lands (as the UI claims
// one) never reaches the collider; one claimed after it pressed lets go
// without a click, and the mouse that echoes a claimed finger stays out too.
TEST_F(PointerTest, ClaimedFingersGiveNoPointerEvents) {
  pointers.set_feed_from_input(true);
  Input& in = e.service<Input>();
  // Claims finger 0 in the input stage of each step, the part the UI would play. The lambda holds
  // a reference to the input service, and the stage is removed once this half is done.
  const int claimer = e.add_stage(
      Stage::input, [&in] { in.claim(0); }, -50);
  in.press(0, over);
  step(2);
  in.release(0, over);
  step(2);
  // The press and release are both over the button, so without the claim they would have produced
  // events.
  EXPECT_TRUE(rec->events.empty()) << rec->events.size();
  e.remove_stage(claimer);

  in.press(1, over);
  step(2);
  // The finger has already pressed the button when it is claimed. The move of 5 pixels keeps it on
  // the button, so the missing click comes from the claim and not from where the finger was
  // released.
  in.claim(1);
  in.move(1, over + Vec2(5, 0));
  step(1);
  in.release(1, over);
  step(2);
  EXPECT_EQ(rec->events, (Events{"enter", "down", "drag", "up", "exit"}));
}

}  // namespace
}  // namespace engine::test
