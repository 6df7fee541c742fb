// Contact and trigger events: kinds, order, what they carry, and how they end.
#include <functional>

#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// Shared by the contact tests below, including the parameterized ones that derive from it.
class ContactsTest : public World2DTest {
 protected:
  // Steps until the ball's recorder saw its first enter (at most 3 s).
  void settle_until_enter(ContactRecorder* r) {
    // Stops right after the step that delivered the enter, so callers can count later events from
    // a known point.
    for (int i = 0; i < 150 && r->count("collision_enter") == 0; ++i) step();
    // A failure here returns from this helper only, not from the test that called it.
    ASSERT_EQ(r->count("collision_enter"), 1);
  }
};

TEST_F(ContactsTest, BallLandingOnGroundEntersOnceThenStaysOncePerStep) {
  Object* g = ground();
  Object* b = ball();
  // Both recorders are added before the first step, so neither side can miss the enter.
  ContactRecorder* rb = record(b);
  ContactRecorder* rg = record(g);
  settle_until_enter(rb);
  EXPECT_EQ(rb->events.front(), "collision_enter:Ground");
  EXPECT_EQ(rg->events.front(), "collision_enter:Ball");
  // What the ball sees: the ground's collider, the ground pushing up, the ground's
  // (zero) velocity minus the falling ball's, so pointing up.
  const auto& enter = rb->enters.front();
  EXPECT_EQ(enter.collider, g->get_component<Collider2D>());
  EXPECT_EQ(enter.own_collider, b->get_component<Collider2D>());
  // The ground is a plain collider without a Rigidbody2D, so there is no body to report for it.
  EXPECT_EQ(enter.rigidbody, nullptr);
  EXPECT_EQ(enter.own_rigidbody, b->get_component<Rigidbody2D>());
  EXPECT_GT(enter.relative_velocity.y, 3.0f);
  ASSERT_FALSE(enter.contacts.empty());
  EXPECT_NEAR(enter.contacts[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(enter.contacts[0].point.y, 0.0f, 0.05f);
  // And the ground sees the normal the other way.
  ASSERT_FALSE(rg->enters.front().contacts.empty());
  EXPECT_NEAR(rg->enters.front().contacts[0].normal.y, -1.0f, 1e-4f);

  const size_t before = rb->events.size();
  step(5);
  // Exactly one stay for each of the five steps. The loop below then checks that nothing else was
  // mixed in.
  ASSERT_EQ(rb->events.size(), before + 5);
  for (size_t i = before; i < rb->events.size(); ++i) EXPECT_EQ(rb->events[i], "collision_stay:Ground");
  EXPECT_EQ(rb->count("collision_enter"), 1);
  EXPECT_EQ(rb->count("collision_exit"), 0);
}

TEST_F(ContactsTest, RestingBodiesThatSleepGetNoStays) {
  ground();
  Object* b = ball();
  ContactRecorder* rb = record(b);
  settle_until_enter(rb);
  auto* body = b->get_component<Rigidbody2D>();
  // Waits up to 300 steps for the body to fall asleep by itself; the assertion after the loop
  // tells a timeout from success.
  for (int i = 0; i < 300 && !body->is_sleeping(); ++i) step();
  ASSERT_TRUE(body->is_sleeping());
  const int stays = rb->count("collision_stay");
  step(10);
  EXPECT_EQ(rb->count("collision_stay"), stays);
  // The contact is silent but not over: is_touching still holds. The query at (0, -0.5), just
  // under the surface, is a way to get the ground's collider.
  EXPECT_TRUE(b->get_component<Collider2D>()->is_touching(*physics.overlap_point({0, -0.5f})));
}

// Each way a contact ends, and what both sides hear afterwards.
struct EndCase {
  const char* name;
  // Ends the contact; called once, while the two are touching.
  std::function<void(ContactsTest&, Object* ball, Object* ground)> act;
  // Compared with everything the ball hears after the act, stays left out, so an extra event fails
  // the row.
  Events ball_tail;    // the ball's last events, in order
  // Only the last events are compared. An empty list means the ground is not checked, which the
  // rows that deactivate or destroy it use.
  Events ground_tail;  // the ground's
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }


class ContactEndTest : public ContactsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEndTest, EndsWithExitOnBothSides) {
  Object* g = ground();
  Object* b = ball();
  ContactRecorder* rb = record(b);
  ContactRecorder* rg = record(g);
  settle_until_enter(rb);
  // Two more steps put the contact in its steady state, past the enter.
  step(2);
  // Drops the enter and the first stays, so the lists hold only what follows the act.
  rb->events.clear();
  rg->events.clear();
  GetParam().act(*this, b, g);
  step(3);
  // Only the tail matters: stays may come before it.
  auto tail = [](const Events& all, size_t n) { return Events(all.end() - std::ptrdiff_t(std::min(n, all.size())), all.end()); };
  // How many stays arrive around the act depends on when the contact is dropped, so they are
  // filtered out before comparing.
  auto without_stays = [](Events v) {
    std::erase_if(v, [](const std::string& s) { return s.find("_stay") != std::string::npos; });
    return v;
  };
  EXPECT_EQ(without_stays(rb->events), GetParam().ball_tail) << "ball saw " << ::testing::PrintToString(rb->events);
  // Also keeps the test from touching rg once the ground, and its recorder with it, has been
  // destroyed.
  if (!GetParam().ground_tail.empty()) {
    EXPECT_EQ(tail(without_stays(rg->events), GetParam().ground_tail.size()), GetParam().ground_tail);
  }
}

// The rows end the contact by moving away, by switching off or removing the collider, and by
// losing the whole object. Turning the ground into a trigger does not end the overlap, so there
// the exit is followed by a trigger_enter, in that order.
INSTANTIATE_TEST_SUITE_P(
    Causes, ContactEndTest,
    ::testing::Values(
        EndCase{"teleport", [](ContactsTest&, Object* b, Object*) { b->transform().set_position({0, 6, 0}); },
                {"collision_exit:Ground"}, {"collision_exit:Ball"}},
        EndCase{"disable_ground_collider",
                [](ContactsTest&, Object*, Object* g) { g->get_component<Collider2D>()->set_enabled(false); },
                {"collision_exit:Ground"}, {"collision_exit:Ball"}},
        EndCase{"deactivate_ground", [](ContactsTest&, Object*, Object* g) { g->set_active(false); },
                {"collision_exit:Ground"}, {}},
        EndCase{"destroy_ground", [](ContactsTest& test, Object*, Object* g) { test.e.destroy(g); },
                {"collision_exit:Ground"}, {}},
        EndCase{"remove_ground_collider",
                [](ContactsTest&, Object*, Object* g) { g->remove_component(g->get_component<Collider2D>()); },
                {"collision_exit:Ground"}, {"collision_exit:Ball"}},
        EndCase{"ground_made_trigger",
                [](ContactsTest&, Object*, Object* g) { g->get_component<Collider2D>()->set_is_trigger(true); },
                {"collision_exit:Ground", "trigger_enter:Ground"}, {"collision_exit:Ball", "trigger_enter:Ball"}},
        EndCase{"ball_made_unsimulated",
                [](ContactsTest&, Object* b, Object*) { b->get_component<Rigidbody2D>()->set_simulated(false); },
                {"collision_exit:Ground"}, {"collision_exit:Ball"}}),
    CaseName{});

// Triggers between every kind of body: the mover sweeps across the other.
struct TriggerCase {
  const char* name;
  BodyType2D mover;
  // In each row of the table exactly one of the two colliders is a trigger.
  bool mover_trigger;
  BodyType2D other;  // static_ without a Rigidbody2D means a plain static collider
  // When false, other has no Rigidbody2D and the body type given above is not used.
  bool other_has_body;
  bool other_trigger;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }


class TriggerTest : public World2DTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, EnterStayExitOnBothObjects) {
  const TriggerCase& c = GetParam();
  // Without gravity a dynamic mover stays on the line y = 0 and is driven by move_position alone.
  physics.set_gravity({0, 0});
  Object* other = make("Other", {0, 0});
  if (c.other_has_body) body(other, c.other);
  box(other, {1, 1})->set_is_trigger(c.other_trigger);
  // The boxes are 1 wide, so they overlap while the mover's x lies between -1 and 1. It starts
  // well outside, at -3.
  Object* mover = make("Mover", {-3, 0});
  Rigidbody2D* mb = body(mover, c.mover);
  box(mover, {1, 1})->set_is_trigger(c.mover_trigger);
  ContactRecorder* rm = record(mover);
  ContactRecorder* ro = record(other);
  for (int i = 1; i <= 30; ++i) {
    // Moves 0.2 a step, from -2.8 to 3. Steps 11 to 19 put it at -0.8 to 0.8, inside the other
    // box, so it has nine overlapping steps and then clears the far side.
    mb->move_position({-3.0f + 0.2f * float(i), 0});
    step();
  }
  for (ContactRecorder* r : {rm, ro}) {
    // A recorder logs the name of the object it met, so each side expects the other's name.
    const std::string who = r == rm ? "Other" : "Mover";
    ASSERT_FALSE(r->events.empty()) << r->object().name();
    EXPECT_EQ(r->events.front(), "trigger_enter:" + who);
    EXPECT_EQ(r->events.back(), "trigger_exit:" + who);
    EXPECT_EQ(r->count("trigger_enter"), 1);
    EXPECT_EQ(r->count("trigger_exit"), 1);
    // Nine overlapping steps less the enter leave about eight stays. Asking for five allows for
    // how the edges are counted.
    EXPECT_GE(r->count("trigger_stay"), 5);
    // A trigger on either side turns the whole pair into a trigger pair, so no collision event may
    // appear, even for a dynamic mover.
    EXPECT_EQ(r->count("collision_enter"), 0);
  }
}

