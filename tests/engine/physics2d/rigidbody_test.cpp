// Rigid bodies: kinds switched at run time, moves, forces, gravity, constraints,
// transform sync and the component lifecycle.
#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

using RigidbodyTest = World2DTest;

TEST_F(RigidbodyTest, TransformFollowsTheBodyAndKeepsItsZ) {
  Object* b = ball("Ball", {1, 5});
  // The body was made at z = 0 and knows x and y alone, so the step has to write those two back
  // and leave the 3 in place.
  b->transform().set_position({1, 5, 3});
  step(10);
  const Vec3 p = b->transform().position();
  EXPECT_LT(p.y, 5.0f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  EXPECT_FLOAT_EQ(b->get_component<Rigidbody2D>()->position().y, p.y);
}

TEST_F(RigidbodyTest, BodyTypeSwitchesAtRunTime) {
  Object* o = ball("Ball", {0, 10});
  auto* rb = o->get_component<Rigidbody2D>();
  step(10);
  EXPECT_LT(rb->velocity().y, -1.0f);

  // Kinematic: gravity no longer acts, the velocity carries on unchanged.
  rb->set_body_type(BodyType2D::kinematic);
  // Read after the switch, so the comparison covers the steps that follow: ten more steps of
  // gravity would have added almost 2 to the downward speed.
  const Vec2 v = rb->velocity();
  step(10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f);
  rb->set_velocity({0, 0});
  const float y = o->transform().position().y;
  step(5);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);

  // Static: stays put whatever its velocity was.
  rb->set_body_type(BodyType2D::static_);
  step(5);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  // The velocity must read as zero for a static body, not as a value left over from an earlier
  // kind.
  EXPECT_EQ(rb->velocity(), Vec2(0.0f));

  // Dynamic again: falls, with its mass restored.
  rb->set_mass(3);
  rb->set_body_type(BodyType2D::dynamic);
  step(5);
  EXPECT_LT(o->transform().position().y, y);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
}

// A target pose for one step, starting from the origin unrotated. Rotations are in degrees and
// kept positive, because the test compares them directly with the transform's angle, which reads
// from 0 to 360.
struct MoveCase {
  const char* name;
  BodyType2D type;
  Vec2 target;
  float rotation;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }


class MoveTest : public World2DTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovePositionReachesTheTargetInOneStep) {
  const MoveCase& c = GetParam();
  // Gravity would spoil the dynamic case: a single step adds 9.81 * 0.02² = 0.004 of fall, far
  // above the tolerance of 1e-4.
  physics.set_gravity({0, 0});
  Object* o = make("Mover", {0, 0});
  Rigidbody2D* rb = body(o, c.type);
  box(o, {1, 0.5f});
  rb->move_position(c.target);
  rb->move_rotation(c.rotation);
  // Nothing happens before the step.
  EXPECT_EQ(rb->position(), Vec2(0.0f));
  step();
  EXPECT_NEAR(rb->position().x, c.target.x, 1e-4f);
  EXPECT_NEAR(rb->position().y, c.target.y, 1e-4f);
  EXPECT_NEAR(rb->rotation(), c.rotation, 1e-3f);
  // The transform is checked as well as the body, since the step must also write the new pose back
  // to the object.
  EXPECT_NEAR(o->transform().position().x, c.target.x, 1e-4f);
  EXPECT_NEAR(o->transform().euler_angles().z, c.rotation, 1e-2f);
  // The move leaves no velocity behind: the body stays there.
  step(3);
  // Covering 0.3 in one step of 0.02 s takes a speed of 15. If that speed were kept, three further
  // steps would carry the body 0.9 past the target.
  EXPECT_NEAR(rb->position().x, c.target.x, 1e-4f);
  EXPECT_NEAR(rb->rotation(), c.rotation, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Targets, MoveTest,
                         ::testing::Values(MoveCase{"kinematic_short", BodyType2D::kinematic, {0.5f, 0.25f}, 30},
                                           MoveCase{"kinematic_long", BodyType2D::kinematic, {-1.5f, 1.0f}, 80},
                                           MoveCase{"dynamic", BodyType2D::dynamic, {0.3f, -0.2f}, 10},
                                           MoveCase{"static", BodyType2D::static_, {1.0f, 1.0f}, 45}),
                         CaseName{});

TEST_F(RigidbodyTest, KinematicMovePushesDynamicBodies) {
  physics.set_gravity({0, 0});
  Object* pusher = make("Pusher", {-2, 0});
  Rigidbody2D* k = body(pusher, BodyType2D::kinematic);
  box(pusher, {1, 1});
  Object* b = ball("Ball", {0, 0});
  for (int i = 1; i <= 30; ++i) {
    // Moves 0.1 per step, a speed of 5 units per second, and ends at x = 1 with the pusher's right
    // face at 1.5. A ball that was pushed must be beyond that face, while one the pusher passed
    // through would still be at 0.
    k->move_position({-2.0f + 0.1f * float(i), 0});
    step();
  }
  EXPECT_GT(b->transform().position().x, 1.0f);
}

// Pairs a force mode with the speed it should give. With a mass of 2, a force of 10 acts for one
// step of 0.02 s and gives 10 / 2 * 0.02 = 0.1, while an impulse of 10 gives 10 / 2 = 5 at once.
struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float expected_velocity;  // after one step of a push of 10 on a mass of 2
};
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }


