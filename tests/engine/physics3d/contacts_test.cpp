// Contact and trigger events: which pairs report, enter / stay / exit timing,
// the reasons for an exit, and callbacks that destroy or create objects.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

using Contacts3D = World3DTest;

// The ball starts 0.1 m above the ground and lands after about 7 steps. Both sides carry a
// recorder, because each gets its own event with the normal seen from its side.
TEST_F(Contacts3D, DynamicOnStaticEntersOnceStaysAndExitsWhenTeleportedAway) {
  Object* g = ground();
  Object* ball = make("Ball", Vec3(0, 0.6f, 0));
  Rigidbody* rb = body(ball);
  sphere(ball, 0.5f);
  ContactRecorder* on_ball = recorder(ball);
  ContactRecorder* on_ground = recorder(g);

  // Stops on the step that reports the first contact; 30 steps is only an upper bound so that a
  // missing event fails the assertion.
  for (int i = 0; i < 30 && on_ball->count("collision_enter") == 0; ++i) step();
  ASSERT_EQ(on_ball->count("collision_enter"), 1);
  ASSERT_EQ(on_ground->count("collision_enter"), 1);
  EXPECT_TRUE(on_ball->saw("collision_enter:Ground"));
  EXPECT_TRUE(on_ground->saw("collision_enter:Ball"));

  const auto& seen = on_ball->enters[0];
  // The ground has a collider but no body, so the other side's rigidbody is null while the
  // collider is still named.
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_EQ(seen.own_rigidbody, rb);
  EXPECT_EQ(seen.own_collider, ball->get_component<Collider>());
  ASSERT_FALSE(seen.contacts.empty());
  EXPECT_NEAR(seen.contacts[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(seen.contacts[0].point.y, 0.0f, 0.05f);
  // A drop of 0.1 m ends at about 1.4 m/s. The ball moves down, so zero minus its velocity is
  // positive.
  EXPECT_GT(seen.relative_velocity.y, 0.5f);  // the ground's velocity minus the falling ball's
  EXPECT_NEAR(on_ground->enters[0].contacts[0].normal.y, -1.0f, 1e-3f);

  step(5);
  EXPECT_EQ(on_ball->count("collision_enter"), 1);
  // At least one stay for each of the five steps since the enter.
  EXPECT_GE(on_ball->count("collision_stay"), 5);
  EXPECT_EQ(on_ball->count("collision_exit"), 0);

  // Moving the transform sends nothing by itself; the exit comes out of the next step, to both
  // sides.
  ball->transform().set_position(Vec3(0, 5, 0));
  step();
  EXPECT_EQ(on_ball->count("collision_exit"), 1);
  EXPECT_EQ(on_ground->count("collision_exit"), 1);
  EXPECT_EQ(physics.contact_count(), 0);
}

enum class Kind { dynamic, kinematic, static_ };

struct PairCase {
  // Printed with failures. It is not used as the test's suffix, since GoogleTest does not allow
  // spaces or commas there.
  const char* name;
  Kind a;
  bool a_trigger;
  Kind b;
  bool b_trigger;
  bool triggers;    // trigger events expected
  bool collisions;  // collision events expected
};

class PairKinds : public Contacts3D, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairKinds, ReportWhatSuchEnginesReport) {
  const PairCase& c = GetParam();
  physics.set_gravity(Vec3(0.0f));
  // Builds one side of the pair. A static side is simply a collider without a body, and the
  // returned recorder shows what that side was told.
  auto make_side = [&](const char* name, Vec3 at, Kind kind, bool trigger) {
    Object* o = make(name, at);
    if (kind != Kind::static_) body(o, kind == Kind::kinematic);
    box(o, Vec3(1.0f), trigger);
    return recorder(o);
  };
  ContactRecorder* a = make_side("A", Vec3(0, 0, 0), c.a, c.a_trigger);
  // Unit boxes 0.6 m apart overlap by 0.4 m from the start, so pairs that cannot move each other
  // are still in touch.
  ContactRecorder* b = make_side("B", Vec3(0.6f, 0, 0), c.b, c.b_trigger);
  // More than one step is needed: the first contact gives an enter, and stays follow on later
  // steps.
  step(3);
  for (ContactRecorder* r : {a, b}) {
    EXPECT_EQ(r->count("trigger_enter"), c.triggers ? 1 : 0) << c.name;
    EXPECT_EQ(r->count("trigger_stay") > 0, c.triggers) << c.name;
    EXPECT_EQ(r->count("collision_enter"), c.collisions ? 1 : 0) << c.name;
  }
}

// The table follows three rules. A trigger on either side reports trigger events if at least one
// side has a body. Without a trigger, a collision needs a dynamic body, so kinematic against
// kinematic or static is silent. Two static sides report nothing, even with a trigger.
INSTANTIATE_TEST_SUITE_P(
    Contacts3D, PairKinds,
    ::testing::Values(PairCase{"kinematic trigger, static", Kind::kinematic, true, Kind::static_, false, true, false},
                      PairCase{"kinematic, static trigger", Kind::kinematic, false, Kind::static_, true, true, false},
                      PairCase{"kinematic trigger, kinematic", Kind::kinematic, true, Kind::kinematic, false, true,
                               false},
                      PairCase{"two kinematic triggers", Kind::kinematic, true, Kind::kinematic, true, true, false},
                      PairCase{"dynamic, static trigger", Kind::dynamic, false, Kind::static_, true, true, false},
                      PairCase{"dynamic trigger, dynamic", Kind::dynamic, true, Kind::dynamic, false, true, false},
                      PairCase{"dynamic, kinematic", Kind::dynamic, false, Kind::kinematic, false, false, true},
                      PairCase{"static trigger, static", Kind::static_, true, Kind::static_, false, false, false},
                      PairCase{"kinematic, kinematic", Kind::kinematic, false, Kind::kinematic, false, false, false},
                      PairCase{"kinematic, static", Kind::kinematic, false, Kind::static_, false, false, false}));

// Each way of ending a contact sends one exit: at once for removals, after the
// next step for a teleport.
struct ExitCase {
  const char* name;
  // Ends the contact in one particular way. It may run a frame itself when the change needs one to
  // take effect.
  std::function<void(Engine&, Object& box)> end;
  // True when the exit must have arrived by the time end returns; false when it needs one more
  // physics step.
  bool at_once;
};

class ExitReasons : public Contacts3D, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitReasons, SendOneExit) {
  const ExitCase& c = GetParam();
  Object* g = ground();
  ContactRecorder* on_ground = recorder(g);
  // The box starts with its bottom exactly on the ground, so the contact begins without a fall.
  Object* b = make("Box", Vec3(0, 0.5f, 0));
  body(b);
  box(b);
  step(3);
  ASSERT_EQ(on_ground->count("collision_enter"), 1);
  c.end(e, *b);
  if (!c.at_once) {
    // Guards the other direction as well: a teleport must not send its exit early.
    EXPECT_EQ(on_ground->count("collision_exit"), 0) << c.name;
    step();
  }
  EXPECT_EQ(on_ground->count("collision_exit"), 1) << c.name;
  EXPECT_EQ(physics.contact_count(), 0) << c.name;
  // Two more steps show that the exit is not repeated and that no new enter follows.
  step(2);
  EXPECT_EQ(on_ground->count("collision_exit"), 1) << c.name;
  EXPECT_EQ(on_ground->count("collision_enter"), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Contacts3D, ExitReasons,
    ::testing::Values(ExitCase{"teleported", [](Engine&, Object& b) { b.transform().set_position(Vec3(0, 10, 0)); },
                               false},
                      ExitCase{"collider disabled",
                               [](Engine&, Object& b) { b.get_component<Collider>()->set_enabled(false); }, true},
                      ExitCase{"object deactivated", [](Engine&, Object& b) { b.set_active(false); }, true},
                      ExitCase{"object destroyed (end of frame)",
                               [](Engine& e, Object& b) {
                                 e.destroy(&b);
                                 // A step of zero length runs the frame without advancing time, so
                                 // the case still counts as at once.
                                 e.step(0);  // the frame that flushes destruction
                               },
                               true},
                      ExitCase{"destroyed at once", [](Engine& e, Object& b) { e.destroy_now(&b); }, true},
                      ExitCase{"collider removed",
                               [](Engine& e, Object& b) {
                                 b.remove_component(b.get_component<Collider>());
                                 e.step(0);
                               },
                               true}));

TEST_F(Contacts3D, MadeATriggerTheCollisionEndsAndATriggerContactBegins) {
  Object* g = ground();
  ContactRecorder* on_ground = recorder(g);
  Object* b = make("Box", Vec3(0, 0.5f, 0));
  // A trigger is not held up by the ground, so without gravity the box stays in touch after the
  // switch.
  body(b)->set_use_gravity(false);
  BoxCollider* c = box(b);
  step(2);
  ASSERT_EQ(on_ground->count("collision_enter"), 1);
  c->set_is_trigger(true);
  // The exit is sent from within the setter, before any step. The trigger contact is found by the
  // next step.
  EXPECT_EQ(on_ground->count("collision_exit"), 1);
  step();
  EXPECT_EQ(on_ground->count("trigger_enter"), 1);
  EXPECT_EQ(on_ground->count("collision_enter"), 1);
}

TEST_F(Contacts3D, CallbacksMayDestroyAndCreateObjects) {
  Object* g = ground();
  ContactRecorder* on_ground = recorder(g);
  std::vector<Object*> balls;
  for (int i = 0; i < 3; ++i) {
    // The balls start 0.05 m up and 2 m apart, so they land after about 5 steps without touching
    // one another.
    Object* ball = make("Ball" + std::to_string(i), Vec3(float(i) * 2.0f, 0.55f, 0));
    body(ball);
    sphere(ball);
    recorder(ball);
    balls.push_back(ball);
  }
  // Handles are taken because two of the balls will be gone later: a handle then tests false,
  // while the raw pointers in balls would dangle.
  Handle<Object> first(balls[0]), second(balls[1]), third(balls[2]);
  int spawned = 0;
  on_ground->on_event = [&](const std::string& kind, Collider& other) {
    // Copied before anything is destroyed, since the name is still compared after destroy_now()
    // has removed its owner.
    const std::string name = other.object().name();
    // Spawned balls raise collision_enter too when they land. Without the name check each would
    // spawn another, without end.
    if (kind != "collision_enter" || name.rfind("Ball", 0) != 0) return;
    if (name == "Ball0") e.destroy_now(&other.object());  // mid-delivery
    if (name == "Ball1") e.destroy(&other.object());      // at the end of the frame
    // Placed at z = 5 and 3 m apart, clear of the first three balls and of each other.
    Object* s = make("Spawned", Vec3(3.0f * float(spawned), 1, 5));
    body(s);
    sphere(s);
    ++spawned;
  };
  step(10);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  ASSERT_TRUE(third);
  EXPECT_EQ(spawned, 3);
  // The ball that was left alone still gets its own event, although objects were destroyed and
  // made during delivery.
  EXPECT_TRUE(third->get_component<ContactRecorder>()->saw("collision_enter:Ground"));
  EXPECT_TRUE(on_ground->saw("collision_exit:Ball1"));  // its collider was still there to say so
  step(60);
  EXPECT_EQ(on_ground->count("collision_enter"), 3 + 3);  // the spawned balls landed too
}

TEST_F(Contacts3D, EventsReachTheBodysObjectAndOnlyLiveBehaviours) {
  ground();
  Object* parent = make("Parent", Vec3(0, 1.0f, 0));
  body(parent);
  Object* child = make("Child", Vec3(0, 0.5f, 0), &parent->transform());
  // Puts the child at world height 1 - 0.5 = 0.5, so its unit box touches the ground from the
  // start. The body is on the parent and the collider on the child, and both objects receive the
  // event.
  child->transform().set_local_position(Vec3(0, -0.5f, 0));
  box(child);
  ContactRecorder* on_parent = recorder(parent);
  ContactRecorder* on_child = recorder(child);
  // A second recorder on the same child, differing only in being disabled.
  ContactRecorder* off = recorder(child);
  off->set_enabled(false);
  step(40);
  EXPECT_EQ(on_parent->count("collision_enter"), 1);
  EXPECT_EQ(on_child->count("collision_enter"), 1);
  EXPECT_TRUE(off->events.empty());
}

TEST_F(Contacts3D, LayerMatrixKeepsLayersApart) {
  ground();  // layer 0
  Object* ghost = make("Ghost", Vec3(0, 1, 0));
  ghost->set_layer(5);
  body(ghost);
  box(ghost);
  ContactRecorder* r = recorder(ghost);
  EXPECT_TRUE(physics.layers_collide(0, 5));
  // Set as (5, 0) and read as (0, 5), which shows that the order of the layers does not matter.
  physics.set_layers_collide(5, 0, false);
  EXPECT_FALSE(physics.layers_collide(0, 5));
  step(50);
  // One second of free fall from y = 1 ends near -3.9; a working contact would have stopped the
  // box at 0.5.
  EXPECT_LT(ghost->transform().position().y, -2.0f);  // fell through the ground
  EXPECT_TRUE(r->events.empty());
  physics.set_layers_collide(0, 5, true);
  // A teleport keeps the velocity, so the box comes back to the ground still moving down.
  ghost->transform().set_position(Vec3(0, 0.5f, 0));
  step(3);
  EXPECT_EQ(r->count("collision_enter"), 1);
}

TEST_F(Contacts3D, SleepingBodyKeepsItsContactWithoutStays) {
  ground();
  Object* b = make("Box", Vec3(0, 0.5f, 0));
  Rigidbody* rb = body(b);
  box(b);
  ContactRecorder* r = recorder(b);
  for (int i = 0; i < 400 && !rb->is_sleeping(); ++i) step();
  ASSERT_TRUE(rb->is_sleeping());
  // The count is taken once the body sleeps, so the steps below must add nothing while the contact
  // itself stays listed.
  const int stays = r->count("collision_stay");
  step(20);
  EXPECT_EQ(r->count("collision_stay"), stays);
  EXPECT_EQ(r->count("collision_exit"), 0);
  EXPECT_EQ(physics.contact_count(), 1);
  rb->add_force(Vec3(0, 0, 0), ForceMode::impulse);  // wakes it
  step();
  // The zero impulse changes no velocity, so new stays come from waking alone.
  EXPECT_GT(r->count("collision_stay"), stays);
}

}  // namespace
}  // namespace engine::test