// The rows put the trigger on the mover or on the other, and give the other no body, a static body
// or a kinematic one.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerTest,
    ::testing::Values(TriggerCase{"kinematic_trigger_vs_static", BodyType2D::kinematic, true, BodyType2D::static_, false, false},
                      TriggerCase{"kinematic_vs_static_trigger", BodyType2D::kinematic, false, BodyType2D::static_, false, true},
                      TriggerCase{"kinematic_trigger_vs_static_body", BodyType2D::kinematic, true, BodyType2D::static_, true, false},
                      TriggerCase{"kinematic_trigger_vs_kinematic", BodyType2D::kinematic, true, BodyType2D::kinematic, true, false},
                      TriggerCase{"kinematic_vs_kinematic_trigger", BodyType2D::kinematic, false, BodyType2D::kinematic, true, true},
                      TriggerCase{"dynamic_vs_static_trigger", BodyType2D::dynamic, false, BodyType2D::static_, false, true},
                      TriggerCase{"dynamic_trigger_vs_kinematic", BodyType2D::dynamic, true, BodyType2D::kinematic, true, false}),
    CaseName{});

TEST_F(ContactsTest, KinematicBodiesWithoutTriggersDoNotTouch) {
  physics.set_gravity({0, 0});
  Object* a = make("A", {0, 0});
  body(a, BodyType2D::kinematic);
  box(a, {1, 1});
  // Overlaps A by half its width from the start. The same pairing reports events in the trigger
  // table, so it is the lack of a trigger that keeps it silent.
  Object* s = make("S", {0.5f, 0});
  box(s, {1, 1});
  ContactRecorder* r = record(a);
  step(3);
  EXPECT_TRUE(r->events.empty());
}