class ForceTest : public World2DTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForceActsOverTheStepImpulseAtOnce) {
  physics.set_gravity({0, 0});
  Object* o = make("Body", {0, 0});
  Rigidbody2D* rb = body(o);
  circle(o, 0.5f);
  rb->set_mass(2);
  rb->add_force({10, 0}, GetParam().mode);
  step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expected_velocity, 1e-4f);
  // A force lasts one step only.
  step();
  // A force that stayed on for the second step would have doubled the speed to 0.2. The impulse
  // case shows that nothing slows the body either.
  EXPECT_NEAR(rb->velocity().x, GetParam().expected_velocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{"force", ForceMode2D::force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{"impulse", ForceMode2D::impulse, 10.0f / 2.0f}),
                         CaseName{});

TEST_F(RigidbodyTest, ForceOffCentreAndTorqueTurnTheBody) {
  physics.set_gravity({0, 0});
  Object* o = make("Body", {0, 0});
  Rigidbody2D* rb = body(o);
  box(o, {1, 1});
  // The push is applied 0.5 to the right of the centre, so it turns the body by 0.5 * 5 = 2.5 of
  // angular impulse and still gives the full linear speed of 5 on a mass of 1.
  rb->add_force_at_position({0, 5}, {0.5f, 0}, ForceMode2D::impulse);
  step();
  EXPECT_GT(rb->angular_velocity(), 0.0f);  // counter-clockwise
  EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-4f);
  Object* o2 = make("Spinner", {5, 0});
  Rigidbody2D* s = body(o2);
  box(o2, {1, 1});
  s->add_torque(-1.0f, ForceMode2D::impulse);
  step();
  // An angular impulse of -1 on inertia m(w²+h²)/12 = 1/6.
  EXPECT_NEAR(s->angular_velocity(), -6.0f * 57.29578f, 1.0f);
}

TEST_F(RigidbodyTest, GravityCanBeReadAndChanged) {
  EXPECT_EQ(physics.gravity(), Vec2(0, -9.81f));
  Object* o = ball("Ball", {0, 0});
  auto* rb = o->get_component<Rigidbody2D>();
  // 50 steps of 0.02 s make one second, so the speed gained equals the gravity itself.
  step(50);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
  // A new gravity reaches bodies at once, asleep or not.
  rb->set_velocity({0, 0});
  rb->sleep();
  physics.set_gravity({5, 0});
  step(50);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 0.01f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
  rb->set_gravity_scale(0);
  rb->set_velocity({0, 0});
  step(10);
  // An exact comparison works because with a scale of 0 nothing is added to the zero velocity.
  EXPECT_EQ(rb->velocity(), Vec2(0.0f));
}

