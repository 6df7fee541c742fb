// Pointer events on 3D colliders through the main camera.
#include "engine/physics3d/pointer_dispatch3d.h"
#include "engine/render/camera.h"
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

// Writes each event down by kind in the order it arrives, so a test can compare the whole sequence
// in one check. Downs are also kept in full, because a test looks at their hit point and collider.
class PointerLog : public Behaviour, public PointerListener {
 public:
  std::vector<std::string> events;
  std::vector<PointerEvent> downs;
  void on_pointer_enter(const PointerEvent&) override { events.push_back("enter"); }
  void on_pointer_exit(const PointerEvent&) override { events.push_back("exit"); }
  void on_pointer_down(const PointerEvent& e) override {
    events.push_back("down");
    downs.push_back(e);
  }
  void on_pointer_drag(const PointerEvent&) override { events.push_back("drag"); }
  void on_pointer_up(const PointerEvent&) override { events.push_back("up"); }
  void on_pointer_click(const PointerEvent&) override { events.push_back("click"); }
};

// A perspective camera 10 m in front of a unit box, looking at it; the box
// fills the middle of the 1080 x 1920 screen.
class Pointer3D : public World3DTest {
 protected:
  Pointer3D() : pointer(e.service<PointerEvents3D>()) {
    Object* cam = make("Camera", Vec3(0, 0, -10));
    cam->set_tag("MainCamera");
    auto* c = cam->add_component<Camera>();
    c->orthographic = false;
    target = make("Target", Vec3(0.0f));
    box(target);
    log = target->add_component<PointerLog>();
  }
  // Sends one sample of pointer 0, the id the tests later pass to pressed and hovered.
  void send(PointerPhase phase, Vec2 at, bool consumed = false) {
    PointerSample s;
    s.pointer_id = 0;
    s.screen_position = at;
    s.phase = phase;
    s.consumed = consumed;
    pointer.dispatch_pointer(s);
  }
  // Half of 1080 x 1920, the point on the camera's axis, so its ray meets the box; the other point
  // is near a corner and misses it.
  static constexpr Vec2 on{540, 960};
  static constexpr Vec2 off{100, 100};
  PointerEvents3D& pointer;
  Object* target;
  PointerLog* log;
};

TEST_F(Pointer3D, PressDragAndReleaseOverTheColliderClicks) {
  send(PointerPhase::down, on);
  // Each held sample gives a drag, even this one, which has not moved since the press.
  send(PointerPhase::held, on);
  send(PointerPhase::held, on + Vec2(5, 0));
  send(PointerPhase::up, on);
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter", "down", "drag", "drag", "up", "click"}));
  ASSERT_EQ(log->downs.size(), 1u);
  EXPECT_NEAR(log->downs[0].world_position.z, -0.5f, 1e-3f);  // on the box's face toward the camera
  EXPECT_EQ(log->downs[0].collider, target->get_component<Collider>());
  EXPECT_EQ(pointer.pressed(0), nullptr);
  // The release clears the press but not the hover: the pointer still rests on the box.
  EXPECT_EQ(pointer.hovered(0), target);
}

TEST_F(Pointer3D, ReleaseAwayFromTheColliderEndsThePressWithoutAClick) {
  send(PointerPhase::down, on);
  send(PointerPhase::held, off);  // dragged off: still its drag
  send(PointerPhase::up, off);
  // The hover is settled before the drag, so exit comes first; drag and up still go to the pressed
  // object.
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter", "down", "exit", "drag", "up"}));
}

TEST_F(Pointer3D, PointerTheUiTookReachesNothing) {
  send(PointerPhase::down, on, true);
  send(PointerPhase::up, on, true);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(Pointer3D, ChildColliderSendsToItsBodysObject) {
  Object* holder = make("Holder", Vec3(0, 0, 0));
  body(holder, true);
  auto* holder_log = holder->add_component<PointerLog>();
  // Both objects sit at the origin, so the box stays under the pointer under its new parent. Both
  // also carry a log, which shows that the body's object gets the events in place of the
  // collider's own.
  target->transform().set_parent(&holder->transform());
  send(PointerPhase::down, on);
  send(PointerPhase::up, on);
  EXPECT_EQ(holder_log->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
  EXPECT_TRUE(log->events.empty());
}

TEST_F(Pointer3D, PressedObjectDestroyedMidPressIsLetGo) {
  send(PointerPhase::down, on);
  // The log pointer belongs to the destroyed object, so from here on the test asks only the
  // dispatcher.
  e.destroy_now(target);
  send(PointerPhase::held, on);
  send(PointerPhase::up, on);
  EXPECT_EQ(pointer.pressed(0), nullptr);
  EXPECT_EQ(pointer.hovered(0), nullptr);
}

}  // namespace
}  // namespace engine::test