// A behaviour that does something to the other object from inside its enter callback.
class OnEnter : public Behaviour, public ContactListener2D {
 public:
  explicit OnEnter(std::function<void(Collision2D const&)> fn) : fn_(std::move(fn)) {}
  // Runs while the engine is still handing out the events of a step, so fn_ may remove the very
  // objects the contact refers to.
  void on_collision_enter_2d(const Collision2D& c) override { fn_(c); }

 private:
  std::function<void(const Collision2D&)> fn_;
};

struct CallbackCase {
  const char* name;
  std::function<void(Engine&, const Collision2D&)> act;
  // Tells the test whether to expect Ground to be found afterwards, and with it whether to check
  // for an exit.
  bool ground_survives;
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }


class CallbackTest : public ContactsTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, ChangingTheWorldInsideACallbackIsSafe) {
  Object* g = ground();
  Object* b = ball();
  ContactRecorder* rb = record(b);  // before the actor: it hears the enter first
  b->add_component<OnEnter>([this](const Collision2D& c) { GetParam().act(e, c); });
  // The pointer is not kept: some rows destroy the ground and this recorder with it. It is there
  // so that the ground has a listener of its own when that happens.
  record(g);
  for (int i = 0; i < 150 && rb->count("collision_enter") == 0; ++i) step();
  // The recorder hears the enter once, even though a later listener of the same event changes the
  // world.
  ASSERT_EQ(rb->count("collision_enter"), 1);
  step(3);
  // The lookup is by name, since g may point to a destroyed object by now.
  EXPECT_EQ(e.find("Ground") != nullptr, GetParam().ground_survives);
  if (!GetParam().ground_survives) {
    EXPECT_EQ(rb->count("collision_exit"), 1) << ::testing::PrintToString(rb->events);
    // The exit must still carry the ground's name, although the object is gone from the engine.
    EXPECT_EQ(rb->events.back(), "collision_exit:Ground");
  }
}