TEST_F(RigidbodyTest, ConstraintsFreezeRotationAndAxes) {
  physics.set_gravity({0, -10});
  Object* spin = make("Spin", {0, 0});
  Rigidbody2D* s = body(spin);
  box(spin, {1, 1});
  s->set_freeze_rotation(true);
  // The same off-centre push that spins a free body in ForceOffCentreAndTorqueTurnTheBody. The
  // zeros are compared exactly, as a frozen rotation must not creep at all.
  s->add_force_at_position({0, 5}, {0.5f, 0}, ForceMode2D::impulse);
  step(5);
  EXPECT_EQ(s->angular_velocity(), 0.0f);
  EXPECT_EQ(s->rotation(), 0.0f);

  Object* rail = make("Rail", {5, 0});
  Rigidbody2D* r = body(rail);
  box(rail, {1, 1});
  // Gravity is still on, and over the 20 steps, 0.4 s, it would pull the rail down about 0.8.
  // Along x the impulse of 5 on a mass of 1 carries it about 2, well past the 5.5 checked.
  r->set_constraints(freeze_position_y);
  r->add_force({5, 0}, ForceMode2D::impulse);
  step(20);
  EXPECT_NEAR(rail->transform().position().y, 0.0f, 1e-3f);
  EXPECT_GT(rail->transform().position().x, 5.5f);

  r->set_constraints(freeze_position);
  // The body is still sliding at 5 when its position is frozen, so the constraint has to stop the
  // motion it already had as well as resist the new push and gravity.
  const Vec2 held = r->position();
  r->add_force({5, 5}, ForceMode2D::impulse);
  step(20);
  EXPECT_NEAR(r->position().x, held.x, 1e-2f);
  EXPECT_NEAR(r->position().y, held.y, 1e-2f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsBodiesAndStaticColliders) {
  physics.set_gravity({0, 0});
  Object* o = ball("Ball", {0, 0});
  Object* wall = make("Wall", {3, 0});
  // The wall has a collider and no Rigidbody2D. Its move has to reach the physics world by a
  // different route from the ball's, through the collider's own transform.
  box(wall, {1, 1});
  o->transform().set_position({-4, 2, 0});
  wall->transform().set_position({4, 4, 0});
  wall->transform().set_euler_angles({0, 0, 90});
  step();
  EXPECT_NEAR(o->get_component<Rigidbody2D>()->position().x, -4.0f, 1e-5f);
  // Checks the old place too: a collider that was added at the new spot without leaving the old
  // one would pass the next line alone.
  EXPECT_EQ(physics.overlap_point({3, 0}), nullptr);
  EXPECT_EQ(physics.overlap_point({4, 4}), wall->get_component<Collider2D>());
  // sync_transforms makes queries see a move before the next step.
  wall->transform().set_position({-8, 0, 0});
  // No step runs between the move and the query here, so without this call the query would depend
  // on the wall's old place.
  physics.sync_transforms();
  EXPECT_EQ(physics.overlap_point({-8, 0}), wall->get_component<Collider2D>());
}

TEST_F(RigidbodyTest, TransformScaleScalesTheShapes) {
  Object* o = make("Box", {0, 0});
  box(o, {1, 1});
  EXPECT_EQ(physics.overlap_point({0.9f, 0}), nullptr);
  // The half-width grows from 0.5 to 1, taking in x = 0.9, while the half-height stays 0.5 and
  // leaves y = 0.9 outside.
  o->transform().set_local_scale({2, 1, 1});
  physics.sync_transforms();
  EXPECT_NE(physics.overlap_point({0.9f, 0}), nullptr);
  EXPECT_EQ(physics.overlap_point({0, 0.9f}), nullptr);
  // A child collider under a scaled parent body is scaled too.
  Object* parent = make("Parent", {10, 0});
  body(parent, BodyType2D::kinematic);
  parent->transform().set_local_scale({3, 3, 1});
  Object* child = make("Child", {10, 0}, &parent->transform());
  circle(child, 0.5f);
  // The radius of 0.5 times the parent's scale of 3 gives 1.5, so the circle reaches x = 11.5.
  // Unscaled it would end at 10.5.
  EXPECT_NE(physics.overlap_point({11.4f, 0}), nullptr);
}

TEST_F(RigidbodyTest, SleepsAndWakes) {
  ground();
  Object* o = ball("Ball", {0, 0.5f});
  auto* rb = o->get_component<Rigidbody2D>();
  EXPECT_FALSE(rb->is_sleeping());
  // Stops as soon as the ball falls asleep. The cap of 300 steps, 6 s, turns a ball that never
  // rests into a failed check and not an endless loop.
  for (int i = 0; i < 300 && !rb->is_sleeping(); ++i) step();
  EXPECT_TRUE(rb->is_sleeping());
  rb->wake_up();
  EXPECT_TRUE(rb->is_awake());
  rb->sleep();
  EXPECT_TRUE(rb->is_sleeping());
  // A push wakes it.
  rb->add_force({0, 5}, ForceMode2D::impulse);
  // No step has run since the push, so the wake must come from add_force itself.
  EXPECT_TRUE(rb->is_awake());
}

TEST_F(RigidbodyTest, UnsimulatedBodiesStayAndAreNotQueried) {
  Object* o = ball("Ball", {0, 3});
  auto* rb = o->get_component<Rigidbody2D>();
  // Takes the body out of the simulation while its object and component stay active, so it neither
  // falls nor turns up in queries.
  rb->set_simulated(false);
  step(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, 3.0f);
  EXPECT_EQ(physics.overlap_point({0, 3}), nullptr);
  rb->set_simulated(true);
  step(5);
  EXPECT_LT(o->transform().position().y, 3.0f);
}

TEST_F(RigidbodyTest, TemplateCopiesCarryBodiesAndInactiveObjectsHaveNone) {
  Object* tmpl = e.create_template("Ball");
  auto* rb = tmpl->add_component<Rigidbody2D>();
  rb->set_mass(4);
  rb->set_gravity_scale(0.5f);
  tmpl->add_component<CircleCollider2D>()->set_radius(0.25f);
  // Counted after the template is complete, so the later counts compare against a world in which
  // the template owns no body.
  const int bodies = physics.body_count();
  EXPECT_FALSE(rb->has_body());
  // glm takes w first, so this is the identity rotation.
  Object* a = e.instantiate(*tmpl, Vec3(0, 5, 0), Quat(1, 0, 0, 0));
  Object* b = e.instantiate(*tmpl, Vec3(3, 5, 0), Quat(1, 0, 0, 0));
  // The copies get their bodies during instantiate, before a step has run.
  EXPECT_EQ(physics.body_count(), bodies + 2);
  auto* ra = a->get_component<Rigidbody2D>();
  EXPECT_TRUE(ra->has_body());
  EXPECT_FLOAT_EQ(ra->mass(), 4.0f);
  EXPECT_FLOAT_EQ(a->get_component<CircleCollider2D>()->radius(), 0.25f);
  step(10);
  EXPECT_LT(a->transform().position().y, 5.0f);
  EXPECT_FLOAT_EQ(b->transform().position().x, 3.0f);

  a->set_active(false);
  // Switching the object off removes the body while the component stays, so the pointer ra remains
  // usable, and switching it on makes a body again.
  EXPECT_FALSE(ra->has_body());
  EXPECT_EQ(physics.body_count(), bodies + 1);
  a->set_active(true);
  EXPECT_TRUE(ra->has_body());
  // The new body must pick up the collider again; without it the ball would fall through
  // everything.
  EXPECT_EQ(ra->attached_collider_count(), 1);
  e.destroy(b);
  // The count is read after a step, which gives the destroyed object time to go. Copy a is the one
  // that remains.
  step();
  EXPECT_EQ(physics.body_count(), bodies + 1);
}

TEST_F(RigidbodyTest, CollidersMoveBetweenBodiesAsBodiesComeAndGo) {
  Object* o = make("Thing", {0, 5});
  auto* c = circle(o, 0.5f);
  EXPECT_EQ(c->attached_rigidbody(), nullptr);
  // The collider was there first and stood in the world as a static shape. Adding the body has to
  // move it over to that body.
  auto* rb = body(o);
  EXPECT_EQ(c->attached_rigidbody(), rb);
  EXPECT_EQ(rb->attached_collider_count(), 1);
  step(5);
  EXPECT_LT(o->transform().position().y, 5.0f);
  o->remove_component(rb);
  // Lets the removal take effect before the collider is asked for its body; y is read after this
  // step, so motion up to then does not count.
  step();
  EXPECT_EQ(c->attached_rigidbody(), nullptr);
  const float y = o->transform().position().y;
  step(5);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);  // static now
  // The collider must outlive the body it was attached to, and be found at the place where the
  // fall ended.
  EXPECT_EQ(physics.overlap_point({0, y}), c);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The same scene stepped the same way ends in exactly the same state.
uint64_t run_pile(int steps) {
  // Builds the scene in an engine of its own, so that two runs share no state and a difference can
  // come just from the simulation.
  Engine e;
  Physics2D& physics = e.service<Physics2D>();
  Object* floor = e.create("Floor");
  floor->add_component<BoxCollider2D>()->set_size({10, 1});
  for (int i = 0; i < 20; ++i) {
    Object* o = e.create("Ball");
    // Heights rise by 0.6 and the balls are 0.5 across, so none overlap at the start. The sideways
    // offsets of 0, 0.1 and 0.2 make them land off centre and roll over each other, which gives
    // many contacts for a small difference to grow in.
    o->transform().set_position({0.1f * float(i % 3), 1.0f + 0.6f * float(i), 0});
    o->add_component<Rigidbody2D>();
    o->add_component<CircleCollider2D>()->set_radius(0.25f);
  }
  // Advances by exactly the fixed step each time, so the number of physics steps does not depend
  // on real time.
  for (int i = 0; i < steps; ++i) e.step(e.time().fixed_delta_time());
  return physics.state_hash();
}

TEST(Physics2DDeterminism, RunsRepeatExactly) {
  const uint64_t a = run_pile(120);
  EXPECT_EQ(run_pile(120), a);
  // One more step must change the hash. Without this, a hash that ignored the state of the bodies
  // would pass the line above.
  EXPECT_NE(run_pile(121), a);
}

}  // namespace
}  // namespace engine::test