// One row destroys the ground through destroy and one through destroy_now, inside the callback.
// The other two add a new body or switch off a collider while events are being handed out, and the
// ground stays.
INSTANTIATE_TEST_SUITE_P(
    Actions, CallbackTest,
    ::testing::Values(
        CallbackCase{"destroy_other", [](Engine& e, const Collision2D& c) { e.destroy(c.object()); }, false},
        CallbackCase{"destroy_other_now", [](Engine& e, const Collision2D& c) { e.destroy_now(c.object()); }, false},
        CallbackCase{"create_collider",
                     [](Engine& e, const Collision2D&) {
                       Object* o = e.create("Extra");
                       o->transform().set_position({0, 3, 0});
                       o->add_component<Rigidbody2D>();
                       o->add_component<CircleCollider2D>();
                     },
                     true},
        CallbackCase{"disable_other_collider",
                     [](Engine&, const Collision2D& c) { c.collider->set_enabled(false); }, true}),
    CaseName{});

TEST_F(ContactsTest, DestroyingItselfInsideACallbackEndsTheContactForTheOther) {
  Object* g = ground();
  Object* b = ball();
  // This destroys the ball together with the OnEnter component whose callback is running. Nothing
  // may use b afterwards, so the loop below looks the ball up by name.
  b->add_component<OnEnter>([this](const Collision2D& c) { e.destroy_now(&c.own_collider->object()); });
  ContactRecorder* rg = record(g);
  for (int i = 0; i < 150 && e.find("Ball"); ++i) step();
  ASSERT_EQ(e.find("Ball"), nullptr);
  step(2);
  // Only the ground is left to hear the end, and it must hear it once, under the name of the
  // destroyed ball.
  EXPECT_EQ(rg->count("collision_exit"), 1);
  EXPECT_EQ(rg->events.back(), "collision_exit:Ball");
}

TEST_F(ContactsTest, DisablingInsideACallbackEndsTheContactOnce) {
  Object* g = ground();
  Object* b = ball();
  // Added before the OnEnter, so it records the enter before the collider is switched off.
  ContactRecorder* rb = record(b);
  b->add_component<OnEnter>([](const Collision2D& c) { c.collider->set_enabled(false); });
  for (int i = 0; i < 150 && rb->count("collision_enter") == 0; ++i) step();
  // Two more steps would bring out a second exit or a late stay, if either were still to come.
  step(2);
  EXPECT_EQ(rb->count("collision_exit"), 1);
  // The collider went off during the enter itself, so no step ever found the two still touching.
  EXPECT_EQ(rb->count("collision_stay"), 0);
  (void)g;
}

TEST_F(ContactsTest, ColliderOnAChildReportsToItsObjectAndTheBodysObject) {
  ground();
  Object* parent = make("Parent", {0, 2});
  body(parent);
  // The child gets no Rigidbody2D of its own. Its collider belongs to the parent's body, so one
  // landing has to reach a recorder on each of the two objects.
  Object* child = make("Child", {0, 2}, &parent->transform());
  circle(child, 0.5f);
  ContactRecorder* rp = record(parent);
  ContactRecorder* rc = record(child);
  for (int i = 0; i < 150 && rc->count("collision_enter") == 0; ++i) step();
  EXPECT_EQ(rc->count("collision_enter"), 1);
  EXPECT_EQ(rp->count("collision_enter"), 1);
  // The body carried the child's transform down with it.
  EXPECT_LT(child->transform().position().y, 0.6f);
}

TEST_F(ContactsTest, OnlyLiveBehavioursHearEvents) {
  ground();
  Object* b = ball();
  ContactRecorder* on = record(b);
  ContactRecorder* off = record(b);
  // Both recorders sit on the same object; being enabled is the only difference between them.
  off->set_enabled(false);
  for (int i = 0; i < 150 && on->count("collision_enter") == 0; ++i) step();
  EXPECT_EQ(on->count("collision_enter"), 1);
  EXPECT_TRUE(off->events.empty());
  // A listener added while touching starts hearing the stays.
  ContactRecorder* late = record(b);
  // The contact began before the late recorder existed, so its first event is a stay; it gets no
  // enter for the past.
  step();
  EXPECT_EQ(late->count("collision_stay"), 1);
}

TEST_F(ContactsTest, LayersThatDoNotCollidePassThrough) {
  Object* g = ground();
  Object* b = ball();
  g->set_layer(9);
  b->set_layer(8);
  physics.set_layers_collide(8, 9, false);
  // Asked with the layers swapped: the setting belongs to the pair, not to an order.
  EXPECT_FALSE(physics.layers_collide(9, 8));
  ContactRecorder* r = record(b);
  step(60);
  EXPECT_LT(b->transform().position().y, -1.0f);
  EXPECT_TRUE(r->events.empty());
  // Moving the ground onto the ball's layer brings the contact back.
  b->transform().set_position({0, 2, 0});
  // Clears the speed gained while falling through, so the second drop starts from rest.
  b->get_component<Rigidbody2D>()->set_velocity({0, 0});
  // Both are now on layer 8, and the switched-off pair 8 and 9 no longer applies to them.
  g->set_layer(8);
  for (int i = 0; i < 150 && r->count("collision_enter") == 0; ++i) step();
  // The list was empty until here, so this is the first enter of the whole test.
  EXPECT_EQ(r->count("collision_enter"), 1);
}

TEST_F(ContactsTest, IgnoredPairsDoNotTouch) {
  Object* g = ground();
  Object* b = ball();
  // Names two colliders, not their layers or objects, and is set before the first step, so no
  // contact ever forms between them.
  physics.ignore_collision(*g->get_component<Collider2D>(), *b->get_component<Collider2D>());
  step(60);
  EXPECT_LT(b->transform().position().y, -1.0f);
}

}  // namespace
}  // namespace engine::test
